// The page as text: every 8x16 cell of colour indexes is matched exactly against the 256
// glyphs of font_8x16 and read as (character, foreground, background); and code page 437, the
// font's character set, as Unicode. Pure functions over pixels the caller holds (a frame's
// copy of the page, a test's capture): nothing here reads a live page or takes a lock.
//
// Reading rules, one per ambiguity of the font:
// - A cell of one colour reads as ' ' in that colour on itself. A space, the blank glyphs 0x00
//   and 0xFF and the full block 0xDB all look like that.
// - Some glyphs are the exact inverse of another (0x07/0x08, 0x09/0x0A, 0xDC/0xDF,
//   0xDD/0xDE), so such a cell reads as either glyph with the colours swapped: the reading
//   with the higher foreground index wins, as text is drawn light on dark.
// - Of identical glyphs the lowest code wins.
// - A cell with more than two colours, or two colours in no glyph's pattern, reads as
//   unreadable_char with its first two colours (top left first).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// 0x00 is a blank glyph, which a cell of two colours never reads as.
constexpr uint8_t unreadable_char = 0x00;

// One character cell: a code page 437 character and two colour indexes.
struct text_cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  friend bool operator==(const text_cell&, const text_cell&) = default;
};

// The cell of the 8x16 block of colour indexes at cell; stride: bytes per pixel row.
text_cell read_glyph(const uint8_t* cell, size_t stride);

// Every cell of a page of width x height colour indexes, row after row (width / 8 columns,
// height / 16 rows).
std::vector<text_cell> read_page_text(const uint8_t* pixels, int width, int height);

// Every row of such a page as text, a code page 437 character per cell; a cell no glyph draws
// (unreadable_char) and the blank glyphs read as spaces.
std::vector<std::string> read_page_rows(const uint8_t* pixels, int width, int height);

// The Unicode character that looks like the font's glyph for code; the blank glyphs 0x00 and
// 0xFF are spaces.
char32_t cp437_to_unicode(uint8_t code);
