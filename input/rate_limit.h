// The rate limiter's decision, apart from its clock and its sleeps.
#pragma once

// What limit_rate does at one measurement.
struct rate_decision {
  bool release = false;  // the pass may begin now; rate_mark becomes mark
  double mark = 0;       // rate_mark after the decision (unchanged while waiting)
  int sleep_ms = 0;      // when not released: sleep at most this long, then measure again
};

// The most a late pass may overrun its grid point and still keep the grid, in milliseconds.
constexpr double rate_catch_up_ms = 32;

// Given rate_mark (0: no pass yet), the clock now and the period between passes, all in
// milliseconds: release the pass (and where the grid goes on from) or how long to wait.
rate_decision decide_rate(double mark, double now, double period);

// Forgets the last pass: the next limit_rate returns at once. Called by timer_start.
void rate_limit_start();
