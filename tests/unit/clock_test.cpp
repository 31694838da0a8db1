#include "input/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "base/checkpoint.h"
#include "base/flags.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fresh_state.h"

namespace {

class Clock : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_state(); }
};

// Starts the timer on the virtual clock at hour:minute:second local time, to the millisecond;
// returns ms_clock at that moment.
int64_t start_timer_at(int hour, int minute, int second) {
  fake::use_virtual_clock(0);
  fake::set_calendar_epoch(hour * 3600 + minute * 60 + second);
  timer_start();
  return ms_clock();
}

struct calendar_kind {
  const char* name;
  bool counts_ms;
};
constexpr calendar_kind calendars[] = {{"calendar in milliseconds", true}, {"calendar in seconds", false}};

}  // namespace

TEST_F(Clock, MsClockCountsFromTheTimerStart) {
  for (const calendar_kind& calendar : calendars) {
    reset_all_state();
    fake::calendar_counts_ms(calendar.counts_ms);
    fake::use_virtual_clock(123'456);
    timer_start();
    const int64_t after_start = ms_clock();
    if (calendar.counts_ms) {
      // One reading of the calendar: no wait.
      EXPECT_EQ(after_start, 0) << calendar.name;
      EXPECT_EQ(platform::monotonic_ms(), 123'456) << calendar.name;
    } else {
      // The wait for the next calendar second.
      EXPECT_GT(after_start, 0) << calendar.name;
      EXPECT_LE(after_start, 1000) << calendar.name;
    }
    fake::advance_ms(2500);
    EXPECT_EQ(ms_clock(), after_start + 2500) << calendar.name;
  }
}

// The timer reads the calendar's time of day to the millisecond, whether it was tied to the
// calendar from one reading in milliseconds or by waiting for the next whole second.
TEST_F(Clock, TimerSecondsReadsTheSameWithOrWithoutACalendarFinerThanASecond) {
  struct Case {
    const char* name;
    int64_t epoch;     // calendar seconds at monotonic 0 (local time is UTC in the fake)
    int64_t start_ms;  // monotonic time of the timer start
  };
  constexpr int64_t day = 86'400;
  const Case cases[] = {
      {"at a second", 19'000 * day + 49'510, 0},
      {"mid-second", 19'000 * day + 49'510, 400},
      {"just before a second", 19'000 * day + 49'510, 999},
      {"in the last second of a day", 19'000 * day - 1, 500},
      {"a second before the epoch", -1, 250},
  };
  // Monotonic times of the readings after the start, beyond any wait for a second's start
  // (the fake's calendar in seconds moves the clock on by 1 ms a reading).
  const int64_t later_ms[] = {1001, 1002, 1499, 2750, 60'000, 86'400'000 - 1, 86'400'000 + 1234};
  for (const Case& c : cases) {
    std::vector<double> readings[2];
    for (int kind = 0; kind < 2; ++kind) {
      reset_all_state();
      fake::calendar_counts_ms(calendars[kind].counts_ms);
      fake::use_virtual_clock(c.start_ms);
      fake::set_calendar_epoch(c.epoch);
      timer_start();
      for (const int64_t later : later_ms) {
        ASSERT_GE(c.start_ms + later, platform::monotonic_ms()) << c.name;
        fake::advance_ms(c.start_ms + later - platform::monotonic_ms());
        readings[kind].push_back(timer_seconds(0.001, 1));
        const int64_t calendar_ms = c.epoch * 1000 + c.start_ms + later;
        const int64_t of_day_ms = (calendar_ms % (day * 1000) + day * 1000) % (day * 1000);
        EXPECT_DOUBLE_EQ(readings[kind].back(), static_cast<double>(of_day_ms) / 1000)
            << c.name << ", " << calendars[kind].name << ", " << later << " ms after the start";
      }
    }
    EXPECT_EQ(readings[0], readings[1]) << c.name;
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
