// Printing on the write page: glyphs, control bytes, wrap at the last column and the scroll
// of the text view.
#include <cstring>
#include <mutex>

#include "base/checkpoint.h"
#include "platform/platform.h"
#include "screen/font.h"
#include "screen/pages.h"
#include "screen/screen.h"
#include "screen/text.h"

namespace {

constexpr int bell_ms = 250;

bool is_control(uint8_t byte) {
  return byte == 7 || (byte >= 9 && byte <= 13) || (byte >= 28 && byte <= 31);
}

// Eight pixels of one glyph row: foreground where the font byte is 0xFF, background where it
// is 0x00, so each row is one 64-bit blend of two repeated colour bytes.
inline uint64_t glyph_row_pixels(const uint8_t* font_row, uint64_t foreground, uint64_t background) {
  uint64_t set;
  std::memcpy(&set, font_row, sizeof set);
  return (set & foreground) | (~set & background);
}

constexpr uint64_t repeat_byte(uint32_t color) {
  return 0x0101010101010101ull * (color & 0xFF);
}

// Applies the end-of-cell rule to the glyph just drawn; returns whether it started a new line.
bool finish_cell(surface& s, bool last_byte, bool end_line) {
  switch (step_after_glyph(s.text_column, text_columns(s), last_byte, end_line)) {
    case after_glyph_step::stay:
      return false;
    case after_glyph_step::new_line:
      new_line();
      return true;
    case after_glyph_step::hold_at_end:
      s.text_column = static_cast<int16_t>(text_columns(s));
      s.pending_wrap = 1;
      return false;
  }
  return false;
}

// A tab: spaces up to and including the next column that is a multiple of 8. Returns whether
// the last space started a new line.
bool print_tab(surface& s, bool last_byte, bool end_line) {
  for (;;) {
    const int drawn_column = s.text_column;
    draw_glyph(' ');
    ++s.text_column;
    const bool wrapped = finish_cell(s, last_byte, end_line);
    if (drawn_column % 8 == 0) return wrapped;
  }
}

// Performs one control byte; returns whether it started a new line by wrapping.
bool print_control(surface& s, uint8_t byte, bool last_byte, bool end_line) {
  switch (byte) {
    case 7:
      platform::sleep_ms(bell_ms);  // page_lock is not held here
      return false;
    case 9:
      return print_tab(s, last_byte, end_line);
    case 10:
    case 13:
      new_line();
      return false;
    case 11:
      s.text_column = 1;
      s.text_row = s.view_top;
      return false;
    case 12:
      clear_screen(0, 0, 0);
      return false;
    default:
      move_cursor(s, byte);
      return false;
  }
}

}  // namespace

void draw_glyph_run(std::string_view codes) {
  const surface& s = write_surface();
  const uint64_t foreground = repeat_byte(static_cast<uint32_t>(s.foreground) & s.color_mask);
  const uint64_t background = repeat_byte(s.background & s.color_mask);
  const size_t x0 = static_cast<size_t>(s.text_column - 1) * glyph_width;
  const size_t y0 = static_cast<size_t>(s.text_row - 1) * glyph_height;
  page_write_lock lock;
  // Row by row across the run, so the writes go along the page's memory.
  for (int r = 0; r < glyph_height; ++r) {
    uint8_t* out = s.pixels + (y0 + r) * s.width + x0;
    for (const char code : codes) {
      const uint8_t* font_row = font_8x16.data() + static_cast<uint8_t>(code) * glyph_bytes + r * glyph_width;
      const uint64_t row = glyph_row_pixels(font_row, foreground, background);
      std::memcpy(out, &row, sizeof row);
      out += glyph_width;
    }
  }
}

void draw_glyph(uint8_t code) {
  const char c = static_cast<char>(code);
  draw_glyph_run(std::string_view(&c, 1));
}

void new_line() {
  surface& s = write_surface();
  const line_feed feed = next_line(s.text_row, s.view_bottom);
  s.text_row = static_cast<int16_t>(feed.row);
  s.text_column = 1;
  if (!feed.scroll) return;
  const size_t text_row_bytes = static_cast<size_t>(s.width) * glyph_height;
  uint8_t* view = s.pixels + text_row_bytes * (s.view_top - 1);
  const size_t moved = text_row_bytes * (s.view_bottom - s.view_top);
  page_write_lock lock;
  std::memmove(view, view + text_row_bytes, moved);
  std::memset(view + moved, static_cast<int>(s.background), text_row_bytes);
}

void print_text(std::string_view text, bool end_line) {
  if (flags.pending_error.load()) return;
  surface& s = write_surface();
  if (s.pending_wrap) {
    if (!text.empty()) {
      s.pending_wrap = 0;
      new_line();
    } else if (end_line) {
      s.pending_wrap = 0;
    }
  }
  bool wrapped = false;
  size_t i = 0;
  while (i < text.size()) {
    const uint8_t byte = static_cast<uint8_t>(text[i]);
    if (is_control(byte)) {
      wrapped = print_control(s, byte, i + 1 == text.size(), end_line);
      ++i;
      continue;
    }
    // The glyphs up to the next control byte or the end of the row, drawn in one go; only the
    // last of them can reach the end of the row.
    const size_t room = static_cast<size_t>(text_columns(s) - s.text_column + 1);
    size_t end = i + 1;
    while (end < text.size() && end - i < room && !is_control(static_cast<uint8_t>(text[end]))) ++end;
    draw_glyph_run(text.substr(i, end - i));
    s.text_column = static_cast<int16_t>(s.text_column + (end - i));
    i = end;
    wrapped = finish_cell(s, i == text.size(), end_line);
  }
  if (end_line && !wrapped) new_line();
}

void ensure_line_fits(std::string_view text) {
  if (flags.pending_error.load()) return;
  const surface& s = write_surface();
  if (text_needs_new_line(s.text_column, text_columns(s), text.size(), s.pending_wrap)) new_line();
}
