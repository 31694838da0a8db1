#include "web/screen_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The page's text of the screen, frame after frame: a row is written when its text changes,
// a running clock's row (its digits alone changed, in place) at most once a second.
TEST(ScreenRows, WritesChangedRowsAndAClocksRowOnceASecond) {
  struct Case {
    const char* name;
    int64_t at_ms;
    std::vector<std::string> rows;
    std::vector<size_t> written;
    bool waiting;
  };
  const Case frames[] = {
      {"the first frame: every row", 0, {"WEST", " 10: 0.000", "> "}, {0, 1, 2}, false},
      {"the same frame again: none", 33, {"WEST", " 10: 0.000", "> "}, {}, false},
      {"the clock's digits and spaces within the second: it waits",
       66,
       {"WEST", "  9:59.934", "> "},
       {},
       true},
      {"a letter typed goes at once, the clock still waits", 99, {"WEST", "  9:59.901", "> H"}, {2}, true},
      {"a digit typed lengthens the row: at once", 132, {"WEST", "  9:59.868", "> H1"}, {2}, true},
      {"a second after the clock was written, it is", 1000, {"WEST", "  9:59.000", "> H1"}, {1}, false},
      {"a letter changed beside the ticking clock: the letter's row",
       1010,
       {"EAST", "  9:58.990", "> H1"},
       {0},
       true},
      {"a new screen: its rows at once, the clock's gone", 1100, {"HERE ARE", "", ""}, {0, 1, 2}, false},
      {"another row count: every row", 1200, {"HERE ARE", "", "", ""}, {0, 1, 2, 3}, false},
  };
  screen_rows rows;
  for (const Case& c : frames) {
    EXPECT_EQ(rows.take(c.rows, c.at_ms), c.written) << c.name;
    EXPECT_EQ(rows.waiting(), c.waiting) << c.name;
  }
}

// A clock that stops with its last digits unwritten (the game left the prompt by a box) is
// written at the first take after its second, without a new frame.
TEST(ScreenRows, AWaitingRowIsWrittenAtTheFirstTakeAfterItsTime) {
  screen_rows rows;
  rows.take({"  9:59.967"}, 0);
  EXPECT_TRUE(rows.take({"  9:59.500"}, 500).empty());
  EXPECT_TRUE(rows.waiting());
  EXPECT_TRUE(rows.take({"  9:59.500"}, 999).empty());
  EXPECT_EQ(rows.take({"  9:59.500"}, 1000), std::vector<size_t>{0});
  EXPECT_FALSE(rows.waiting());
}
