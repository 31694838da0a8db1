// The intro, the first turn screen and the clock of the first command entry.
#include <gtest/gtest.h>

#include "tests/game_suite/game_suite.h"

namespace {

std::string spaces(int count) {
  return std::string(static_cast<size_t>(count), ' ');
}

TEST_P(Opening, ShowsTheIntroUntilAKeyWhichIsNotPartOfTheFirstCommand) {
  played_game game = start();
  const std::vector<std::string> intro = {
      "A dark night, a world engulfed in shadows, and a gloamfiend. That feeds",
      "on those who are foolish enough to stay out late. This is what you get when",
      "you stay out at late hours. You can recall the stories you were told, the",
      "demon that lurked at night, waiting, hungry. But those were all made up...",
      "right?",
  };
  if (game.reads_lines()) {
    // Its lines in turn; their places and colours are not in lines.
    ASSERT_TRUE(
        game.wait_for("the intro", [&](const screen_grid& grid) { return rows_reading(grid, intro) != 0; }));
  } else {
    ASSERT_TRUE(game.wait_for_row(7, intro[4]));
    const screen_grid grid = game.seen();
    for (int row = 3; row <= 7; ++row) EXPECT_TRUE(row_reads(grid, row, intro[row - 3])) << "row " << row;
    for (int row : {1, 2, 8, 9}) EXPECT_TRUE(row_reads(grid, row, "")) << "row " << row;
    EXPECT_EQ(grid.at(3, 1).ch, 'A');
    EXPECT_EQ(grid.at(3, 1).fg, 7);
    EXPECT_EQ(grid.at(3, 1).bg, 0);
  }

  // A q that reached the first command would make it "Q", or "QE" below.
  ASSERT_TRUE(game.leave_intro('q'));
  EXPECT_TRUE(game.go("e", 2));
}

TEST_P(TurnScreen, AtTheStartShowsTheHeaderTheEastOnlyCompassTheHintAndThePrompt) {
  played_game game = start();
  if (game.reads_lines()) GTEST_SKIP() << "every row in its place and colour: not in lines";
  ASSERT_TRUE(game.leave_intro());
  const screen_grid grid = game.seen();
  struct row_case {
    int row;
    std::string text;
  };
  const row_case rows[] = {
      {1, ""},
      {3, ""},
      {4, ""},
      {5, ""},
      {6, spaces(30) + "The Gloamfiend"},
      {7, ""},
      {8, spaces(33) + "Written by"},
      {9, ""},
      {10, spaces(33) + "Quorvantis"},
      {11, ""},
      {13, ""},
      {14, ""},
      {16, ""},
      {17, ""},
      {18, "If you are stuck just type HELP."},
      {19, ""},
      {20, scene_of(1)[0]},
      {21, scene_of(1)[1]},
      {22, ">"},
      {23, ""},
      {30, ""},
  };
  for (const row_case& c : rows)
    EXPECT_TRUE(row_reads(grid, c.row, c.text)) << "row " << c.row << "\n" << grid.dump();

  // The notice: after 29 spaces, within the row.
  const std::string notice = grid.row_text(12);
  EXPECT_EQ(notice.substr(0, 29), spaces(29));
  EXPECT_NE(notice[29], ' ');

  // Row 15 is filled to the last column: the bars, no west, the plus sign and the east.
  EXPECT_EQ(grid.row_text(15), "*" + std::string(33, '-') + "*   + E *" + std::string(36, '-') + "*");
  EXPECT_EQ(grid.at(15, 39).ch, '+');
  EXPECT_EQ(grid.at(15, 41).ch, 'E');
  EXPECT_EQ(grid.at(15, 80).ch, '*');

  // The prompt stands at row 22, column 1; everything is drawn 7 on 0.
  EXPECT_EQ(grid.at(22, 1).ch, '>');
  const std::pair<int, int> cells[] = {{6, 31}, {15, 41}, {18, 1}, {20, 1}, {22, 1}};
  for (const auto& [row, column] : cells) {
    EXPECT_EQ(grid.at(row, column).fg, 7) << "row " << row << " column " << column;
    EXPECT_EQ(grid.at(row, column).bg, 0) << "row " << row << " column " << column;
  }
}

TEST_P(Clock, DoesNotRunWhileTheIntroWaits) {
  played_game game = start();
  ASSERT_TRUE(game.wait_for_row(7, "right?"));
  game.driver().advance_clock(5 * 60 * 1000);
  ASSERT_TRUE(game.leave_intro());
  EXPECT_GT(clock_seconds(game.seen()), 9 * 60);
}

TEST_P(Clock, ShowsTheTimeLeftInRowTwoAndCountsDown) {
  played_game game = start();
  ASSERT_TRUE(game.leave_intro());
  // Ten minutes, or just under them once the first millisecond has gone.
  const std::string first = game.seen().row_text(2);
  EXPECT_TRUE(first.substr(31, 11) == "  10: 0.000" || first.substr(31, 6) == "   9:5") << first;
  EXPECT_EQ(trimmed(first.substr(0, 31)), "");
  EXPECT_EQ(trimmed(first.substr(42)), "");

  game.driver().advance_clock(65 * 1000);
  EXPECT_TRUE(game.wait_for("eight minutes and some on the clock", [](const screen_grid& grid) {
    return grid.row_text(2).substr(31, 6) == "   8:5";
  }));
}

}  // namespace
