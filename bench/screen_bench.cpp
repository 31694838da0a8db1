// Screen operations, each beside its floor: the plain memory operation that does the same
// amount of writing. Compare the pairs by their names: "floor/..." under the operation.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/flags.h"
#include "present/mode_switch.h"
#include "screen/pages.h"
#include "screen/screen.h"
#include "screen/text.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fresh_state.h"

namespace {

constexpr size_t page_bytes = 640 * 480;
// One text row is 16 pixel lines of 640 bytes, 10,240 in all; a 480-line page holds 30.
constexpr size_t text_row_bytes = 640 * 16;

// Resets the shared state before setting the mode, so no benchmark inherits the page or cursor of
// the one before.
void start_screen() {
  reset_all_state();
  set_screen_mode(12, 0, 0, 0, 0, 1);
}

void clear_screen_bench(benchmark::State& state) {
  start_screen();
  for (auto _ : state) {
    clear_screen(0, 0, 0);
    // Makes the compiler treat memory as read here, so it cannot drop writes that nothing else
    // uses.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(clear_screen_bench)->Name("clear_screen");

void memset_page_floor(benchmark::State& state) {
  std::vector<uint8_t> page(page_bytes);
  for (auto _ : state) {
    std::memset(page.data(), 0, page.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(memset_page_floor)->Name("clear_screen/floor/memset_307200");

void copy_page_bench(benchmark::State& state) {
  start_screen();
  // Fills page 1 once, outside the timing, so the loop copies from a prepared page.
  copy_page(0, 1);
  for (auto _ : state) {
    copy_page(1, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(copy_page_bench)->Name("copy_page");

void memcpy_page_floor(benchmark::State& state) {
  std::vector<uint8_t> from(page_bytes, 1), to(page_bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), page_bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(memcpy_page_floor)->Name("copy_page/floor/memcpy_307200");

void scroll_bench(benchmark::State& state) {
  start_screen();
  for (auto _ : state) {
    // Put back on each pass, so that every new_line starts from the same row whatever the last one
    // did to it.
    write_surface().text_row = 29;
    new_line();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(scroll_bench)->Name("scroll");

void memmove_rows_floor(benchmark::State& state) {
  std::vector<uint8_t> page(page_bytes);
  for (auto _ : state) {
    // Source and target overlap by 27 rows, which memmove allows and memcpy does not. Rows 1 to
    // 28, counted from 0, move up one, and the memset blanks row 28.
    std::memmove(page.data(), page.data() + text_row_bytes, 28 * text_row_bytes);
    std::memset(page.data() + 28 * text_row_bytes, 0, text_row_bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(memmove_rows_floor)->Name("scroll/floor/memmove_286720_memset_10240");

void print_line_bench(benchmark::State& state) {
  start_screen();
  std::string line = "You stand at the crossroads. A cold wind comes down the lane from the north.";
  // Exactly 80 characters, which at 8 pixels each span the 640-pixel line that the floor writes.
  line.resize(80, '.');
  for (auto _ : state) {
    locate_cursor(5, 1, 0, 0, 0, 3);
    print_text(line, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(print_line_bench)->Name("print_text_80");

void memset_cells_floor(benchmark::State& state) {
  std::vector<uint8_t> page(page_bytes);
  for (auto _ : state) {
    for (size_t r = 0; r < 16; ++r) std::memset(page.data() + (64 + r) * 640, 7, 640);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(memset_cells_floor)->Name("print_text_80/floor/memset_16_rows_of_640");

void format_clock_bench(benchmark::State& state) {
  reset_runtime_flags();
  std::string output;
  // Reserved before timing, and clear keeps the capacity, so the loop measures formatting and not
  // allocation.
  output.reserve(32);
  float seconds = 0;
  for (auto _ : state) {
    output.clear();
    // Returns the place in the template where the second call goes on, so minutes and seconds fill
    // different fields.
    const int32_t next = format_using(" ###:##.###", 9, 0, output);
    format_using(" ###:##.###", seconds, next, output);
    // Changes the digits on every pass and starts again at 0 after passing 59.
    seconds = seconds > 59 ? 0 : seconds + 0.037f;
    benchmark::DoNotOptimize(output.data());
  }
}
BENCHMARK(format_clock_bench)->Name("format_using/clock");

}  // namespace
