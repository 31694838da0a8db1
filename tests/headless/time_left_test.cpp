// The time left before the deadline, from timer readings that fall back to 0 at midnight.
#include <gtest/gtest.h>

#include <cmath>

#include "game/script.h"

namespace {

TEST(TimeLeft, CountsOnAcrossMidnightAndNeverJumpsByADay) {
  struct time_case {
    const char* name;
    double started;  // the reading the deadline was taken from
    double now;
    // Goes negative once the deadline has passed, by the number of seconds it is late.
    double left;
  };
  // A start at 86'390 puts the deadline at 86'990, past the 86'400 seconds of a day. At reading 30
  // the plain difference is 86'960; taking off one day gives the 560 expected.
  const time_case cases[] = {
      {"at the start", 100, 100, 600},
      {"a millisecond later", 100, 100.001, 599.999},
      {"at the deadline", 100, 700, 0},
      {"after the deadline", 100, 705.5, -5.5},
      {"started at midnight", 0, 0, 600},
      {"before midnight", 86'390, 86'399.999, 590.001},
      {"at midnight", 86'390, 0, 590},
      {"after midnight", 86'390, 30, 560},
      {"deadline after midnight", 86'390, 590, 0},
      {"late after midnight", 86'390, 3'600, -3'010},
      {"last millisecond of the day", 86'399.999, 0.001, 599.998},
  };
  for (const time_case& c : cases) {
    // The deadline is not wrapped at midnight, so it can exceed any reading of the timer.
    const double deadline = static_cast<double>(static_cast<long double>(c.started) + 600.0f);
    EXPECT_NEAR(static_cast<double>(seconds_until_deadline(deadline, 600, c.now)), c.left, 1e-6) << c.name;
  }
}

TEST(TimeLeft, TheCountdownNeverShowsANegativeClock) {
  struct countdown_case {
    const char* name;
    long double left;
    float minutes, seconds;
  };
  // Whole minutes are split off first: 599.999 is 9 minutes (540 seconds) and 59.999. Times
  // already past must give zero for both parts.
  const countdown_case cases[] = {
      {"ten minutes", 600, 10, 0},           {"a millisecond gone", 599.999L, 9, 59.999f},
      {"under a minute", 3.125L, 0, 3.125f}, {"at the deadline", 0, 0, 0},
      {"minus zero", -0.0L, 0, 0},           {"noticed late after help", -3.12L, 0, 0},
      {"long past", -125.5L, 0, 0},
  };
  for (const countdown_case& c : cases) {
    const countdown shown = countdown_of(c.left);
    EXPECT_EQ(shown.minutes, c.minutes) << c.name;
    EXPECT_NEAR(shown.seconds, c.seconds, 1e-4) << c.name;
    // Minus zero compares equal to zero, so the checks above would pass it; only the sign bit
    // tells them apart.
    EXPECT_FALSE(std::signbit(shown.minutes) || std::signbit(shown.seconds)) << c.name << ": a minus sign";
  }
}

}  // namespace
