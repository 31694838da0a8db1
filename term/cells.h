// The picture of a terminal: a frame of the display page read back as cells of text. All text
// on the page comes from the 8x16 font, so each 8x16 cell of a frame is matched exactly
// against the font's glyphs; only cells whose pixels changed since the last frame are read.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

// One character cell: a code page 437 character and two of the 16 VGA colour indices.
struct term_cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  friend bool operator==(const term_cell&, const term_cell&) = default;
};

// The cells of the last frame read, row after row, and the frame's pixels they came from.
class cell_reader {
 public:
  // Reads a frame of width x height pixels 0xAARRGGBB (width a multiple of 8, height of 16).
  // Returns the indices of the cells that differ from the last frame read (all of them when
  // the size changed). Only pixel rows first_pixel_row to last_pixel_row can differ from the
  // last frame read: the others are not looked at.
  std::vector<int> read(const uint32_t* pixels, int width, int height, int first_pixel_row = 0,
                        int last_pixel_row = INT_MAX);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  const term_cell& at(int index) const { return cells_[static_cast<size_t>(index)]; }

 private:
  int rows_ = 0, columns_ = 0;
  std::vector<term_cell> cells_;
  std::vector<uint32_t> last_pixels_;
};

// The cell of one 8x16 block of pixels (stride: pixels per row of the frame). A block of one
// colour is a space in that colour on itself. A block that no glyph draws (more than two
// colours, or a pattern outside the font) is a blank of its most frequent colour. Where a
// glyph is the inverse of another, the reading with the higher foreground index wins.
term_cell read_cell(const uint32_t* block, int stride);

// The VGA colour index nearest to a pixel 0xAARRGGBB among the 16 standard colours.
uint8_t vga_index(uint32_t pixel);
