// Fuzzes printing and the page operations around it with random sequences of print_text (any
// bytes, with and without a line end), ensure_line_fits, locate_cursor, clear_screen,
// set_color and copy_page on a fresh mode 12 screen. After every operation:
// - the cursor lies in rows 1 to 30 and columns 1 to 80, as kept and as reported;
// - every pixel of every page is a colour index 0 to 15;
// - row 30 is untouched by a print that starts above row 30 and holds no byte 12 (the only
//   byte that clears the whole page), and by ensure_line_fits, which only ever scrolls rows
//   1 to 29.
// ASan checks that no operation writes or reads outside a page. Errors are expected (bad
// arguments raise error 5); the pending error is cleared after each operation, as the error
// report's Yes would.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/flags.h"
#include "present/mode_switch.h"
#include "screen/pages.h"
#include "screen/screen.h"
#include "tests/support/fake_platform.h"

namespace {

constexpr int rows = 30;
constexpr int columns = 80;
constexpr int max_pages = 4;
constexpr size_t row_30_offset = 640 * 16 * 29;
constexpr size_t row_30_bytes = 640 * 16;

[[noreturn]] void fail(const char* what, const std::string& operation) {
  std::fprintf(stderr, "invariant broken after %s: %s\n", operation.c_str(), what);
  std::abort();
}

bool all_pixels_are_colours(const surface& page) {
  // Eight pixels at a time: any bit above the low four of any byte.
  const size_t size = static_cast<size_t>(page.width) * page.height;
  uint64_t high_bits = 0;
  for (size_t i = 0; i + 8 <= size; i += 8) {
    uint64_t eight;
    std::memcpy(&eight, page.pixels + i, sizeof eight);
    high_bits |= eight;
  }
  return (high_bits & 0xF0F0F0F0F0F0F0F0ull) == 0;
}

// describe() names the operation; it is called only when an invariant is broken.
template <typename Describe>
void check_invariants(Describe describe) {
  const surface& s = write_surface();
  if (s.text_row < 1 || s.text_row > rows) fail("text_row outside 1..30", describe());
  if (s.text_column < 1 || s.text_column > columns) fail("text_column outside 1..80", describe());
  if (cursor_row() < 1 || cursor_row() > rows) fail("cursor_row outside 1..30", describe());
  if (cursor_column() < 1 || cursor_column() > columns) fail("cursor_column outside 1..80", describe());
  for (int page = 0; page < max_pages; ++page)
    if (const surface* p = find_page(page); p && !all_pixels_are_colours(*p))
      fail("a pixel outside 0..15", describe());
}

int32_t small_or_any(FuzzedDataProvider& in, int32_t low, int32_t high) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange(low, high) : in.ConsumeIntegral<int32_t>();
}

