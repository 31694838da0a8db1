// end_program: the prompt on the bottom row, the key wait and the ways out of it.
#include "runtime/program_end.h"
#include "present/mode_switch.h"

#include <gtest/gtest.h>

#include <string>

#include "present/frames.h"
#include "screen/screen.h"
#include "tests/game_suite/played_game.h"
#include "tests/headless/headless_driver.h"
#include "tests/support/poll_until.h"

namespace {

// Fills rows 1 to 29 with their numbers and leaves text on row 30, in colours 14 on 1, then
// ends with presentation manual, as the time-out ending does.
void full_screen_then_end() {
  set_screen_mode(12, 0, 0, 0, 0, 1);
  set_color(14, 1, 0, 3);
  clear_screen(0, 0, 0);
  for (int row = 1; row <= 29; ++row) {
    locate_cursor(row, 1, 0, 0, 0, 3);
    print_text("row " + std::to_string(row), false);
  }
  locate_cursor(30, 1, 0, 0, 0, 3);
  print_text("left on the bottom row before the end", false);
  present_frame();
  end_program();
}

TEST(ProgramEnd, PromptsOnTheBottomRowAloneAndEndsAfterOneKey) {
  auto driver = std::make_unique<headless_driver>(nullptr, full_screen_then_end);
  headless_runtime& runtime = driver->runtime();
  played_game session(std::move(driver));
  ASSERT_TRUE(session.wait_for_row(30, "Press any key to continue"));
  const screen_grid grid = session.seen();
  for (int row = 1; row <= 29; ++row)
    EXPECT_TRUE(row_reads(grid, row, "row " + std::to_string(row))) << grid.dump();
  EXPECT_EQ(grid.at(30, 1).fg, 14);
  EXPECT_EQ(grid.at(30, 1).bg, 1);
  EXPECT_EQ(grid.at(30, 80).bg, 1);
  // The prompt is presented even though the script had taken presentation manual.
  EXPECT_TRUE(poll_until([] { return hand_off.auto_present_state.load() == auto_present_automatic; },
                         screen_timeout_ms));

  EXPECT_FALSE(runtime.wait_for_exit(300));
  session.driver().answer(game_key::space);
  ASSERT_TRUE(runtime.wait_for_exit(screen_timeout_ms));
  EXPECT_EQ(runtime.exit_code(), 0);
}

// Closing the window ends the program wherever the game waits, with exit code 0.
TEST(ProgramEnd, ClosingTheWindowEndsTheProgramWhereverItWaits) {
  struct close_case {
    const char* where;
    void (*reach)(played_game&);
  };
  const close_case cases[] = {
      {"the intro", [](played_game& game) { ASSERT_TRUE(game.wait_for_row(7, "right?")); }},
      {"the command entry", [](played_game& game) { ASSERT_TRUE(game.leave_intro()); }},
      {"the help screen",
       [](played_game& game) {
         ASSERT_TRUE(game.leave_intro());
         ASSERT_TRUE(game.enter("h"));
         ASSERT_TRUE(game.wait_for_row(13, "PRESS ANY KEY..."));
       }},
      {"the end prompt",
       [](played_game& game) {
         ASSERT_TRUE(game.leave_intro());
         ASSERT_TRUE(game.enter("q"));
         ASSERT_TRUE(game.wait_for_row(30, "Press any key to continue"));
       }},
  };
  for (const close_case& c : cases) {
    auto driver = std::make_unique<headless_driver>();
    headless_runtime& runtime = driver->runtime();
    played_game game(std::move(driver));
    c.reach(game);
    ASSERT_FALSE(::testing::Test::HasFatalFailure()) << c.where;
    runtime.close_window();
    ASSERT_TRUE(runtime.wait_for_exit(screen_timeout_ms)) << c.where;
    EXPECT_EQ(runtime.exit_code(), 0) << c.where;
  }
}

}  // namespace
