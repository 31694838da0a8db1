#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "term/row_fit.h"

namespace {

// A page written as one character a row: 'x' a row with text, '.' a blank row.
std::vector<bool> page(const std::string& rows) {
  std::vector<bool> blank;
  for (const char c : rows) blank.push_back(c == '.');
  return blank;
}

TEST(RowsShown, BlankRunsShrinkThenBlankRowsGoThenTheFocusDecides) {
  struct Case {
    const char* page;
    int terminal_rows, focus_row;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {"x..x...x..", 10, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},  // it fits
      {"x..x...x..", 12, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"x..x...x..", 8, 0, {0, 1, 2, 3, 4, 7, 8, 9}},  // the lower run shortened as far as needed
      {"x..x...x..", 6, 0, {0, 1, 3, 4, 7, 9}},        // every run down to one, then the lowest blank
      {"x..x...x..", 4, 0, {0, 3, 7, 9}},              // text rows and the last row only
      {"x..x...x.x", 4, 0, {0, 3, 7, 9}},              // the last row stays, blank or not
      {"x..x...x..", 3, 7, {3, 7, 9}},                 // too few lines: around the focus
      {"x..x...x..", 3, 0, {0, 3, 9}},
      {"x..x...x..", 3, 5, {0, 3, 9}},  // a blank focus row counts as the row with text above it
      {"x..x...x..", 3, 9, {3, 7, 9}},  // the focus on the last row: the lowest rows
      {"xxxxxxxxxx", 5, 4, {2, 3, 4, 5, 9}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rows_shown(page(c.page), c.terminal_rows, c.focus_row), c.shown)
        << c.page << " in " << c.terminal_rows << " rows, focus " << c.focus_row;
  }
}

}  // namespace
