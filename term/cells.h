// The picture of a terminal: a frame's copy of the display page read back as cells of text
// (screen/text_view.h); only cells whose colour indexes changed since the last frame are read.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/text_view.h"

// The cells of the last frame read, row after row, and the frame's indexes they came from.
class cell_reader {
 public:
  // Reads a frame of width x height colour indexes (width a multiple of 8, height of 16).
  // Returns the indices of the cells that differ from the last frame read (all of them when
  // the size changed). Only pixel rows first_pixel_row to last_pixel_row can differ from the
  // last frame read: the others are not looked at.
  std::vector<int> read(const uint8_t* pixels, int width, int height, int first_pixel_row = 0,
                        int last_pixel_row = INT_MAX);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  const text_cell& at(int index) const { return cells_[static_cast<size_t>(index)]; }

 private:
  int rows_ = 0, columns_ = 0;
  std::vector<text_cell> cells_;
  std::vector<uint8_t> last_pixels_;
};

// The cell of one 8x16 block of colour indexes (stride: bytes per pixel row) as the terminal
// shows it: as read_glyph reads it, but a block that no glyph draws (more than two colours,
// or a pattern outside the font: a frame torn by a change half made) is a blank of its most
// frequent colour.
text_cell read_cell(const uint8_t* block, size_t stride);
