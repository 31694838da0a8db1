#include "input/rate_limit.h"

#include "base/checkpoint.h"
#include "base/flags.h"
#include "input/clock.h"
#include "platform/platform.h"

namespace {

// The longest period limit_rate accepts: one pass a minute.
constexpr double longest_period_ms = 60000;
constexpr int rate_slice_ms = 9;

// When limit_rate last let a pass through, in ms_clock milliseconds, held as a schedule
// that advances by whole periods; 0 means no pass yet. Written and read by the program
// thread only (limit_rate), and by timer_start before that thread exists.
double rate_mark = 0;

}  // namespace

rate_decision decide_rate(double mark, double now, double period) {
  if (mark == 0 || mark > now) return {true, now, 0, false};
  const double elapsed = now - mark;
  if (elapsed == period) return {true, mark + period, 0, false};
  if (elapsed < period) {
    int wait = static_cast<int>(period - elapsed);
    if (wait == 0) wait = 1;
    if (wait <= rate_slice_ms) return {false, mark, wait, false};
    return {false, mark, rate_slice_ms, true};
  }
  // Late: a small overrun keeps the grid so the next pass may follow sooner; a long stall
  // restarts it, so it causes no burst of catch-up passes.
  if (elapsed <= period + rate_catch_up_ms) return {true, mark + period, 0, false};
  return {true, now, 0, false};
}

void rate_limit_start() {
  rate_mark = 0;
}

void limit_rate(double rate) {
  if (flags.pending_error.load() != 0) return;
  // Written as "not above" so that a rate that is not a number is refused too.
  if (!(rate > 0)) {
    raise_error(error_illegal_function_call);
    return;
  }
  const double period = 1000 / rate;
  if (period > longest_period_ms) {
    raise_error(error_illegal_function_call);
    return;
  }
  for (;;) {
    const rate_decision decision = decide_rate(rate_mark, static_cast<double>(ms_clock()), period);
    if (decision.release) {
      rate_mark = decision.mark;
      return;
    }
    platform::sleep_ms(decision.sleep_ms);
    if (decision.checkpoint) statement_checkpoint(0);
  }
}
