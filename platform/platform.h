// The platform seam: the operating-system services the runtime calls on, and nothing of a
// window or a terminal. One line of duty per function. The real implementation lives in
// platform/*.cpp (Linux; the key state from X11); tests link tests/fakes/fake_platform.cpp.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Milliseconds of real elapsed time from an arbitrary fixed origin, counting time the system
// spends suspended; never goes back.
int64_t monotonic_ms();

// Calendar time in whole seconds since the epoch; false when it cannot be read.
bool calendar_seconds(int64_t& seconds);

// Local hour, minute and second of a calendar time; false when local time is unavailable.
bool local_time_of_day(int64_t seconds, int& hour, int& minute, int& second);

// Sleeps the calling thread for ms milliseconds; 0 gives up the rest of the time slice.
void sleep_ms(int ms);

// Ends the process at once with the exit code, after flushing standard output and error.
// No atexit handlers run, so no library clean-up can race with another thread.
[[noreturn]] void exit_process(int code);

// Full path of the running program file; empty when it cannot be found.
std::string program_path();

// Changes the working directory; false on failure.
bool change_directory(const std::string& path);

// Toggle state of the lock keys and down state of the six modifier keys, as the keyboard
// has them now. All false when no keyboard state can be read.
struct key_state {
  bool caps_lock_on = false;
  bool num_lock_on = false;
  bool scroll_lock_down = false;
  bool shift_left = false, shift_right = false;
  bool ctrl_left = false, ctrl_right = false;
  bool alt_left = false, alt_right = false;
};
key_state query_key_state();

// Routes the arithmetic-fault signal (integer division by zero) of any thread to handler.
void route_arithmetic_fault(void (*handler)());

// Gives the calling thread's floating-point unit extended (64-bit significand) precision.
void use_extended_precision();

}  // namespace platform
