// The clock across local midnight: the local time of day falls back to 0, and the countdown
// must go on regardless. Headless only: the fake platform's calendar starts just before a
// midnight.
#include <gtest/gtest.h>

#include "tests/game_suite/played_game.h"
#include "tests/headless/headless_driver.h"
#include "tests/support/fake_platform.h"

namespace {

TEST(TimeOutAcrossMidnight, TheClockCountsDownAndTimesOutOnTime) {
  // The timer starts ten seconds before a local midnight: the fake's clock starts 999 ms into
  // the calendar's second (and its local time is UTC).
  played_game game(
      std::make_unique<headless_driver>([] { fake::set_calendar_epoch(19'676LL * 86'400 - 11); }));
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
  game.expect_ending({{1, "Before you know it, the sun arises and erases the cold"},
                      {2, "dead hands of the night. But alas, you are never seen"},
                      {3, "again. A snack for what lurks in the darkness."},
                      {4, ""}},
                     7, "time-out after midnight");
}

}  // namespace
