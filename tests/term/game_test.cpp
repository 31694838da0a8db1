// The game in a terminal end to end: the real gloamfiend-term in tmux, played with send-keys
// and read back from the pane through the same grid the window tests read.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>

#include "tests/term/played_game.h"

namespace {

using term_e2e::played_game;
using term_e2e::poll_until;
using term_e2e::row_reads;
using term_e2e::screen_timeout_ms;
using term_e2e::shows_clock;

TEST(TermGame, FromTheIntroToTheEscapeByTheShortestWay) {
  played_game game;
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.walk_to_car());
  ASSERT_TRUE(game.enter("use key", "> USE KEY"));
  game.expect_ending("You jump in your car and speed away. The mighty creature sores", 2);
}

TEST(TermGame, RunningFromTheDemonIsDeath) {
  played_game game;
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.walk_to_car());
  ASSERT_TRUE(game.enter("run", "> RUN"));
  game.expect_ending("Like that would work! It rips open your flesh and feasts upon", 2);
}

TEST(TermGame, QuitShowsThePromptUnderTheLastTurn) {
  played_game game;
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.enter("q", "> Q"));
  ASSERT_TRUE(game.wait_for("the quit prompt", [](const screen_grid& grid) {
    return row_reads(grid, 30, "Press any key to continue") && row_reads(grid, 22, "> Q") &&
           shows_clock(grid);
  }));
  EXPECT_EQ(game.pane().screen().at(30, 1).fg, 7);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  game.pane().type(" ");
  game.expect_exit_and_mode_restored(0);
}

// The ten minutes pass thirty times faster under libfaketime, whose clocks the whole process
// reads; the game itself is the release build.
TEST(TermGame, TheSunComesUpWhenTheTimeRunsOut) {
  if (std::string(GLOAM_FAKETIME).empty()) GTEST_SKIP() << "libfaketime is not installed";
  played_game game({80, 30, std::string("LD_PRELOAD=") + GLOAM_FAKETIME + " FAKETIME='+0 x30'"});
  ASSERT_TRUE(game.leave_intro());
  game.expect_ending("Before you know it, the sun arises and erases the cold", 7, 120000);
}

TEST(TermGame, EveryWayOfEndingAtOnceLeavesTheTerminalAsItWas) {
  struct Case {
    const char* name;
    std::function<void(played_game&)> end;
  };
  const Case cases[] = {
      {"Ctrl+C", [](played_game& game) { game.pane().keys({"C-c"}); }},
      {"SIGTERM", [](played_game& game) { kill(game.pane().game_pid(), SIGTERM); }},
      {"SIGHUP", [](played_game& game) { kill(game.pane().game_pid(), SIGHUP); }},
      {"SIGINT", [](played_game& game) { kill(game.pane().game_pid(), SIGINT); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    played_game game;
    ASSERT_TRUE(game.leave_intro());
    ASSERT_NE(game.pane().game_pid(), 0);
    c.end(game);
    game.expect_exit_and_mode_restored(0);
  }
}

TEST(TermGame, CtrlSIsPauseUntilTheNextKeyWhichGoesNoFurther) {
  played_game game;
  ASSERT_TRUE(game.leave_intro());
  game.pane().keys({"C-s"});
  // The clock stops with the program: a running clock changes every few passes, so a clock
  // that holds still for half a second is paused.
  std::string frozen;
  ASSERT_TRUE(poll_until(
      [&] {
        frozen = game.pane().screen().row_text(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return game.pane().screen().row_text(2) == frozen;
      },
      screen_timeout_ms));
  game.pane().type("x");
  ASSERT_TRUE(game.wait_for("the clock running again",
                            [&](const screen_grid& grid) { return grid.row_text(2) != frozen; }));
  ASSERT_TRUE(game.enter("e", "> E"));
  ASSERT_TRUE(game.wait_for_prompt("With every step, the echo of your shoes making contact with", 22));
}

TEST(TermGame, ATerminalTooSmallSaysSoTakesNoKeysAndGrowingRedrawsEverything) {
  played_game game;
  ASSERT_TRUE(game.wait_for_intro());
  game.pane().resize(60, 20);
  ASSERT_TRUE(game.wait_for("the message", [](const screen_grid& grid) {
    return row_reads(grid, 1, "The Gloamfiend needs 80x12; this terminal is 60x20.") &&
           row_reads(grid, 7, "");
  }));
  // A key the player presses meanwhile does not reach the game they cannot see.
  game.pane().type(" ");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  game.pane().resize(80, 30);
  ASSERT_TRUE(game.wait_for_intro());
  ASSERT_TRUE(game.leave_intro());
}

}  // namespace
