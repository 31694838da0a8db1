/*
 * Reads a frame into text cells and reports which changed, comparing from coarse to fine: a text
 * row's pixels, then one cell's pixels, then the cell as read. The reader keeps both the cells and
 * the pixels they came from, and each call builds on the one before. A caller that narrows the
 * pixel rows must therefore cover every change since the last read, or at() goes on giving old
 * cells.
 */
#include "term/cells.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "screen/font.h"

namespace {

uint8_t most_frequent(const uint8_t* block, size_t stride) {
  std::array<int, 256> counts{};
  for (int y = 0; y < glyph_height; ++y) {
    for (int x = 0; x < glyph_width; ++x)
      ++counts[block[static_cast<size_t>(y) * stride + static_cast<size_t>(x)]];
  }
  // max_element returns the first maximum, so a tie goes to the lower index: 64 pixels each of 1
  // and 15 give 1.
  return static_cast<uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

}  // namespace

text_cell read_cell(const uint8_t* block, size_t stride) {
  const text_cell cell = read_glyph(block, stride);
  if (cell.ch != unreadable_char) return cell;
  const uint8_t blank = most_frequent(block, stride);
  return {' ', blank, blank};
}

std::vector<int> cell_reader::read(const uint8_t* pixels, int width, int height, int first_pixel_row,
                                   int last_pixel_row) {
  const int columns = width / glyph_width, rows = height / glyph_height;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  const bool resized = rows != rows_ || columns != columns_;
  if (resized) {
    rows_ = rows;
    columns_ = columns;
    cells_.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), text_cell{});
    last_pixels_.assign(count, 0);
  }
  std::vector<int> changed;
  const size_t stride = static_cast<size_t>(width);
  const size_t band = stride * glyph_height;  // the pixels of one text row
  // After a resize the stored pixels are only filler, so the given range is ignored. Otherwise
  // pixel rows 20 to 40 become text rows 1 to 2.
  const int first_row = resized ? 0 : std::max(first_pixel_row, 0) / glyph_height;
  const int last_row = resized ? rows - 1 : std::min(last_pixel_row / glyph_height, rows - 1);
  for (int row = first_row; row <= last_row; ++row) {
    const size_t band_start = static_cast<size_t>(row) * band;
    // Most frames change a row or two (the clock, the line being typed): a row whose pixels
    // are all as before is passed over in one comparison.
    if (!resized && std::memcmp(pixels + band_start, last_pixels_.data() + band_start, band) == 0) continue;
    for (int column = 0; column < columns; ++column) {
      const size_t origin = band_start + static_cast<size_t>(column) * glyph_width;
      bool differs = resized;
      for (int y = 0; y < glyph_height && !differs; ++y) {
        const size_t at = origin + static_cast<size_t>(y) * stride;
        differs = std::memcmp(pixels + at, last_pixels_.data() + at, glyph_width) != 0;
      }
      if (!differs) continue;
      const int index = row * columns + column;
      const text_cell cell = read_cell(pixels + origin, stride);
      // Different pixels can still read as the same cell, such as two undrawable patterns with the
      // same most frequent colour; those are not reported.
      if (resized || cell != cells_[static_cast<size_t>(index)]) changed.push_back(index);
      cells_[static_cast<size_t>(index)] = cell;
    }
    // Copied only after the row's cells are done, as their comparisons need the old pixels.
    std::memcpy(last_pixels_.data() + band_start, pixels + band_start, band);
  }
  return changed;
}