std::string printable(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte >= 32 && byte < 127) {
      shown += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

std::string call(const char* name, std::initializer_list<int64_t> arguments) {
  std::string text = std::string(name) + "(";
  for (const int64_t argument : arguments) text += std::to_string(argument) + ", ";
  text.resize(text.size() - 2);
  return text + ")";
}

bool row_30_unchanged(const std::vector<uint8_t>& before) {
  return std::memcmp(before.data(), write_surface().pixels + row_30_offset, row_30_bytes) == 0;
}

std::vector<uint8_t> row_30_now() {
  const uint8_t* row_30 = write_surface().pixels + row_30_offset;
  return std::vector<uint8_t>(row_30, row_30 + row_30_bytes);
}

void run_one(FuzzedDataProvider& in) {
  enum { print, fits, locate, clear, colour, copy, operation_count };
  switch (in.ConsumeIntegralInRange(0, operation_count - 1)) {
    case print: {
      const std::string text = in.ConsumeRandomLengthString(300);
      const bool end_line = in.ConsumeBool();
      const bool guards_row_30 = write_surface().text_row < rows && text.find('\x0C') == std::string::npos;
      const std::vector<uint8_t> row_30 = row_30_now();
      print_text(text, end_line);
      auto describe = [&] {
        return "print_text(\"" + printable(text) + "\", " + std::to_string(end_line) + ")";
      };
      if (guards_row_30 && !row_30_unchanged(row_30)) fail("row 30 changed", describe());
      check_invariants(describe);
      break;
    }
    case fits: {
      const std::string text = in.ConsumeRandomLengthString(300);
      const std::vector<uint8_t> row_30 = row_30_now();
      ensure_line_fits(text);
      auto describe = [&] { return "ensure_line_fits(\"" + printable(text) + "\")"; };
      if (!row_30_unchanged(row_30)) fail("row 30 changed", describe());
      check_invariants(describe);
      break;
    }
    case locate: {
      const int32_t row = small_or_any(in, -1, rows + 2);
      const int32_t column = small_or_any(in, -1, columns + 2);
      const int32_t visible = small_or_any(in, -1, 2);
      const int32_t start_line = small_or_any(in, -1, 33);
      const int32_t stop_line = small_or_any(in, -1, 33);
      const int32_t given = in.ConsumeIntegral<uint8_t>() & 31;
      locate_cursor(row, column, visible, start_line, stop_line, given);
      check_invariants([&] {
        return call("locate_cursor", {row, column, visible, start_line, stop_line, given});
      });
      break;
    }
    case clear: {
      const int32_t region = small_or_any(in, -1, 3);
      const auto fill = static_cast<uint32_t>(small_or_any(in, 0, 16));
      const int32_t given = in.ConsumeIntegral<uint8_t>() & 3;
      clear_screen(region, fill, given);
      check_invariants([&] { return call("clear_screen", {region, fill, given}); });
      break;
    }
    case colour: {
      const auto foreground = static_cast<uint32_t>(small_or_any(in, -1, 16));
      const auto background = static_cast<uint32_t>(small_or_any(in, -1, 16));
      const int32_t given = in.ConsumeIntegral<uint8_t>() & 7;
      set_color(foreground, background, 0, given);
      check_invariants([&] { return call("set_color", {foreground, background, 0, given}); });
      break;
    }
    case copy: {
      // Small page numbers: a page number is a page table size, and a huge one is an
      // allocation the size of the number, not a fault.
      const int32_t source = in.ConsumeIntegralInRange(-2, max_pages - 1);
      const int32_t destination = in.ConsumeIntegralInRange(-2, max_pages - 1);
      copy_page(source, destination);
      check_invariants([&] { return call("copy_page", {source, destination}); });
      break;
    }
  }
  flags.pending_error = 0;
  flags.checkpoint_pending = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fake::reset();
  fake::use_virtual_clock(0);  // the bell byte's 250 ms sleep passes at once
  reset_runtime_flags();
  screen_start();
  set_screen_mode(12, 0, 0, 0, 0, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The same start for every input, without making the pages anew (which would cost more
  // than most inputs): every page black but for a row of shaded blocks on row 30 of page 0,
  // so that a stray scroll or fill there shows; colours 7 on 0; no wrap pending and no
  // cursor shape. The input picks the cursor's start, so that the last rows and columns,
  // where wraps and scrolls happen, are near from the first operation on.
  reset_runtime_flags();
  for (int page = 1; page < max_pages; ++page)
    if (surface* p = find_page(page)) std::memset(p->pixels, 0, static_cast<size_t>(p->width) * p->height);
  set_color(7, 0, 0, 3);
  clear_screen(0, 0, 0);
  locate_cursor(rows, 1, 0, 0, 0, 3);
  print_text(std::string(columns, '\xB1'), false);
  FuzzedDataProvider in(data, size);
  locate_cursor(in.ConsumeIntegralInRange(1, rows), in.ConsumeIntegralInRange(1, columns), 0, 0, 0, 31);
  while (in.remaining_bytes() > 0) run_one(in);
  return 0;
}
