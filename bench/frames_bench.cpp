// The frame builder beside its floors: an unchanged page against one memcmp of the page's
// 307,200 bytes, and a converting build against one memcpy of the frame's 1,228,800 bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "base/flags.h"
#include "present/frames.h"
#include "present/mode_switch.h"
#include "screen/screen.h"
#include "screen/surface.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fresh_state.h"

namespace {

constexpr size_t page_bytes = 640 * 480;
constexpr size_t frame_bytes = page_bytes * 4;

// A mode 12 page with every colour on it, and frames built as the housekeeping thread would.
void start_page() {
  reset_all_state();
  set_screen_mode(12, 0, 0, 0, 0, 1);
  frames_start();
  std::lock_guard lock(page_lock);
  surface& page = display_surface();
  for (size_t i = 0; i < page_bytes; ++i) page.pixels[i] = uint8_t((i / 8 + i / 640) % 16);
}

// The front end's part: the newest ready slot becomes shown, older ones free.
void front_end_takes() {
  std::lock_guard lock(hand_off.frame_slot_lock);
  slot_marks marks;
  for (int i = 0; i < frame_slot_count; ++i) marks[i] = hand_off.frame_slots[i].mark;
  take_newest_frame(marks);
  for (int i = 0; i < frame_slot_count; ++i) hand_off.frame_slots[i].mark = marks[i];
}

void build_unchanged_page(benchmark::State& state) {
  start_page();
  build_frame();
  front_end_takes();
  for (auto _ : state) build_frame();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page_bytes));
}
BENCHMARK(build_unchanged_page);

void floor_memcmp_page(benchmark::State& state) {
  std::vector<uint8_t> a(page_bytes, 7), b(page_bytes, 7);
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::memcmp(a.data(), b.data(), page_bytes));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(page_bytes));
}
BENCHMARK(floor_memcmp_page);

// Each build finds one pixel changed, as after a keystroke, and converts the whole page.
void build_converting(benchmark::State& state) {
  start_page();
  uint8_t colour = 0;
  for (auto _ : state) {
    {
      std::lock_guard lock(page_lock);
      display_surface().pixels[page_bytes / 2] = colour = uint8_t((colour + 1) % 16);
    }
    build_frame();
    front_end_takes();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame_bytes));
}
BENCHMARK(build_converting);

void floor_memcpy_frame(benchmark::State& state) {
  std::vector<uint8_t> source(frame_bytes, 7), target(frame_bytes);
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), frame_bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frame_bytes));
}
BENCHMARK(floor_memcpy_frame);

}  // namespace
