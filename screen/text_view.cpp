/*
 * Turns pixels into characters by exact lookup: a cell's two colours become a 128-bit pattern,
 * which is searched for in a sorted table made once from the font. read_glyph does this for one
 * cell, read_page_text walks it over a page, and read_page_rows reduces those cells to strings
 * without colours. The table is the only state kept between calls, and it never changes once
 * built. cp437_to_unicode stands apart and works from two constant strings.
 */
#include "screen/text_view.h"

#include <algorithm>
#include <compare>
#include <string_view>

#include "screen/font.h"

namespace {

// A cell's pattern: bit (r * 8 + c) of the 128 set where pixel (c, r) is set.
struct cell_bits {
  uint64_t top = 0, bottom = 0;  // rows 0-7, rows 8-15
  // Pixel (3, 9) sets bit (9 % 8) * 8 + 3 = 11 of bottom. The shift reaches 63, so the 1 must be
  // 64 bits wide.
  void set(int r, int c) { (r < 8 ? top : bottom) |= uint64_t{1} << ((r % 8) * 8 + c); }
  cell_bits operator~() const { return {~top, ~bottom}; }
  // Compares top, then bottom. The order means nothing to the eye; sorting and the binary search
  // just need the same one.
  friend auto operator<=>(const cell_bits&, const cell_bits&) = default;
};

struct glyph_entry {
  cell_bits bits;
  uint8_t code;
};

// Every glyph pattern with its code, sorted by pattern; of identical glyphs the lowest code.
const std::vector<glyph_entry>& glyph_table() {
  // Built on the first call; the language makes other threads that arrive meanwhile wait for it.
  static const std::vector<glyph_entry> table = [] {
    std::vector<glyph_entry> made;
    for (int code = 0; code < 256; ++code) {
      cell_bits bits;
      for (int r = 0; r < glyph_height; ++r)
        for (int c = 0; c < glyph_width; ++c)
          if (font_8x16[static_cast<size_t>(code * glyph_bytes + r * glyph_width + c)]) bits.set(r, c);
      made.push_back({bits, static_cast<uint8_t>(code)});
    }
    // Stable: among equal patterns the lower code stays first, and unique keeps the first.
    std::stable_sort(made.begin(), made.end(),
                     [](const glyph_entry& a, const glyph_entry& b) { return a.bits < b.bits; });
    // unique drops only neighbouring duplicates, so it relies on the sort above.
    made.erase(std::unique(made.begin(), made.end(),
                           [](const glyph_entry& a, const glyph_entry& b) { return a.bits == b.bits; }),
               made.end());
    return made;
  }();
  return table;
}

// The code whose glyph has this pattern; -1 when no glyph has it.
int glyph_code(const cell_bits& bits) {
  const std::vector<glyph_entry>& table = glyph_table();
  const auto found = std::lower_bound(table.begin(), table.end(), bits,
                                      [](const glyph_entry& e, const cell_bits& b) { return e.bits < b; });
  // lower_bound gives the first entry not less than bits, which may be another pattern, hence the
  // equality check.
  return found != table.end() && found->bits == bits ? found->code : -1;
}

// 0x01 to 0x1F: the pictures the font draws for the control codes; 0x80 to 0xFF.
constexpr std::u32string_view cp437_low = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr std::u32string_view cp437_high =
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ";
static_assert(cp437_low.size() == 32 && cp437_high.size() == 128);

}  // namespace

text_cell read_glyph(const uint8_t* cell, size_t stride) {
  const uint8_t a = cell[0];
  // Any byte can be a colour, so no value of b can mean "none yet"; has_b tells that instead.
  uint8_t b = a;
  bool has_b = false;
  cell_bits where_a;
  for (int r = 0; r < glyph_height; ++r) {
    const uint8_t* row = cell + static_cast<size_t>(r) * stride;
    for (int c = 0; c < glyph_width; ++c) {
      const uint8_t p = row[c];
      if (p == a) {
        where_a.set(r, c);
      } else if (!has_b || p == b) {
        has_b = true;
        b = p;
      } else {
        return {unreadable_char, a, b};  // a third colour
      }
    }
  }
  if (!has_b) return {' ', a, a};
  const int a_on_b = glyph_code(where_a), b_on_a = glyph_code(~where_a);
  // Both readings exist only for inverse glyphs. With colour 1 in the upper half and 15 in the
  // lower, a = 1 matches 0xDF and b = 15 matches 0xDC; a > b fails, so the result is 0xDC in 15 on
  // 1.
  if (a_on_b >= 0 && (b_on_a < 0 || a > b)) return {static_cast<uint8_t>(a_on_b), a, b};
  if (b_on_a >= 0) return {static_cast<uint8_t>(b_on_a), b, a};
  return {unreadable_char, a, b};
}

std::vector<text_cell> read_page_text(const uint8_t* pixels, int width, int height) {
  // Division drops partial cells at the right and bottom, while stride keeps the full width.
  const int columns = width / glyph_width, rows = height / glyph_height;
  std::vector<text_cell> cells;
  cells.reserve(static_cast<size_t>(rows) * static_cast<size_t>(columns));
  const size_t stride = static_cast<size_t>(width);
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      cells.push_back(read_glyph(pixels + static_cast<size_t>(row) * glyph_height * stride +
                                     static_cast<size_t>(column) * glyph_width,
                                 stride));
  return cells;
}

std::vector<std::string> read_page_rows(const uint8_t* pixels, int width, int height) {
  const std::vector<text_cell> cells = read_page_text(pixels, width, height);
  const size_t columns = static_cast<size_t>(width / glyph_width);
  std::vector<std::string> rows;
  // Without the columns > 0 test a page narrower than 8 pixels would loop forever, as start would
  // not advance.
  for (size_t start = 0; start + columns <= cells.size() && columns > 0; start += columns) {
    std::string row(columns, ' ');
    for (size_t column = 0; column < columns; ++column) {
      const uint8_t ch = cells[start + column].ch;
      if (ch != unreadable_char && ch != 0xFF) row[column] = static_cast<char>(ch);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

char32_t cp437_to_unicode(uint8_t code) {
  if (code < 0x20) return cp437_low[code];
  if (code == 0x7F) return U'⌂';
  // 0x82 takes index 2, é. Codes 0x20 to 0x7E fall through, being the same in Unicode.
  if (code >= 0x80) return cp437_high[code - 0x80];
  return code;
}
