/*
 * Feeds terminal captures with colour escapes to decode_pane and compares one cell of each
 * resulting grid, both its character and its colours, with the screen's own numbering.
 */
#include "tests/support/pane_decoder.h"

#include <gtest/gtest.h>

namespace {

TEST(PaneDecoder, CharactersAndColoursComeBackAsTheGridsCells) {
  struct Case {
    const char* name;
    std::string capture;
    int row, column;
    screen_cell cell;
  };
  // ANSI and VGA swap the red and blue bits: 31 is ANSI red 1 and becomes 4, 44 is ANSI blue 4 and
  // becomes 1. Bright 93 is ANSI 11 and becomes 14.
  const Case cases[] = {
      {"plain text keeps the default colours", "ab", 1, 2, {'b', unknown_color, unknown_color}},
      {"dark colours: ANSI red is VGA red 4", "\x1b[31m\x1b[44mx", 1, 1, {'x', 4, 1}},
      {"bright colours", "\x1b[93m\x1b[101mx", 1, 1, {'x', 14, 12}},
      {"256-colour numbers below 16", "\x1b[38;5;9;48;5;6mx", 1, 1, {'x', 12, 3}},
      {"bold with the eight is bright", "\x1b[1;32mx", 1, 1, {'x', 10, unknown_color}},
      {"reset", "\x1b[31mx\x1b[0my", 1, 2, {'y', unknown_color, unknown_color}},
      {"the state carries to the next line", "\x1b[32;40mx\ny", 2, 1, {'y', 2, 0}},
      {"UTF-8 back to code page 437", "\xe2\x94\x80\xe2\x96\x88", 1, 2, {0xDB, unknown_color, unknown_color}},
      {"a character outside the code page",
       "\xe2\x82\xac",
       1,
       1,
       {unreadable_char, unknown_color, unknown_color}},
      {"rows the capture lacks are blank", "x", 30, 80, {' ', unknown_color, unknown_color}},
  };
  for (const Case& c : cases) {
    // Each capture is decoded by itself, so colours carry over between lines but not between
    // cases.
    const screen_cell got = decode_pane(c.capture).at(c.row, c.column);
    EXPECT_EQ(got.ch, c.cell.ch) << c.name;
    EXPECT_EQ(got.fg, c.cell.fg) << c.name;
    EXPECT_EQ(got.bg, c.cell.bg) << c.name;
  }
}

}  // namespace
