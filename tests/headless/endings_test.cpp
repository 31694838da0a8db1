// Every way the game ends: quit, escape, death and time-out, each followed by the bottom-row
// prompt and one key; and the clock across local midnight.
#include <gtest/gtest.h>

#include "tests/fakes/fake_platform.h"
#include "tests/headless/game_session.h"

namespace {

constexpr int64_t ten_minutes_ms = 10 * 60 * 1000;

struct expected_row {
  int row;
  std::string text;
};
using expected_screen = std::vector<expected_row>;

const expected_screen escape_text = {
    {1, "You jump in your car and speed away. The mighty creature sores"},
    {2, "up into the heavens and you think you lost it. A loud scream is"},
    {3, "heard...it's hot on your track...To be continued."},
    {4, ""},
};
const expected_screen death_text = {
    {1, "Like that would work! It rips open your flesh and feasts upon"},
    {2, "the life within your body...pity."},
    {3, ""},
};
const expected_screen time_out_text = {
    {1, "Before you know it, the sun arises and erases the cold"},
    {2, "dead hands of the night. But alas, you are never seen"},
    {3, "again. A snack for what lurks in the darkness."},
    {4, ""},
};
// The last turn screen stays under the quit prompt.
const expected_screen quit_text = {
    {6, "                              The Gloamfiend"},
    {18, "If you are stuck just type HELP."},
};

bool shows(const screen_grid& grid, const expected_screen& rows) {
  for (const expected_row& r : rows) {
    if (!row_reads(grid, r.row, r.text)) return false;
  }
  return true;
}

// Checks the ending's text and colour, the prompt on row 30 in the same colour, that the
// program waits for a key, and that one key ends it with exit code 0.
void expect_ending(game_session& game, const expected_screen& rows, uint8_t colour, const char* name) {
  ASSERT_TRUE(game.wait_for(name, [&](const screen_grid& grid) {
    return shows(grid, rows) && row_reads(grid, 30, "Press any key to continue");
  })) << name;
  const screen_grid grid = game.screen();
  const expected_row& first = rows.front();
  const int column = static_cast<int>(first.text.find_first_not_of(' ')) + 1;
  EXPECT_EQ(grid.at(first.row, column).fg, colour) << name << "\n" << grid.dump();
  EXPECT_EQ(grid.at(30, 1).fg, colour) << name;
  EXPECT_EQ(grid.at(30, 1).bg, 0) << name;
  EXPECT_FALSE(game.runtime().wait_for_exit(300)) << name << ": ended without a key";
  game.answer();
  ASSERT_TRUE(game.runtime().wait_for_exit(screen_timeout_ms)) << name;
  EXPECT_EQ(game.runtime().exit_code(), 0) << name;
}

TEST(Endings, EachShowsItsTextThenThePromptAndEndsWithOneKey) {
  struct ending_case {
    const char* name;
    bool at_car;
    const char* typed;
    const expected_screen* rows;
    uint8_t colour;
  };
  const ending_case cases[] = {
      {"escape", true, "use key", &escape_text, 2}, {"death", true, "run", &death_text, 2},
      {"quit", false, "q", &quit_text, 7},          {"quit from the car", true, "quit", &quit_text, 7},
      {"end", false, "end", &quit_text, 7},         {"exit", false, "exit", &quit_text, 7},
  };
  for (const ending_case& c : cases) {
    game_session game;
    ASSERT_TRUE(game.leave_intro()) << c.name;
    if (c.at_car) {
      ASSERT_TRUE(game.walk_to_car()) << c.name;
    }
    ASSERT_TRUE(game.enter(c.typed)) << c.name;
    expect_ending(game, *c.rows, c.colour, c.name);
  }
}

TEST(Endings, QuitLeavesTheTypedCommandAndTheClockOnScreen) {
  game_session game;
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.enter("q"));
  ASSERT_TRUE(game.wait_for_row(30, "Press any key to continue"));
  const screen_grid grid = game.screen();
  EXPECT_TRUE(row_reads(grid, 22, "> Q")) << grid.dump();
  EXPECT_TRUE(shows_clock(grid)) << grid.dump();
  EXPECT_TRUE(row_reads(grid, 20, scene_of(1)[0])) << grid.dump();
}

TEST(TimeOut, EndsTheGameDuringTheCommandEntry) {
  game_session game;
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.go("e", 2));
  fake::advance_ms(ten_minutes_ms);
  expect_ending(game, time_out_text, 7, "time-out");
}

TEST(TimeOut, WinsOverAnEnterTakenInTheSamePass) {
  game_session game;
  ASSERT_TRUE(game.leave_intro());
  game.type("q");
  ASSERT_TRUE(game.wait_for_row(22, "> Q"));
  // The entry sleeps between passes, so its next pass finds both the late clock and Enter.
  fake::advance_ms(ten_minutes_ms);
  game.tap(13);
  expect_ending(game, time_out_text, 7, "time-out with Enter");
}

TEST(TimeOut, ThatPassesOnTheHelpScreenShowsAtTheNextEntry) {
  game_session game;
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.enter("help"));
  ASSERT_TRUE(game.wait_for_row(1, "HERE ARE SOME BASIC COMMANDS THAT CAN BE USED IN THE GAME..."));
  fake::advance_ms(ten_minutes_ms);
  game.answer();
  game.answer();
  expect_ending(game, time_out_text, 7, "time-out after help");
}

// The local time of day falls back to 0 at midnight; the countdown must go on regardless.
TEST(TimeOut, TheClockCountsDownAcrossMidnightAndTimesOutOnTime) {
  // The timer starts on the calendar's next second: ten seconds before a local midnight
  // (the fake's local time is UTC).
  game_session game([] { fake::set_calendar_epoch(19'676LL * 86'400 - 11); });
  ASSERT_TRUE(game.leave_intro());
  fake::advance_ms(40 * 1000);
  ASSERT_TRUE(game.wait_for("nine minutes and some left after midnight", [](const screen_grid& grid) {
    const double left = clock_seconds(grid);
    return left > 9 * 60 && left < 9 * 60 + 30;
  }));
  ASSERT_TRUE(game.go("e", 2));
  fake::advance_ms(ten_minutes_ms - 40 * 1000 - 5 * 1000);
  ASSERT_TRUE(game.wait_for("a few seconds left", [](const screen_grid& grid) {
    const double left = clock_seconds(grid);
    return left > 0 && left < 10;
  }));
  fake::advance_ms(10 * 1000);
  expect_ending(game, time_out_text, 7, "time-out after midnight");
}

}  // namespace
