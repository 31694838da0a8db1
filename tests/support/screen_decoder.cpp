#include "tests/support/screen_decoder.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "screen/font.h"
#include "screen/pages.h"

namespace {

// A cell's pattern: bit (r * 8 + c) set where pixel (c, r) is set.
struct cell_bits {
  uint64_t top = 0, bottom = 0;  // rows 0-7, rows 8-15
  bool operator<(const cell_bits& o) const { return top != o.top ? top < o.top : bottom < o.bottom; }
  cell_bits operator~() const { return {~top, ~bottom}; }
  void set(int r, int c) { (r < 8 ? top : bottom) |= uint64_t{1} << ((r % 8) * 8 + c); }
};

// Every glyph pattern with its code; of identical glyphs (the blanks) the lowest code.
const std::map<cell_bits, uint8_t>& glyph_codes() {
  static const std::map<cell_bits, uint8_t> codes = [] {
    std::map<cell_bits, uint8_t> m;
    for (int code = 255; code >= 0; --code) {
      cell_bits bits;
      for (int r = 0; r < glyph_height; ++r)
        for (int c = 0; c < glyph_width; ++c)
          if (font_8x16[code * glyph_bytes + r * glyph_width + c]) bits.set(r, c);
      m[bits] = static_cast<uint8_t>(code);
    }
    return m;
  }();
  return codes;
}

screen_cell decode_cell(const uint8_t* pixels, int width, int x0, int y0) {
  const uint8_t a = pixels[static_cast<size_t>(y0) * width + x0];
  bool has_b = false;
  uint8_t b = a;
  cell_bits where_a;
  for (int r = 0; r < glyph_height; ++r)
    for (int c = 0; c < glyph_width; ++c) {
      const uint8_t p = pixels[static_cast<size_t>(y0 + r) * width + x0 + c];
      if (p == a) {
        where_a.set(r, c);
      } else if (!has_b || p == b) {
        has_b = true;
        b = p;
      } else {
        return {undecodable_char, a, b};  // a third colour
      }
    }
  if (!has_b) return {' ', a, a};
  const auto& codes = glyph_codes();
  const auto a_on_b = codes.find(where_a);
  const auto b_on_a = codes.find(~where_a);
  const bool a_fits = a_on_b != codes.end(), b_fits = b_on_a != codes.end();
  if (a_fits && (!b_fits || a > b)) return {a_on_b->second, a, b};
  if (b_fits) return {b_on_a->second, b, a};
  return {undecodable_char, a, b};
}

// Unicode of each CP437 code, for readable dumps.
constexpr std::u32string_view cp437_low = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::u32string_view cp437_high =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ";

static_assert(cp437_low.size() == 32 && cp437_high.size() == 128);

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
  if (code == undecodable_char) return U'\uFFFD';
  if (code < 0x20) return cp437_low[code];
  if (code == 0x7F) return U'⌂';
  if (code >= 0x80) return cp437_high[code - 0x80];
  return code;
}

const screen_cell& screen_grid::at(int row, int column) const {
  if (row < 1 || row > rows || column < 1 || column > columns)
    throw std::out_of_range("screen_grid::at(" + std::to_string(row) + ", " + std::to_string(column) + ")");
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
  screen_grid grid;
  grid.rows = height / glyph_height;
  grid.columns = width / glyph_width;
  grid.cells.reserve(static_cast<size_t>(grid.rows) * grid.columns);
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column)
      grid.cells.push_back(decode_cell(pixels, width, column * glyph_width, row * glyph_height));
  return grid;
}

screen_grid decode_rgb(const uint8_t* rgb, int width, int height, const uint32_t* palette16) {
  std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < indices.size(); ++i) {
    const uint32_t color = uint32_t{rgb[i * 3]} << 16 | uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
    indices[i] = unknown_color;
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
    std::lock_guard lock(page_lock);
    if (const surface* page = find_page(0)) {
      width = page->width;
      height = page->height;
      pixels.assign(page->pixels, page->pixels + static_cast<size_t>(width) * height);
    }
  }
  return decode_pixels(pixels.data(), width, height);
}
