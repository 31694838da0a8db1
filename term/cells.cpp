#include "term/cells.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "screen/font.h"

namespace {

// The 16 standard VGA colours as the frame carries them (0xRRGGBB).
constexpr uint32_t vga_rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A glyph's pattern: one byte per row, the leftmost pixel in the high bit.
using pattern = std::array<uint8_t, glyph_height>;

struct pattern_hash {
  size_t operator()(const pattern& p) const {
    uint64_t a, b;
    std::memcpy(&a, p.data(), 8);
    std::memcpy(&b, p.data() + 8, 8);
    return std::hash<uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
  }
};

// Pattern to character; the first glyph of a pattern keeps it, so the space stands for the
// blank glyphs 0x00 and 0xFF.
const std::unordered_map<pattern, uint8_t, pattern_hash>& glyphs() {
  static const auto table = [] {
    std::unordered_map<pattern, uint8_t, pattern_hash> made;
    auto add = [&](int code) {
      pattern p{};
      for (int y = 0; y < glyph_height; ++y) {
        for (int x = 0; x < glyph_width; ++x) {
          if (font_8x16[static_cast<size_t>(code * glyph_bytes + y * glyph_width + x)]) p[y] |= 0x80 >> x;
        }
      }
      made.emplace(p, static_cast<uint8_t>(code));
    };
    add(' ');
    for (int code = 1; code < 256; ++code) add(code);
    return made;
  }();
  return table;
}

std::optional<uint8_t> glyph_of(const pattern& p) {
  const auto& table = glyphs();
  const auto found = table.find(p);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

pattern inverse(pattern p) {
  for (uint8_t& row : p) row = static_cast<uint8_t>(~row);
  return p;
}

uint8_t most_frequent(const uint32_t* block, int stride) {
  std::array<int, 16> counts{};
  for (int y = 0; y < glyph_height; ++y) {
    for (int x = 0; x < glyph_width; ++x) ++counts[vga_index(block[y * stride + x])];
  }
  return static_cast<uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

}  // namespace

uint8_t vga_index(uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  int best = 0, best_distance = 1 << 30;
  for (int i = 0; i < 16; ++i) {
    const int dr = r - static_cast<int>(vga_rgb[i] >> 16),
              dg = g - static_cast<int>((vga_rgb[i] >> 8) & 0xFF),
              db = b - static_cast<int>(vga_rgb[i] & 0xFF);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) best = i, best_distance = distance;
  }
  return static_cast<uint8_t>(best);
}

term_cell read_cell(const uint32_t* block, int stride) {
  const uint32_t a = block[0] & 0xFFFFFF;
  uint32_t b = a;
  pattern on_a{};
  for (int y = 0; y < glyph_height; ++y) {
    for (int x = 0; x < glyph_width; ++x) {
      const uint32_t pixel = block[y * stride + x] & 0xFFFFFF;
      if (pixel == a) {
        on_a[y] |= 0x80 >> x;
      } else if (b == a || pixel == b) {
        b = pixel;
      } else {
        const uint8_t blank = most_frequent(block, stride);
        return {' ', blank, blank};
      }
    }
  }
  const uint8_t index_a = vga_index(a), index_b = vga_index(b);
  if (b == a) return {' ', index_a, index_a};
  // Glyph with foreground a on b, or foreground b on a.
  const auto a_on_b = glyph_of(on_a), b_on_a = glyph_of(inverse(on_a));
  if (a_on_b && (!b_on_a || index_a > index_b)) return {*a_on_b, index_a, index_b};
  if (b_on_a) return {*b_on_a, index_b, index_a};
  const uint8_t blank = most_frequent(block, stride);
  return {' ', blank, blank};
}

std::vector<int> cell_reader::read(const uint32_t* pixels, int width, int height, int first_pixel_row,
                                   int last_pixel_row) {
  const int columns = width / glyph_width, rows = height / glyph_height;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  const bool resized = rows != rows_ || columns != columns_;
  if (resized) {
    rows_ = rows;
    columns_ = columns;
    cells_.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), term_cell{});
    last_pixels_.assign(count, 0);
  }
  std::vector<int> changed;
  const size_t band = static_cast<size_t>(width) * glyph_height;  // the pixels of one text row
  const int first_row = resized ? 0 : std::max(first_pixel_row, 0) / glyph_height;
  const int last_row = resized ? rows - 1 : std::min(last_pixel_row / glyph_height, rows - 1);
  for (int row = first_row; row <= last_row; ++row) {
    const size_t band_start = static_cast<size_t>(row) * band;
    // Most frames change a row or two (the clock, the line being typed): a row whose pixels
    // are all as before is passed over in one comparison.
    if (!resized &&
        std::memcmp(pixels + band_start, last_pixels_.data() + band_start, band * sizeof(uint32_t)) == 0) {
      continue;
    }
    for (int column = 0; column < columns; ++column) {
      const size_t origin = band_start + static_cast<size_t>(column) * glyph_width;
      bool differs = resized;
      for (int y = 0; y < glyph_height && !differs; ++y) {
        const size_t at = origin + static_cast<size_t>(y) * static_cast<size_t>(width);
        differs = std::memcmp(pixels + at, last_pixels_.data() + at, glyph_width * sizeof(uint32_t)) != 0;
      }
      if (!differs) continue;
      const int index = row * columns + column;
      const term_cell cell = read_cell(pixels + origin, width);
      if (resized || cell != cells_[static_cast<size_t>(index)]) changed.push_back(index);
      cells_[static_cast<size_t>(index)] = cell;
    }
    std::memcpy(last_pixels_.data() + band_start, pixels + band_start, band * sizeof(uint32_t));
  }
  return changed;
}
