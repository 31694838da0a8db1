#include "input/clock.h"

#include <atomic>
#include <cmath>
#include <limits>

#include "base/checkpoint.h"
#include "base/flags.h"
#include "input/key_reads.h"
#include "input/rate_limit.h"
#include "platform/platform.h"

namespace {

constexpr int64_t origin_unset = std::numeric_limits<int64_t>::min();
constexpr uint32_t ms_per_day = 86'400'000;

struct timer_state {
  // platform::monotonic_ms at the start of the program. Written: timer_start (start-up),
  // or the first ms_clock call if that comes first (any thread, once, by compare-exchange).
  // Read: ms_clock on every thread.
  std::atomic<int64_t> origin{origin_unset};
  // Low 32 bits of ms_clock at the start of a calendar second, and the milliseconds from
  // local midnight to that second. Written: timer_start, before the program thread starts.
  // Read: timer_seconds (program thread).
  std::atomic<uint32_t> timer_base_ms{0};
  std::atomic<uint32_t> midnight_ms{0};
};

timer_state timer;

// Rounds to the nearest whole number, halves to the even one. Values of 2^52 and more are
// whole already, so this never leaves the range of a double.
double round_half_even(double value) {
  double whole = std::floor(value);
  const double fraction = value - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
  return whole;
}

// The calendar second that begins next, found by polling the calendar clock without
// sleeping, so that the moment of return falls on the start of a second. 0 when the
// calendar cannot be read. For a calendar that counts whole seconds only.
int64_t next_calendar_second() {
  int64_t first = 0;
  if (!platform::calendar_seconds(first)) return 0;
  int64_t now = first;
  while (now == first) {
    if (!platform::calendar_seconds(now)) return 0;
  }
  return now;
}

// The calendar second under way and ms_clock at its start. From one reading of a calendar
// that counts milliseconds: what a poll for the next second would give, less the wait, since
// that second's start lies as far before the reading as the reading is into its second.
// Without such a calendar, the poll itself.
struct second_start {
  int64_t calendar_second;
  int64_t clock_ms;
};

second_start start_of_a_calendar_second() {
  int64_t calendar = 0;
  if (platform::calendar_ms(calendar)) {
    const int64_t now = ms_clock();
    const int64_t into_second = (calendar % 1000 + 1000) % 1000;  // a calendar before 1970 too
    return {(calendar - into_second) / 1000, now - into_second};
  }
  const int64_t second = next_calendar_second();
  return {second, ms_clock()};
}

}  // namespace

int64_t ms_clock() {
  const int64_t now = platform::monotonic_ms();
  int64_t origin = timer.origin.load();
  if (origin == origin_unset && timer.origin.compare_exchange_strong(origin, now)) origin = now;
  return now - origin;
}

void timer_start() {
  timer.origin = platform::monotonic_ms();
  rate_limit_start();
  const second_start start = start_of_a_calendar_second();
  // Before the clock's origin for a calendar read within its second: the low 32 bits wrap, and
  // timer_seconds's unsigned difference from them still counts from that second's start.
  timer.timer_base_ms = static_cast<uint32_t>(start.clock_ms);
  int hour = 0, minute = 0, second = 0;
  if (platform::local_time_of_day(start.calendar_second, hour, minute, second))
    timer.midnight_ms = static_cast<uint32_t>((hour * 3600 + minute * 60 + second) * 1000);
  else
    timer.midnight_ms = 0;
}

double timer_seconds(double accuracy, int32_t given) {
  if (flags.pending_error.load() != 0) return 0;
  note_clock_read();
  // Unsigned 32-bit arithmetic: after about 49.7 days the sum wraps, as the time of day did.
  const uint32_t ms =
      (static_cast<uint32_t>(ms_clock()) - timer.timer_base_ms.load() + timer.midnight_ms.load()) %
      ms_per_day;
  double seconds = ms / 1000.0;
  double factor = 18.2;  // the PC timer's ticks per second
  if (given != 0) {
    // Written as "not above" so that an accuracy that is not a number is refused too.
    if (!(accuracy > 0)) {
      raise_error(error_illegal_function_call);
      return 0;
    }
    factor = 1 / accuracy;
  }
  const double scaled = seconds * factor;
  const double rounded = round_half_even(scaled) / factor;
  // An accuracy so fine that its factor overflows gives the time unrounded.
  if (std::isfinite(rounded)) seconds = rounded;
  if (given == 0) seconds = static_cast<float>(seconds);
  return seconds;
}
