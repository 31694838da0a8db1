/*
 * Draws glyphs of the font table as text and compares a few with expected pictures, then checks
 * the table's size and byte values. Both tests share one picture helper, whose index arithmetic
 * fixes the layout they expect: glyph after glyph in code order, row after row, one byte a pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "screen/font.h"

namespace {

// A glyph drawn as 16 rows of '#' (set) and '.' (clear).
std::string glyph_picture(int code) {
  std::string picture;
  for (int r = 0; r < glyph_height; ++r) {
    // Any nonzero byte draws as '#', so a pixel of 0x01 would go unnoticed here; the second test
    // pins the bytes to 0x00 or 0xFF.
    for (int c = 0; c < glyph_width; ++c)
      picture += font_8x16[code * glyph_bytes + r * glyph_width + c] ? '#' : '.';
    picture += '\n';
  }
  return picture;
}

TEST(font_8x16_test, HoldsTheCodePage437Glyphs) {
  struct Case {
    int code;
    const char* picture;
  };
  const Case cases[] = {
      {'A',
       "........\n........\n...#....\n..###...\n.##.##..\n##...##.\n##...##.\n#######.\n"
       "##...##.\n##...##.\n##...##.\n##...##.\n........\n........\n........\n........\n"},
      {0x01,  // smiling face
       "........\n........\n.######.\n#......#\n#.#..#.#\n#......#\n#......#\n#.####.#\n"
       "#..##..#\n#......#\n#......#\n.######.\n........\n........\n........\n........\n"},
      {0x08,  // inverse bullet
       "########\n########\n########\n########\n########\n########\n###..###\n##....##\n"
       "##....##\n###..###\n########\n########\n########\n########\n########\n########\n"},
      {0xDB,  // full block
       "########\n########\n########\n########\n########\n########\n########\n########\n"
       "########\n########\n########\n########\n########\n########\n########\n########\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(glyph_picture(c.code), c.picture) << "code " << c.code;
}

TEST(font_8x16_test, IsOneByteOfZeroOrAllOnesPerPixel) {
  // 256 codes times 8 by 16 pixels, one byte each.
  EXPECT_EQ(font_8x16.size(), 32768u);
  EXPECT_TRUE(
      std::all_of(font_8x16.begin(), font_8x16.end(), [](uint8_t p) { return p == 0x00 || p == 0xFF; }));
  EXPECT_EQ(glyph_picture(' '), glyph_picture(0x00));
}

}  // namespace
