// The terminal's reading of frames as cells (read_glyph on the frame's colour indexes) beside
// its floor, one memcmp of the frame's 307,200 indexes: a frame of 2,400 cells of text read
// whole (the first frame, or one after a clear), and a frame in which only the clock's cells
// changed. The alternative, a text shadow kept by the printing code, would save at most this
// cost.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "present/mode_switch.h"
#include "screen/screen.h"
#include "screen/surface.h"
#include "term/cells.h"
#include "tests/support/fresh_state.h"

namespace {

constexpr size_t frame_pixels = 640 * 480;

// A page full of text in several colours and a copy with the clock's text changed.
struct text_frames {
  std::vector<uint8_t> full, clock_changed;
};

// The page's colour indexes, as a frame carries them.
std::vector<uint8_t> page_frame() {
  const surface& page = display_surface();
  return {page.pixels, page.pixels + frame_pixels};
}

text_frames make_frames() {
  reset_all_state();
  set_screen_mode(12, 0, 0, 0, 0, 1);
  for (int row = 1; row <= 29; ++row) {
    set_color(static_cast<uint32_t>(row % 15 + 1), 0, 0, 3);
    locate_cursor(row, 1, 0, 0, 0, 3);
    print_text("With every step, the echo of your shoes making contact with the street can be h", false);
  }
  text_frames frames;
  frames.full = page_frame();
  locate_cursor(2, 35, 0, 0, 0, 3);
  print_text("9:41.07", false);
  frames.clock_changed = page_frame();
  return frames;
}

void read_whole_text_frame(benchmark::State& state) {
  const text_frames frames = make_frames();
  for (auto _ : state) {
    cell_reader reader;
    benchmark::DoNotOptimize(reader.read(frames.full.data(), 640, 480));
  }
}
BENCHMARK(read_whole_text_frame);

void read_frame_where_the_clock_changed(benchmark::State& state) {
  const text_frames frames = make_frames();
  cell_reader reader;
  reader.read(frames.full.data(), 640, 480);
  bool clock = false;
  for (auto _ : state) {
    clock = !clock;
    benchmark::DoNotOptimize(reader.read((clock ? frames.clock_changed : frames.full).data(), 640, 480));
  }
}
BENCHMARK(read_frame_where_the_clock_changed);

void floor_memcmp_frame(benchmark::State& state) {
  const text_frames frames = make_frames();
  const std::vector<uint8_t> copy = frames.full;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::memcmp(frames.full.data(), copy.data(), frame_pixels));
  }
}
BENCHMARK(floor_memcmp_frame);

}  // namespace
