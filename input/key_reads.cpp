#include "input/key_reads.h"

#include <optional>

#include "base/checkpoint.h"
#include "base/flags.h"
#include "input/clock.h"
#include "input/key_queues.h"
#include "platform/platform.h"

namespace {

// The longest sleep of a wait between two checkpoints, in milliseconds.
constexpr int wait_slice_ms = 9;

// The script waits for a key (the intro, the inventory and the replies) in loops of read_key
// alone; a yield per read would keep a processor busy for as long as the player reads the
// screen. So once a few reads in a row have found key_buffer empty, with no code taken from
// key_hit_queue between them, each further empty read sleeps until a key press (or anything
// else that wakes the program thread's waits: a pause, the shutdown) wakes it, at most
// idle_wait_ms, or still_wait_ms in a loop of reads alone on a still page. A loop that also
// takes codes (the command entry empties both queues that way, one code and two reads per
// pass) is draining and never sleeps: a sleep per code would stall it for seconds behind a
// full key_hit_queue.
constexpr int empty_reads_before_nap = 8;

// THREADING: program thread only (read_key, key_hit, and keyboard_start before it runs).
// Empty reads since the last pair read or code taken.
int empty_reads_in_a_row = 0;

// Whether the script did anything since the last nap of read_key besides reading keys: took a
// code from key_hit_queue, read the clock or wrote a page (page_writes then moved on from
// writes_at_nap). A loop that only reads keys on a still page naps still_wait_ms; any other
// loop naps idle_wait_ms, so that what it does between reads (a clock it watches, something it
// draws) goes on at its pace. Program thread only.
bool other_work_since_nap = true;
uint32_t writes_at_nap = 0;

// A paced loop (limit_rate, the command entry's) waits for a key when a pass has found
// key_hit_queue empty and the loop sleeps until its next pass: the pass has drawn and
// presented what it shows meanwhile. The wait lasts until that pass is due. A loop that empties
// the queues first (the entry's start) finds it empty before it has drawn anything, so only a
// key_hit within a pass counts. Program thread only.
// Whether a pass has begun since key_hit last took a code.
bool in_paced_pass = false;
// key_presses before the key_hit of this pass found the queue empty; nothing when none did.
std::optional<uint32_t> empty_in_pass;

// The game waits for a key: presses is key_presses from before the look that found none;
// paced: in a paced loop.
void waiting_from(uint32_t presses, bool paced) {
  flags.writes_when_waiting = flags.page_writes.load();
  flags.waiting_paced = paced ? 1 : 0;
  flags.presses_when_waiting = presses;
}

// read_key's nap, until a wake ends it.
void nap_for_a_key(uint32_t mark) {
  const uint32_t writes = flags.page_writes.load();
  const bool only_reads = !other_work_since_nap && writes == writes_at_nap;
  other_work_since_nap = false;
  writes_at_nap = writes;
  platform::sleep_until_woken(mark, only_reads ? still_wait_ms : idle_wait_ms);
}

}  // namespace

void key_reads_start() {
  empty_reads_in_a_row = 0;
  other_work_since_nap = true;
  in_paced_pass = false;
  empty_in_pass.reset();
}

void note_paced_pass() {
  if (empty_in_pass) waiting_from(*empty_in_pass, true);
  empty_in_pass.reset();
  in_paced_pass = true;
}

void note_paced_pass_released() {
  // A count that key_presses has passed, and reaches again only after 2^32 presses.
  if (flags.waiting_paced.load() != 0) flags.presses_when_waiting = flags.key_presses.load() - 1;
}

void note_wait_for_key() {
  waiting_from(flags.key_presses.load(), false);
}

bool program_waits_for_key() {
  return flags.presses_when_waiting.load() == flags.key_presses.load();
}

bool program_waits_in_paced_loop() {
  const bool waits = program_waits_for_key();
  return waits && flags.waiting_paced.load() != 0;
}

void note_clock_read() {
  other_work_since_nap = true;
}

std::string read_key() {
  if (flags.pending_error.load() != 0) return {};
  // Yield on every call, so that a loop polling for a key does not starve the key handlers.
  platform::sleep_ms(0);
  // Taken before the look, so that a key pressed between the look and the sleep ends it.
  const uint32_t mark = platform::wake_mark();
  const uint32_t presses = flags.key_presses.load();
  key_pair pair;
  if (!take_key_pair(pair)) {
    // A pause or the shutdown raised before the mark was taken would not wake the nap, so
    // there is none then: the script's next event check serves it.
    if (++empty_reads_in_a_row > empty_reads_before_nap && !checkpoint_has_work()) {
      waiting_from(presses, false);
      nap_for_a_key(mark);
    }
    return {};
  }
  empty_reads_in_a_row = 0;
  // An extended key (character 0 with a scan code) gives two bytes; anything else one.
  if (pair.character == 0 && pair.scan != 0) return std::string{'\0', static_cast<char>(pair.scan)};
  return std::string(1, static_cast<char>(pair.character));
}

int32_t key_hit() {
  other_work_since_nap = true;
  const uint32_t presses = flags.key_presses.load();
  int32_t code = 0;
  if (!take_key_hit(code)) {
    if (in_paced_pass) empty_in_pass = presses;
    return 0;
  }
  in_paced_pass = false;
  empty_in_pass.reset();
  empty_reads_in_a_row = 0;
  return code;
}

void wait_key(int32_t seconds, int32_t given) {
  if (flags.pending_error.load() != 0) return;
  flags.sleep_wake = 0;
  // Read after the clear: a press before it is one this wait does not see.
  note_wait_for_key();
  // Without a duration, or with one of 0 or less, the wait has no time limit.
  const double duration_ms = given != 0 ? seconds * 1000.0 : 0.0;
  const int64_t start = given != 0 ? ms_clock() : 0;
  for (;;) {
    const uint32_t mark = platform::wake_mark();
    statement_checkpoint(0);
    if (flags.sleep_wake.load() != 0) return;
    if (flags.program_exiting.load() != 0) return;
    if (duration_ms <= 0) {
      // Nothing is timed: a key press, a pause or the shutdown wakes the sleep, so each is
      // served at once rather than at the end of a 9 ms slice.
      platform::sleep_until_woken(mark, still_wait_ms);
      continue;
    }
    const int64_t now = ms_clock();
    if (start > now) return;
    const int64_t elapsed = now - start;
    if (static_cast<double>(elapsed) >= duration_ms) return;
    int64_t remaining = static_cast<int64_t>(duration_ms - static_cast<double>(elapsed));
    if (remaining == 0) remaining = 1;
    if (remaining > wait_slice_ms) {
      platform::sleep_ms(wait_slice_ms);
      continue;
    }
    platform::sleep_ms(static_cast<int>(remaining));
    return;
  }
}
