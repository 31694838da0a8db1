#include "input/rate_limit.h"

#include <algorithm>
#include <cmath>

#include "base/checkpoint.h"
#include "base/flags.h"
#include "input/clock.h"
#include "input/key_reads.h"
#include "platform/platform.h"

namespace {

// The longest period limit_rate accepts: one pass a minute.
constexpr double longest_period_ms = 60000;

// When limit_rate last let a pass through, in ms_clock milliseconds, held as a schedule
// that advances by whole periods; 0 means no pass yet. Written and read by the program
// thread only (limit_rate), and by timer_start before that thread exists.
double rate_mark = 0;

}  // namespace

rate_decision decide_rate(double mark, double now, double period) {
  if (mark == 0 || mark > now) return {true, now, 0};
  const double elapsed = now - mark;
  if (elapsed == period) return {true, mark + period, 0};
  if (elapsed < period) {
    // The clock counts whole milliseconds, so the pass is due at the first whole millisecond
    // at or after its grid point: one sleep reaches it. A longer wait (a slow rate) is cut into
    // sleeps of idle_wait_ms, as every woken wait is.
    const double wait = std::ceil(period - elapsed);
    return {false, mark, static_cast<int>(std::min(wait, static_cast<double>(idle_wait_ms)))};
  }
  // Late: a small overrun keeps the grid so the next pass may follow sooner; a long stall
  // restarts it, so it causes no burst of catch-up passes.
  if (elapsed <= period + rate_catch_up_ms) return {true, mark + period, 0};
  return {true, now, 0};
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
  note_paced_pass();
  // One sleep until the pass is due. What a checkpoint serves while the loop waits (a pause,
  // the shutdown, an error) wakes the sleep, so it is served at once; then the clock is read
  // again, so the grid does not move for a wake.
  for (;;) {
    const uint32_t mark = platform::wake_mark();
    if (checkpoint_has_work()) statement_checkpoint(0);
    const rate_decision decision = decide_rate(rate_mark, static_cast<double>(ms_clock()), period);
    if (decision.release) {
      rate_mark = decision.mark;
      note_paced_pass_released();
      return;
    }
    platform::sleep_until_woken(mark, decision.sleep_ms);
  }
}
