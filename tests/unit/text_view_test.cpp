// The page read back as text: every glyph in every colour pair, drawn on a page, reads back
// as the same 80x30 grid; the cells no glyph draws; code page 437 as Unicode.
#include "screen/text_view.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "screen/text.h"
#include "tests/unit/screen_fixture.h"

namespace {

using text_view_test = screen_test;

// How a glyph drawn in fg on bg reads back, by the reading rules of the font's ambiguities.
text_cell expected_reading(uint8_t code, uint8_t fg, uint8_t bg) {
  struct inverse_pair {
    uint8_t a, b;
  };
  constexpr inverse_pair inverse_pairs[] = {{0x07, 0x08}, {0x09, 0x0A}, {0xDC, 0xDF}, {0xDD, 0xDE}};
  if (fg == bg) return {' ', fg, fg};                                     // one colour
  if (code == 0x00 || code == ' ' || code == 0xFF) return {' ', bg, bg};  // the blank glyphs
  if (code == 0xDB) return {' ', fg, fg};                                 // the full block
  for (const inverse_pair& pair : inverse_pairs) {
    const int partner = code == pair.a ? pair.b : code == pair.b ? pair.a : -1;
    if (partner >= 0 && fg < bg) return {static_cast<uint8_t>(partner), bg, fg};  // light on dark wins
  }
  return {code, fg, bg};
}

TEST_F(text_view_test, EveryGlyphInEveryColourPairReadsBackAsDrawn) {
  // 256 codes in each of the 256 (foreground, background) pairs, 2,400 cells to a page.
  constexpr int cells_per_page = 80 * 30, total = 256 * 256;
  for (int first = 0; first < total; first += cells_per_page) {
    SetUp();
    std::vector<text_cell> drawn;
    for (int n = first; n < std::min(first + cells_per_page, total); ++n) {
      const uint8_t code = static_cast<uint8_t>(n % 256), fg = static_cast<uint8_t>(n / 256 % 16),
                    bg = static_cast<uint8_t>(n / 4096);
      const int cell = n - first;
      set_color(fg, bg, 0, 3);
      locate(cell / 80 + 1, cell % 80 + 1);
      draw_glyph(code);  // every code as a glyph, the control bytes too
      drawn.push_back({code, fg, bg});
    }
    const std::vector<text_cell> read = read_page_text(page().pixels, 640, 480);
    ASSERT_EQ(read.size(), static_cast<size_t>(cells_per_page));
    for (size_t cell = 0; cell < drawn.size(); ++cell) {
      const text_cell& d = drawn[cell];
      ASSERT_EQ(read[cell], expected_reading(d.ch, d.fg, d.bg))
          << "code 0x" << std::hex << int{d.ch} << std::dec << " in " << int{d.fg} << " on " << int{d.bg}
          << " read as 0x" << std::hex << int{read[cell].ch} << std::dec << " in " << int{read[cell].fg}
          << " on " << int{read[cell].bg};
    }
  }
}

TEST(TextView, CellsNoGlyphDrawsAreUnreadableWithTheirFirstTwoColours) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, uint8_t>> pixels;  // (offset in a 16-wide block, colour) on colour 1
    text_cell reading;
  };
  const Case cases[] = {
      {"a third colour", {{0, 4}, {1, 2}}, {unreadable_char, 4, 2}},
      {"one stray pixel in the second colour", {{16 * 15 + 7, 15}}, {unreadable_char, 1, 15}},
      {"a glyph one pixel off", {{16 * 5 + 3, 15}, {16 * 5 + 4, 15}}, {unreadable_char, 1, 15}},
  };
  for (const Case& c : cases) {
    // A cell with a stride of 16: the 8 bytes beside it, in a colour of their own, are not read.
    std::vector<uint8_t> block(16 * 16, 1);
    for (int y = 0; y < 16; ++y)
      for (int x = 8; x < 16; ++x) block[static_cast<size_t>(y * 16 + x)] = 9;
    for (const auto& [at, colour] : c.pixels) block[static_cast<size_t>(at)] = colour;
    EXPECT_EQ(read_glyph(block.data(), 16), c.reading) << c.name;
  }
}

TEST(TextView, CodePage437AsUnicode) {
  struct Case {
    uint8_t code;
    char32_t unicode;
  };
  const Case cases[] = {{0x00, U' '}, {0x01, U'☺'}, {0x0A, U'◙'}, {0x1F, U'▼'}, {'A', U'A'},
                        {0x7E, U'~'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0xB0, U'░'}, {0xC9, U'╔'},
                        {0xDB, U'█'}, {0xE1, U'ß'}, {0xFE, U'■'}, {0xFF, U' '}};
  for (const Case& c : cases)
    EXPECT_EQ(cp437_to_unicode(c.code), c.unicode) << "code 0x" << std::hex << int{c.code};
  // Apart from the blanks 0x00, 0x20 and 0xFF every code has a character of its own, so a
  // terminal's text maps back to the code that drew it.
  std::set<char32_t> seen;
  for (int code = 1; code < 255; ++code) {
    EXPECT_TRUE(seen.insert(cp437_to_unicode(static_cast<uint8_t>(code))).second) << "code " << code;
  }
}

}  // namespace
