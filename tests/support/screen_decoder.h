// Reads a screen back as text: a page, or an RGB capture of it turned back into colour
// indexes through the palette, read cell by cell by read_glyph (screen/text_view.h, where the
// rules for the font's ambiguities are).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/text_view.h"

// The colour index decode_rgb gives a pixel that matches none of the 16 palette colours.
constexpr uint8_t unknown_color = 0xFF;

using screen_cell = text_cell;

struct screen_grid {
  int rows = 30, columns = 80;
  std::vector<screen_cell> cells;                    // row-major
  const screen_cell& at(int row, int column) const;  // 1-based, like the text cursor
  std::string row_text(int row) const;               // the row's characters, CP437 bytes as they are
  std::string dump() const;                          // all rows, numbered, as UTF-8, for messages
};

// The Unicode character of a CP437 code as the dumps show it (U+FFFD for unreadable_char).
char32_t cp437_unicode(uint8_t code);

// pixels: width x height colour indices, row after row.
screen_grid decode_pixels(const uint8_t* pixels, int width, int height);
// rgb: width x height pixels of 3 bytes (red, green, blue); palette16: the 16 colours as
// 0xAARRGGBB (alpha ignored).
screen_grid decode_rgb(const uint8_t* rgb, int width, int height, const uint32_t* palette16);
// Page 0 as it is now, read under page_lock. No page 0: a grid of no rows.
screen_grid decode_screen();
