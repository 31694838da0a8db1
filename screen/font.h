// The built-in 8x16 font (font handle 16): the IBM VGA ROM font of code page 437, 256 glyphs
// held one byte per pixel. Glyph n is the 128 bytes from n x 128: 16 rows from the top, each
// 8 bytes from the left, 0x00 for a clear pixel and 0xFF for a set one. A constant table,
// complete before any thread runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int font_handle_8x16 = 16;
constexpr int glyph_width = 8;
constexpr int glyph_height = 16;
constexpr int glyph_bytes = glyph_width * glyph_height;
constexpr size_t font_8x16_size = 256 * glyph_bytes;  // 32,768

extern const std::array<uint8_t, font_8x16_size> font_8x16;
