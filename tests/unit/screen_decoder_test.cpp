/*
 * Checks the screen decoder from two sides: text is drawn through the program's own drawing calls,
 * then read back as a grid of cells. One path decodes the page's palette indices, the other first
 * turns the page into raw RGB bytes and must match those colours against the master palette. The
 * remaining tests cover what cannot be read, what can be read two ways, and how a grid is dumped.
 */
#include <vector>

#include "screen/text.h"
#include "tests/unit/screen_fixture.h"

namespace {

using screen_decoder_test = screen_test;

// The page as the window would show it: 3 bytes per pixel through the page's palette.
std::vector<uint8_t> rgb_capture(const surface& s) {
  std::vector<uint8_t> rgb;
  for (size_t i = 0; i < size_t{s.width} * s.height; ++i) {
    // A palette entry is packed with red highest, so 0x102030 is stored as the bytes 10, 20, 30.
    const uint32_t color = s.palette[s.pixels[i]];
    rgb.push_back(static_cast<uint8_t>(color >> 16));
    rgb.push_back(static_cast<uint8_t>(color >> 8));
    rgb.push_back(static_cast<uint8_t>(color));
  }
  return rgb;
}

TEST_F(screen_decoder_test, ARgbCaptureDecodesLikeThePage) {
  set_color(14, 1, 0, 3);
  print_text("Hello, \xB0\xDB world", true);
  set_color(2, 0, 0, 3);
  print_text("> GO NORTH", false);
  const std::vector<uint8_t> rgb = rgb_capture(page());
  const screen_grid from_rgb = decode_rgb(rgb.data(), 640, 480, master_palette.data());
  const screen_grid from_page = decode_screen();
  ASSERT_EQ(from_rgb.cells.size(), from_page.cells.size());
  for (int row = 1; row <= 30; ++row)
    for (int column = 1; column <= 80; ++column) {
      const screen_cell a = from_rgb.at(row, column), b = from_page.at(row, column);
      // Stops at the first differing cell, since one fault could otherwise report up to 2400
      // times.
      ASSERT_TRUE(a.ch == b.ch && a.fg == b.fg && a.bg == b.bg) << "row " << row << " column " << column;
    }
  EXPECT_EQ(from_rgb.row_text(1).substr(0, 15), "Hello, \xB0  world") << from_rgb.dump();
  // Column 9 holds 0xDB, which fills its cell and leaves no background pixel to tell it from a
  // space.
  EXPECT_EQ(from_rgb.at(1, 9).fg, 14) << "the full block reads as a space in its own colour";
  EXPECT_EQ(from_rgb.at(1, 9).bg, 14);
  EXPECT_EQ(from_rgb.row_text(2).substr(0, 10), "> GO NORTH");
  EXPECT_EQ(from_rgb.at(2, 1).fg, 2);
}

TEST_F(screen_decoder_test, ColoursOutsideThePaletteAndStrayPixelsAreMarked) {
  print_text("ab", false);
  page().pixels[0] = 3;  // a third colour in the 'a' cell
  std::vector<uint8_t> rgb = rgb_capture(page());
  // Cells are 640 / 80 = 8 pixels wide, so pixel 8 starts column 2; its red byte is at 3 * 8 = 24.
  rgb[3 * 8] = 0x12;  // first pixel of the 'b' cell: no palette colour
  const screen_grid grid = decode_rgb(rgb.data(), 640, 480, master_palette.data());
  EXPECT_EQ(grid.at(1, 1).ch, unreadable_char);
  EXPECT_EQ(grid.at(1, 2).ch, unreadable_char);
  EXPECT_EQ(grid.at(1, 3).ch, ' ');
}

TEST_F(screen_decoder_test, InverseGlyphsReadWithTheLighterForeground) {
  struct Case {
    uint8_t code;
    int foreground, background;
    uint8_t read_code;
    int read_foreground, read_background;
  };
  // Codes 0x07 and 0x08 are inverse pictures, as are 0xDC and 0xDF, so pixels alone fit two
  // readings; the lighter colour as foreground decides.
  const Case cases[] = {
      {0x07, 15, 0, 0x07, 15, 0}, {0x08, 15, 0, 0x08, 15, 0},
      {0x07, 0, 7, 0x08, 7, 0},  // drawn dark on light: read as its inverse
      {0xDC, 2, 0, 0xDC, 2, 0},   {0xDF, 2, 0, 0xDF, 2, 0},
  };
  for (const Case& c : cases) {
    // Starts each case on a fresh screen, so the glyph lands in row 1, column 1, where it is read.
    SetUp();
    set_color(c.foreground, c.background, 0, 3);
    draw_glyph(c.code);
    const screen_cell cell = decode_screen().at(1, 1);
    EXPECT_EQ(cell.ch, c.read_code) << "code " << int{c.code} << " in " << c.foreground << " on "
                                    << c.background;
    EXPECT_EQ(cell.fg, c.read_foreground) << "code " << int{c.code};
    EXPECT_EQ(cell.bg, c.read_background) << "code " << int{c.code};
  }
}

TEST_F(screen_decoder_test, DumpNumbersTheRowsAndShowsCodePage437AsUtf8) {
  print_text("\x01 \xC9\xCD\xBB", false);
  const std::string dump = decode_screen().dump();
  EXPECT_NE(dump.find(" 1 |\u263A \u2554\u2550\u2557 "), std::string::npos) << dump;
  EXPECT_NE(dump.find("30 |"), std::string::npos) << dump;
  // Rows count from 1 to 30, so 31 is the first one past the end.
  EXPECT_THROW(decode_screen().at(31, 1), std::out_of_range);
}

}  // namespace
