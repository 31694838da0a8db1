// Reads a screen back as text: every 8x16 cell of a page (or of an RGB capture of it) is
// matched exactly against the 256 glyphs of font_8x16 and becomes (character, foreground,
// background).
//
// Ambiguities, and the rule for each:
// - A cell of one colour decodes as ' ' with fg == bg == that colour. That is what a space,
//   the blank glyphs 0x00 and 0xFF and the full block 0xDB all look like.
// - Some glyphs are the exact inverse of another (0x07/0x08, 0x09/0x0A, 0xDC/0xDF, 0xDD/0xDE),
//   so such a cell reads as either glyph with the colours swapped. The reading with the higher
//   foreground index wins: text is drawn light on dark.
// - A cell with more than two colours, or with two colours in no glyph's pattern, decodes as
//   the character undecodable_char (0x00, never a decoded glyph since 0x00 is blank).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t undecodable_char = 0x00;
// The colour index decode_rgb gives a pixel that matches none of the 16 palette colours.
constexpr uint8_t unknown_color = 0xFF;

struct screen_cell {
  uint8_t ch;
  uint8_t fg;
  uint8_t bg;
};

struct screen_grid {
  int rows = 30, columns = 80;
  std::vector<screen_cell> cells;                    // row-major
  const screen_cell& at(int row, int column) const;  // 1-based, like the text cursor
  std::string row_text(int row) const;               // the row's characters, CP437 bytes as they are
  std::string dump() const;                          // all rows, numbered, as UTF-8, for messages
};

// The Unicode character of a CP437 code as the dumps show it (U+FFFD for undecodable_char).
char32_t cp437_unicode(uint8_t code);

// pixels: width x height colour indices, row after row.
screen_grid decode_pixels(const uint8_t* pixels, int width, int height);
// rgb: width x height pixels of 3 bytes (red, green, blue); palette16: the 16 colours as
// 0xAARRGGBB (alpha ignored).
screen_grid decode_rgb(const uint8_t* rgb, int width, int height, const uint32_t* palette16);
// Page 0 as it is now, read under page_lock. No page 0: a grid of no rows.
screen_grid decode_screen();
