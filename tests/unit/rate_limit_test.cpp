#include "input/rate_limit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "base/checkpoint.h"
#include "base/flags.h"
#include "input/clock.h"
#include "input/key_reads.h"
#include "input/keyboard.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fresh_state.h"
#include "tests/support/headless_runtime.h"
#include "tests/support/poll_until.h"

namespace {

class RateLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    fake::use_virtual_clock(0);
    timer_start();
    // A pass let through at ms_clock 0 would leave rate_mark at 0, "no pass yet"; the game's
    // first pass comes long after the start.
    fake::advance_ms(1000);
  }
};

constexpr double period_30 = 1000.0 / 30;

}  // namespace

TEST(RateDecision, ReleasesOnTheGridOrSaysHowLongToWait) {
  struct Case {
    const char* name;
    double mark, now, period;
    rate_decision expected;
  };
  const Case cases[] = {
      {"first pass", 0, 500, period_30, {true, 500, 0}},
      {"clock went back", 800, 500, period_30, {true, 500, 0}},
      {"exactly one period", 1000, 1025, 25, {true, 1025, 0}},
      {"early by 33.3: one sleep to the grid point's millisecond", 1000, 1000, period_30, {false, 1000, 34}},
      {"early by 10.3: sleep 11", 1000, 1023, period_30, {false, 1000, 11}},
      {"early by exactly 5: sleep 5", 1000, 1020, 25, {false, 1000, 5}},
      {"early by 0.3: sleep at least 1", 1000, 1033, period_30, {false, 1000, 1}},
      {"early by 999: sleep at most the idle wait", 1000, 1001, 1000, {false, 1000, idle_wait_ms}},
      {"late by 0.7: keeps the grid", 1000, 1034, period_30, {true, 1000 + period_30, 0}},
      {"late by 20: keeps the grid", 1000, 1053, period_30, {true, 1000 + period_30, 0}},
      {"late by exactly 32: keeps the grid", 1000, 1057, 25, {true, 1025, 0}},
      {"late by 33: restarts the grid", 1000, 1058, 25, {true, 1058, 0}},
      {"late by 100: restarts the grid", 1000, 1133, period_30, {true, 1133, 0}},
  };
  for (const Case& c : cases) {
    const rate_decision d = decide_rate(c.mark, c.now, c.period);
    EXPECT_EQ(d.release, c.expected.release) << c.name;
    EXPECT_DOUBLE_EQ(d.mark, c.expected.mark) << c.name;
    EXPECT_EQ(d.sleep_ms, c.expected.sleep_ms) << c.name;
  }
}

TEST_F(RateLimit, FirstCallReturnsAtOnceThenPassesFollowTheGrid) {
  const int64_t start = ms_clock();
  limit_rate(30);
  EXPECT_EQ(ms_clock(), start);
  for (int pass = 1; pass <= 30; ++pass) limit_rate(30);
  // Thirty quick passes after the first take one second on the 33.3 ms grid.
  const int64_t elapsed = ms_clock() - start;
  EXPECT_GE(elapsed, 1000);
  EXPECT_LE(elapsed, 1002);
}

TEST_F(RateLimit, ALateCallKeepsOrRestartsTheGrid) {
  struct Case {
    const char* name;
    int64_t late_ms;         // how far after its grid point the late call comes
    double next_release_ms;  // when the following quick pass is released, after the late call
  };
  const Case cases[] = {
      {"20 ms late keeps the grid", 20, period_30 - 20},
      {"100 ms late restarts the grid", 100, period_30},
  };
  for (const Case& c : cases) {
    timer_start();
    fake::advance_ms(1000);
    limit_rate(30);
    const int64_t grid = ms_clock();
    fake::advance_ms(static_cast<int64_t>(std::ceil(period_30)) + c.late_ms);
    const int64_t late_call = ms_clock();
    limit_rate(30);
    EXPECT_EQ(ms_clock(), late_call) << c.name;  // a late pass goes at once
    limit_rate(30);
    const double waited = static_cast<double>(ms_clock() - late_call);
    EXPECT_GE(waited, std::floor(c.next_release_ms)) << c.name;
    EXPECT_LE(waited, std::ceil(c.next_release_ms) + 1) << c.name;
    (void)grid;
  }
}

TEST_F(RateLimit, BadRatesRaiseErrorFiveWithoutWaiting) {
  struct Case {
    const char* name;
    double rate;
  };
  const Case cases[] = {
      {"zero", 0}, {"negative", -30}, {"one pass in 100 s", 0.01}, {"not a number", std::nan("")}};
  for (const Case& c : cases) {
    reset_runtime_flags();
    limit_rate(30);
    const int64_t before = ms_clock();
    limit_rate(c.rate);
    EXPECT_EQ(flags.pending_error.load(), error_illegal_function_call) << c.name;
    EXPECT_EQ(ms_clock(), before) << c.name;
  }
}

