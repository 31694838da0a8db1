// The platform seam: the operating-system services the runtime calls on.
// One line of duty per function. The real implementation lives in platform/*.cpp
// (Linux, X11); tests link tests/fakes/fake_platform.cpp instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Milliseconds of real elapsed time from an arbitrary fixed origin; never goes back.
int64_t monotonic_ms();

// Calendar time in whole seconds since the epoch; false when it cannot be read.
bool calendar_seconds(int64_t& seconds);

// Local hour, minute and second of a calendar time; false when local time is unavailable.
bool local_time_of_day(int64_t seconds, int& hour, int& minute, int& second);

// Sleeps the calling thread for ms milliseconds; 0 gives up the rest of the time slice.
void sleep_ms(int ms);

// Sleeps that other threads can cut short. A thread that waits for something another thread
// does (a flag, a key) reads wake_mark() first, then looks, and if it must wait calls
// sleep_until_woken with that mark: the sleep ends after ms milliseconds, or as soon as some
// thread calls wake_sleepers() after the mark was read (at once if one already has). It may
// also end early for no reason, so the caller looks again and decides whether to sleep more.
uint32_t wake_mark();
void sleep_until_woken(uint32_t mark, int ms);
// Ends every sleep_until_woken now under way or about to start. Any thread.
void wake_sleepers();

// Ends the process at once with the exit code, after flushing standard output and error.
// No atexit handlers run, so no library clean-up can race with another thread.
[[noreturn]] void exit_process(int code);

// Full path of the running program file; empty when it cannot be found.
std::string program_path();

// Changes the working directory; false on failure.
bool change_directory(const std::string& path);

enum class box_buttons { ok, yes_no };
enum class box_answer { ok, yes, no };

// Shows a modal message box above the game window and waits for the answer. Callable from
// any thread; the window thread keeps running meanwhile. Without a display the caption and
// text go to standard error and the answer is no (or ok).
box_answer message_box(std::string_view caption, std::string_view text, box_buttons buttons);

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

// Toggle state of Caps Lock and Num Lock now, for a poll on every other housekeeping pass.
// Where the window system reports lock changes it follows those reports and waits for nothing;
// elsewhere it asks.
struct lock_state {
  bool caps_lock_on = false;
  bool num_lock_on = false;
};
lock_state query_lock_state();

// Routes the arithmetic-fault signal (integer division by zero) of any thread to handler.
void route_arithmetic_fault(void (*handler)());

// Gives the calling thread's floating-point unit extended (64-bit significand) precision.
void use_extended_precision();

// What the window system reports about the game window that freeglut does not: the close
// request (the window stays open), and the keys freeglut has no callback for. Called on the
// window thread.
struct window_reports {
  void (*close_requested)();
  void (*key_down)(int32_t key_hit_code);
  void (*key_up)(int32_t key_hit_code);
};

// Installs the reports on the current window of the calling (window) thread: call it after
// the window is created. Also makes a held key repeat as presses without releases.
void watch_current_window(const window_reports& reports);

// Font used by message boxes: 256 glyphs of 8x16 pixels, one byte per pixel, non-zero set.
void set_message_box_font(const uint8_t* font_8x16);

}  // namespace platform
