// Every way the game ends: quit, escape, death and time-out, each followed by the bottom-row
// prompt and one key.
#include <gtest/gtest.h>

#include "tests/game_suite/game_suite.h"

namespace {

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
// The last turn screen stays under the quit prompt, so lines tell nothing more than the prompt.
const expected_screen quit_text = {
    {6, "                              The Gloamfiend"},
    {18, "If you are stuck just type HELP."},
};
const expected_screen quit_lines = {};

TEST_P(Endings, EachShowsItsTextThenThePromptAndEndsWithOneKey) {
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
    SCOPED_TRACE(c.name);
    played_game game = start();
    ASSERT_TRUE(game.leave_intro());
    if (c.at_car) {
      ASSERT_TRUE(game.walk_to_car());
    }
    ASSERT_TRUE(game.enter(c.typed));
    game.expect_ending(game.reads_lines() && c.rows == &quit_text ? quit_lines : *c.rows, c.colour, c.name);
    if (HasFatalFailure()) return;
  }
}

TEST_P(Endings, QuitLeavesTheTypedCommandAndTheClockOnScreen) {
  played_game game = start();
  if (game.reads_lines()) GTEST_SKIP() << "rows in their places: lines tell only what is new";
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.enter("q"));
  ASSERT_TRUE(game.wait_for_row(30, "Press any key to continue"));
  const screen_grid grid = game.seen();
  EXPECT_TRUE(row_reads(grid, 22, "> Q")) << grid.dump();
  EXPECT_TRUE(shows_clock(grid)) << grid.dump();
  EXPECT_TRUE(row_reads(grid, 20, scene_of(1)[0])) << grid.dump();
  EXPECT_EQ(grid.at(30, 1).fg, 7);
  game.driver().answer(game_key::space);
  game.expect_exit(0);
}

// The clock runs out while the player is at the prompt: on the fake clock at once, on a fast
// one within twenty seconds.
TEST_P(Endings, TheSunComesUpWhenTheTimeRunsOutDuringTheCommandEntry) {
  std::unique_ptr<game_driver> driver = start({.fast_clock = true});
  if (!driver) GTEST_SKIP() << "no clock that runs fast enough here (libfaketime is not installed)";
  played_game game(std::move(driver));
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.go("e", 2));
  game.driver().advance_clock(ten_minutes_ms);
  game.expect_ending(time_out_text, 7, "time-out", time_out_timeout_ms);
}

// A locale that writes decimals with a comma changes nothing: the clock keeps its point and
// the command entry, which writes it each pass, goes on to the escape.
TEST_P(Locale, ACommaDecimalLocaleChangesNothing) {
  std::unique_ptr<game_driver> driver = start({.comma_locale = true});
  ASSERT_TRUE(driver);
  played_game game(std::move(driver));
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.walk_to_car());
  ASSERT_TRUE(game.enter("use key"));
  game.expect_ending(escape_text, 2, "escape");
}

TEST_P(TimeOut, WinsOverAnEnterTakenInTheSamePass) {
  played_game game = start();
  ASSERT_TRUE(game.leave_intro());
  game.driver().type("q");
  ASSERT_TRUE(game.wait_for_row(22, "> Q"));
  // The entry sleeps between passes, so its next pass finds both the late clock and Enter.
  game.driver().advance_clock(ten_minutes_ms);
  game.driver().key(game_key::enter);
  game.expect_ending(time_out_text, 7, "time-out with Enter");
}

TEST_P(TimeOut, ThatPassesOnTheHelpScreenShowsAtTheNextEntry) {
  played_game game = start();
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.enter("help"));
  ASSERT_TRUE(game.wait_for_row(1, "HERE ARE SOME BASIC COMMANDS THAT CAN BE USED IN THE GAME..."));
  game.driver().advance_clock(ten_minutes_ms);
  game.driver().answer(game_key::space);
  game.driver().answer(game_key::space);
  game.expect_ending(time_out_text, 7, "time-out after help");
}

}  // namespace
