// The terminal's reading of frames as cells, against the screen decoder's reading of the
// page the frame was made from.
#include "term/cells.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/surface.h"
#include "tests/unit/screen_fixture.h"

namespace {

class term_cells_test : public screen_test {
 protected:
  // The display page's colour indexes as the frame builder hands them over.
  static std::vector<uint8_t> frame() {
    const surface& shown = display_surface();
    return {shown.pixels,
            shown.pixels + static_cast<size_t>(shown.width) * static_cast<size_t>(shown.height)};
  }

  static void expect_same_as_page(const cell_reader& reader) {
    const screen_grid grid = decode_screen();
    ASSERT_EQ(reader.rows(), grid.rows);
    ASSERT_EQ(reader.columns(), grid.columns);
    for (int index = 0; index < grid.rows * grid.columns; ++index) {
      const screen_cell& want = grid.cells[static_cast<size_t>(index)];
      const text_cell& got = reader.at(index);
      ASSERT_EQ(got.ch, want.ch) << "cell " << index << "\n" << grid.dump();
      ASSERT_EQ(got.fg, want.fg) << "cell " << index;
      ASSERT_EQ(got.bg, want.bg) << "cell " << index;
    }
  }
};

TEST_F(term_cells_test, EveryGlyphInEveryColourPairReadsAsThePageDecoderReadsIt) {
  // All 256 characters in colour pairs that include the inverse glyphs on swapped colours.
  const std::pair<uint32_t, uint32_t> colours[] = {{7, 0}, {15, 1}, {0, 7}, {4, 14}, {12, 12}};
  int row = 1;
  for (const auto& [fg, bg] : colours) {
    set_color(fg, bg, 0, 3);
    for (int start = 0; start < 256; start += 64) {
      std::string text;
      for (int code = start; code < start + 64; ++code) {
        // Printing gives control bytes their meaning; draw their glyphs through a harmless code.
        text += static_cast<char>(code < 32 || code == 127 ? 'x' : code);
      }
      locate(row++, 1);
      print_text(text, false);
    }
  }
  cell_reader reader;
  const std::vector<uint8_t> pixels = frame();
  EXPECT_EQ(reader.read(pixels.data(), 640, 480).size(), 80u * 30u);
  expect_same_as_page(reader);
}

TEST_F(term_cells_test, OnlyCellsThatChangedAreReported) {
  cell_reader reader;
  std::vector<uint8_t> pixels = frame();
  reader.read(pixels.data(), 640, 480);
  EXPECT_TRUE(reader.read(pixels.data(), 640, 480).empty()) << "the same frame again";

  locate(3, 10);
  print_text("ab", false);
  pixels = frame();
  EXPECT_EQ(reader.read(pixels.data(), 640, 480), (std::vector<int>{2 * 80 + 9, 2 * 80 + 10}));
  expect_same_as_page(reader);
}

TEST(TermCells, ABlockNoGlyphDrawsIsABlankOfItsCommonestColour) {
  std::vector<uint8_t> block(8 * 16, 1);  // blue
  block[0] = 4;                           // a red pixel
  block[1] = 2;                           // and a green one: three colours
  EXPECT_EQ(read_cell(block.data(), 8), (text_cell{' ', 1, 1}));

  std::vector<uint8_t> two(8 * 16, 0);
  two[8 * 15 + 7] = 15;  // one lit pixel at the bottom right: no glyph of the font
  EXPECT_EQ(read_cell(two.data(), 8), (text_cell{' ', 0, 0}));
}

}  // namespace
