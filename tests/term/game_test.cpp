// The terminal's own part of the game end to end (the game's scenarios run in the game suite,
// on the terminal driver): its ways of ending at once, its pause key, its size.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>

#include "tests/support/poll_until.h"
#include "tests/term/terminal_driver.h"

namespace {

using term_e2e::poll_until;

TEST(TermGame, EveryWayOfEndingAtOnceLeavesTheTerminalAsItWas) {
  struct Case {
    const char* name;
    std::function<void(terminal_game&)> end;
  };
  const Case cases[] = {
      {"Ctrl+C", [](terminal_game& game) { game.pane().keys({"C-c"}); }},
      {"SIGTERM", [](terminal_game& game) { kill(game.pane().game_pid(), SIGTERM); }},
      {"SIGHUP", [](terminal_game& game) { kill(game.pane().game_pid(), SIGHUP); }},
      {"SIGINT", [](terminal_game& game) { kill(game.pane().game_pid(), SIGINT); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal_game game;
    ASSERT_TRUE(game.leave_intro());
    ASSERT_NE(game.pane().game_pid(), 0);
    c.end(game);
    game.expect_exit(0);
  }
}

TEST(TermGame, CtrlSIsPauseUntilTheNextKeyWhichGoesNoFurther) {
  terminal_game game;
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
  ASSERT_TRUE(game.enter("e"));
  ASSERT_TRUE(game.wait_for_prompt(2));
}

TEST(TermGame, ATerminalTooSmallSaysSoTakesNoKeysAndGrowingRedrawsEverything) {
  terminal_game game;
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
