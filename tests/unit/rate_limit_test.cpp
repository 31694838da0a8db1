#include "input/rate_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/checkpoint.h"
#include "base/flags.h"
#include "input/clock.h"
#include "tests/fakes/fake_platform.h"
#include "tests/support/fresh_state.h"

namespace {

class RateLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    fake::use_virtual_clock(0);
    timer_start();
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
      {"first pass", 0, 500, period_30, {true, 500, 0, false}},
      {"clock went back", 800, 500, period_30, {true, 500, 0, false}},
      {"exactly one period", 1000, 1025, 25, {true, 1025, 0, false}},
      {"early by 33.3: a full slice, then a checkpoint", 1000, 1000, period_30, {false, 1000, 9, true}},
      {"early by 10.3: a full slice, then a checkpoint", 1000, 1023, period_30, {false, 1000, 9, true}},
      {"early by 9.3: sleep 9 without a checkpoint", 1000, 1024, period_30, {false, 1000, 9, false}},
      {"early by 5.3: sleep 5", 1000, 1028, period_30, {false, 1000, 5, false}},
      {"early by 0.3: sleep at least 1", 1000, 1033, period_30, {false, 1000, 1, false}},
      {"late by 0.7: keeps the grid", 1000, 1034, period_30, {true, 1000 + period_30, 0, false}},
      {"late by 20: keeps the grid", 1000, 1053, period_30, {true, 1000 + period_30, 0, false}},
      {"late by exactly 32: keeps the grid", 1000, 1057, 25, {true, 1025, 0, false}},
      {"late by 33: restarts the grid", 1000, 1058, 25, {true, 1058, 0, false}},
      {"late by 100: restarts the grid", 1000, 1133, period_30, {true, 1133, 0, false}},
  };
  for (const Case& c : cases) {
    const rate_decision d = decide_rate(c.mark, c.now, c.period);
    EXPECT_EQ(d.release, c.expected.release) << c.name;
    EXPECT_DOUBLE_EQ(d.mark, c.expected.mark) << c.name;
    EXPECT_EQ(d.sleep_ms, c.expected.sleep_ms) << c.name;
    EXPECT_EQ(d.checkpoint, c.expected.checkpoint) << c.name;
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

TEST_F(RateLimit, ServesCheckpointsWhileItWaits) {
  limit_rate(1);
  std::vector<uint32_t> trace;
  checkpoint_trace = &trace;
  limit_rate(1);
  checkpoint_trace = nullptr;
  EXPECT_GE(trace.size(), 100u);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), 0u), static_cast<long>(trace.size()));
}