TEST_F(RateLimit, OnePassAMinuteIsStillAccepted) {
  limit_rate(1.0 / 60);
  limit_rate(1.0 / 60);
  EXPECT_EQ(flags.pending_error.load(), 0);
  EXPECT_GE(ms_clock(), 60'000);
}

TEST_F(RateLimit, ReturnsAtOnceWithAnErrorPending) {
  limit_rate(30);
  raise_error(9);
  const int64_t before = ms_clock();
  limit_rate(30);
  limit_rate(0);
  EXPECT_EQ(ms_clock(), before);
  EXPECT_EQ(flags.pending_error.load(), 9);
}

// The script of the test below: one pass, then a wait of a minute for the next, which with
// sleeps that end only on a wake never ends by itself.
std::atomic<int> passes_begun{0};

void two_passes_a_minute_apart() {
  passes_begun = 0;
  // Not at ms_clock 0, whose pass would leave rate_mark at "no pass yet".
  fake::advance_ms(1000);
  limit_rate(1.0 / 60);
  passes_begun = 1;
  limit_rate(1.0 / 60);
  passes_begun = 2;
}

constexpr int32_t close_request = -1;
constexpr int32_t error_nine = -2;

// What a checkpoint serves, raised while limit_rate waits for its next pass, wakes the wait and
// is served at once; then the wait goes on for its pass. Its sleeps end only on a wake, so a
// cause that does not wake it leaves the test waiting for a sleep that never comes.
TEST_F(RateLimit, APauseAnErrorOrTheCloseRaisedWhileItWaitsIsServedAtOnce) {
  struct Case {
    const char* name;
    std::vector<int32_t> steps;  // keys pressed and released, error_nine, or close_request
    size_t boxes;                // error reports shown before the close
  };
  const Case cases[] = {
      {"the close request ends the wait", {close_request}, 0},
      {"a pause holds the wait; its ending key leaves it waiting", {key_pause, 'a', close_request}, 0},
      {"an error is reported, answered, and the wait goes on", {error_nine, close_request}, 1},
      {"the close request ends a pause begun in the wait", {key_pause, close_request}, 0},
  };
  for (const Case& c : cases) {
    uint64_t begun = fake::sleeps_until_woken_begun();
    headless_runtime runtime(two_passes_a_minute_apart, fake::wake_only_sleeps);
    for (const int32_t step : c.steps) {
      // The program thread in its wait and the timer-event thread, each in a sleep begun since
      // the last step: the step before it has been served.
      ASSERT_TRUE(poll_until(
          [begun] {
            return fake::sleeping_until_woken() == 2 && fake::sleeps_until_woken_begun() >= begun + 2;
          },
          10000))
          << c.name << ": the wait was not woken, or never went to sleep";
      EXPECT_EQ(flags.checkpoint_pending.load(), 0) << c.name;
      EXPECT_EQ(passes_begun.load(), 1) << c.name;
      begun = fake::sleeps_until_woken_begun();
      if (step == close_request) {
        runtime.close_window();
      } else if (step == error_nine) {
        raise_error(9);
      } else {
        press_key(step);
        release_key(step);
      }
    }
    ASSERT_TRUE(runtime.wait_for_exit(10000)) << c.name << ": the close request was not served";
    EXPECT_EQ(runtime.exit_code(), 0) << c.name;
    EXPECT_EQ(passes_begun.load(), 1) << c.name;
    const auto boxes = fake::shown_boxes();
    ASSERT_EQ(boxes.size(), c.boxes) << c.name;
    for (const auto& box : boxes) EXPECT_EQ(box.caption, "Unhandled Error #9") << c.name;
  }
}

// The script of the test below: a pass that finds no key, a minute's wait for the next pass,
// then what the command entry does when its time runs out: it leaves the loop without a key
// and draws on (here: holds until the test lets it end).
std::atomic<bool> left_the_loop{false}, script_may_end{false};

void a_pass_without_a_key_then_out() {
  fake::advance_ms(1000);  // not at ms_clock 0, where a pass would leave rate_mark at "no pass yet"
  limit_rate(1.0 / 60);
  key_hit();
  limit_rate(1.0 / 60);
  left_the_loop = true;
  while (!script_may_end.load()) std::this_thread::yield();
}

// A paced loop waits for a key while it sleeps until its next pass, after a pass that found
// none; once that pass is due it waits no more, so a loop left without a key (the time-out,
// drawing its text) is not taken for a screen the game waits on.
TEST_F(RateLimit, APacedLoopWaitsForAKeyOnlyUntilItsNextPassIsDue) {
  left_the_loop = false;
  script_may_end = false;
  headless_runtime runtime(a_pass_without_a_key_then_out, fake::wake_only_sleeps);
  ASSERT_TRUE(poll_until([] { return program_waits_in_paced_loop(); }, 10000))
      << "a pass that found no key, then the sleep until the next: no wait";
  fake::advance_ms(60'000);
  platform::wake_sleepers();
  ASSERT_TRUE(poll_until([] { return left_the_loop.load(); }, 10000));
  EXPECT_FALSE(program_waits_for_key()) << "the loop left without a key still counts as a wait";
  script_may_end = true;
  ASSERT_TRUE(runtime.wait_for_exit(10000));
}
