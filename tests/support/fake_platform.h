// Controls of the fake platform and the fake front end (message boxes, the keyboard's state)
// that unit and headless tests link in place of the real ones.
// The fake ends "the process" by throwing: exit_process throws process_exit, and once it has
// run, every sleep on any thread throws thread_ended, so each runtime thread unwinds at its
// next wait, as the real process exit would end it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "runtime/front_end.h"

namespace fake {

struct process_exit {
  int code;
};
struct thread_ended {};

// Back to the start: real time, no boxes shown, answer Yes, keyboard state all off.
void reset();

// Clocks. By default monotonic_ms is real time. use_virtual_clock freezes it at start_ms;
// from then on only sleeps (each adds its length) and advance_ms move it, and every read of
// the calendar in seconds takes 1 ms so that a busy poll of it ends. In either mode advance_ms
// moves the clock forward, and the calendar is calendar_epoch + monotonic_ms / 1000 seconds
// (calendar_epoch * 1000 + monotonic_ms milliseconds).
void use_virtual_clock(int64_t start_ms);
void advance_ms(int64_t ms);
// Calendar seconds at monotonic_ms 0; the local time of day is read from it as UTC.
void set_calendar_epoch(int64_t seconds);
// Whether the calendar counts milliseconds (calendar_ms), as every real platform's does, or
// whole seconds only (calendar_ms fails and timer_start polls calendar_seconds). Until reset,
// which makes it count milliseconds.
void calendar_counts_ms(bool counts);

// Sleeps that another thread can cut short (sleep_until_woken) end only when woken, never at
// their time-out, on the real clock: a wait whose waker forgets to wake it hangs, so a test
// sees the missing wake. Until reset.
void wake_only_sleeps();
// Threads now in such a sleep, and how many of these sleeps have begun so far.
int sleeping_until_woken();
uint64_t sleeps_until_woken_begun();

// Message boxes shown so far, and the answer given to the next yes/no boxes (default yes).
struct shown_box {
  std::string caption;
  std::string text;
  front_end::box_buttons buttons;
};
std::vector<shown_box> shown_boxes();
void set_box_answer(front_end::box_answer answer);

void set_key_state(const key_state& state);

// The state of the fake process.
bool process_ended();
int exit_code();
// Ends the fake process from outside, as a kill would: every thread ends at its next sleep.
void end_process();

// Calls the handler given to route_arithmetic_fault on the calling thread, as the signal would.
void raise_arithmetic_fault(platform::fault_origin origin);
// Whether the process ended through the front end's end_on_fault.
bool front_end_ended_on_fault();

}  // namespace fake
