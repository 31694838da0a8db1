/*
 * Turns pixels into a grid of character cells and the grid into text. An RGB capture is first
 * matched to palette indices and the live page is first copied; both then go through
 * decode_pixels, which leaves recognising the glyphs to read_page_text. Reading the grid as text
 * goes through the bounds check in at.
 */
#include "tests/support/screen_decoder.h"

#include <mutex>
#include <stdexcept>

#include "screen/font.h"
#include "screen/pages.h"

namespace {

// Three bytes are the longest form here, enough up to U+FFFF: U+2588 becomes E2 96 88.
void append_utf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

char32_t cp437_unicode(uint8_t code) {
  return code == unreadable_char ? U'\uFFFD' : cp437_to_unicode(code);
}

const screen_cell& screen_grid::at(int row, int column) const {
  if (row < 1 || row > rows || column < 1 || column > columns)
    throw std::out_of_range("screen_grid::at(" + std::to_string(row) + ", " + std::to_string(column) + ")");
  // Row 2, column 1 of an 80-column grid is cell 80.
  return cells[static_cast<size_t>(row - 1) * columns + (column - 1)];
}

std::string screen_grid::row_text(int row) const {
  std::string text;
  for (int column = 1; column <= columns; ++column) text += static_cast<char>(at(row, column).ch);
  return text;
}

std::string screen_grid::dump() const {
  std::string out;
  for (int row = 1; row <= rows; ++row) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) inside
    // std::string for a C string prepended to a temporary string.
    if (row < 10) out += ' ';
    out += std::to_string(row);
    out += " |";
    for (int column = 1; column <= columns; ++column) append_utf8(out, cp437_unicode(at(row, column).ch));
    out += "|\n";
  }
  return out;
}

screen_grid decode_pixels(const uint8_t* pixels, int width, int height) {
  // The divisions round down, so pixels short of a whole glyph add no row or column.
  return {height / glyph_height, width / glyph_width, read_page_text(pixels, width, height)};
}

screen_grid decode_rgb(const uint8_t* rgb, int width, int height, const uint32_t* palette16) {
  std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < indices.size(); ++i) {
    const uint32_t color = uint32_t{rgb[i * 3]} << 16 | uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
    indices[i] = unknown_color;
    // The first match wins, so a colour the palette holds twice gets its lower index.
    for (int c = 0; c < 16; ++c)
      if ((palette16[c] & 0xFFFFFF) == color) {
        indices[i] = static_cast<uint8_t>(c);
        break;
      }
  }
  return decode_pixels(indices.data(), width, height);
}

screen_grid decode_screen() {
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  {
    // The pixels are copied under the lock and decoded after its release, so other users of the
    // page wait only for the copy.
    std::lock_guard lock(page_lock);
    if (const surface* page = find_page(0)) {
      width = page->width;
      height = page->height;
      pixels.assign(page->pixels, page->pixels + static_cast<size_t>(width) * height);
    }
  }
  return decode_pixels(pixels.data(), width, height);
}
