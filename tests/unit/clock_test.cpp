#include "input/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/checkpoint.h"
#include "base/flags.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fresh_state.h"

namespace {

class Clock : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_state(); }
};

// Starts the timer on the virtual clock so that the calendar second that begins during
// timer_start is hour:minute:second local time; returns ms_clock at that moment.
// start_ms is where the virtual clock stands within its second when timer_start begins.
int64_t start_timer_at(int hour, int minute, int second, int64_t start_ms = 0) {
  fake::use_virtual_clock(start_ms);
  // The fake's calendar is epoch + monotonic / 1000 and each read moves the clock on by
  // 1 ms first, so the second that begins after the first read is
  // epoch + (start_ms + 1) / 1000 + 1.
  fake::set_calendar_epoch(hour * 3600 + minute * 60 + second - 1 - (start_ms + 1) / 1000);
  timer_start();
  return ms_clock();
}

}  // namespace

TEST_F(Clock, MsClockCountsFromTheTimerStart) {
  fake::use_virtual_clock(123'456);
  timer_start();
  const int64_t after_start = ms_clock();
  EXPECT_GE(after_start, 0);
  EXPECT_LE(after_start, 1000);  // the wait for the next calendar second
  fake::advance_ms(2500);
  EXPECT_EQ(ms_clock(), after_start + 2500);
}

TEST_F(Clock, TimerStartAlignsWithTheStartOfACalendarSecond) {
  struct Case {
    const char* name;
    int64_t start_ms;  // virtual clock within its second when the timer starts
  };
  const Case cases[] = {{"at a second", 0}, {"mid-second", 400}, {"just before a second", 999}};
  for (const Case& c : cases) {
    start_timer_at(13, 45, 10, c.start_ms);
    EXPECT_DOUBLE_EQ(timer_seconds(0.001, 1), 49510.0) << c.name;
  }
}

TEST_F(Clock, TimerSecondsRoundsToTheAccuracy) {
  struct Case {
    const char* name;
    int hour, minute, second;
    int64_t later_ms;  // after the timer start
    double accuracy;
    int32_t given;
    double expected;
  };
  const Case cases[] = {
      {"game's accuracy", 13, 45, 10, 250, 0.001, 1, 49510.25},
      {"whole seconds", 13, 45, 10, 499, 1, 1, 49510},
      {"whole seconds, rounded up", 13, 45, 10, 501, 1, 1, 49511},
      {"tenths", 0, 0, 0, 1234, 0.1, 1, 1.2},
      {"halves to even: 0.5 periods to 0", 0, 0, 1, 0, 2, 1, 0},
      {"halves to even: 1.5 periods to 2", 0, 0, 3, 0, 2, 1, 4},
      {"halves to even: 2.5 periods to 2", 0, 0, 5, 0, 2, 1, 4},
      {"halves to even: 3.5 periods to 4", 0, 0, 7, 0, 2, 1, 8},
      {"without accuracy: 18.2 ticks a second", 0, 0, 1, 0, 0, 0, static_cast<float>(18 / 18.2)},
      {"without accuracy the argument is ignored", 0, 0, 1, 0, -1, 0, static_cast<float>(18 / 18.2)},
      {"without accuracy at noon", 12, 0, 0, 0, 0, 0, static_cast<float>(786240 / 18.2)},
      {"last millisecond of the day", 23, 59, 59, 999, 0.001, 1, 86399.999},
      {"midnight falls back to 0", 23, 59, 59, 1000, 0.001, 1, 0},
      {"and rises again", 23, 59, 59, 1500, 0.001, 1, 0.5},
      {"accuracy too fine to scale", 0, 0, 3, 0, std::numeric_limits<double>::denorm_min(), 1, 3},
  };
  for (const Case& c : cases) {
    start_timer_at(c.hour, c.minute, c.second);
    fake::advance_ms(c.later_ms);
    EXPECT_DOUBLE_EQ(timer_seconds(c.accuracy, c.given), c.expected) << c.name;
    EXPECT_EQ(flags.pending_error.load(), 0) << c.name;
  }
}

TEST_F(Clock, TimerSecondsRefusesAnAccuracyOfZeroOrLess) {
  struct Case {
    const char* name;
    double accuracy;
  };
  const Case cases[] = {{"zero", 0}, {"negative", -0.001}, {"not a number", std::nan("")}};
  for (const Case& c : cases) {
    reset_runtime_flags();
    start_timer_at(10, 0, 0);
    EXPECT_EQ(timer_seconds(c.accuracy, 1), 0) << c.name;
    EXPECT_EQ(flags.pending_error.load(), error_illegal_function_call) << c.name;
  }
}

TEST_F(Clock, TimerSecondsGivesZeroWithAnErrorPending) {
  start_timer_at(10, 0, 0);
  raise_error(7);
  EXPECT_EQ(timer_seconds(0.001, 1), 0);
  EXPECT_EQ(timer_seconds(0, 1), 0);
  EXPECT_EQ(flags.pending_error.load(), 7);
}

TEST_F(Clock, TimeOfDayJumpsWhenTheMillisecondSumWraps) {
  start_timer_at(0, 0, 0);
  // 2^32 ms after the start the 32-bit sum is back where it began.
  fake::advance_ms(int64_t{1} << 32);
  EXPECT_DOUBLE_EQ(timer_seconds(0.001, 1), 0);
}
