// The platform seam: the operating-system services the runtime calls on, and nothing of a
// window or a terminal (what a front end knows, such as the keyboard's state, is the front
// end's: runtime/front_end.h). One line of duty per function. The build links the files of
// one platform (platform/<name>.cmake names them: posix.cpp, posix_exit.cpp and linux.cpp;
// posix.cpp and web.cpp; or win32.cpp); tests link tests/support/fake_platform.cpp.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Milliseconds of real elapsed time from an arbitrary fixed origin, counting time the system
// spends suspended; never goes back.
int64_t monotonic_ms();

// Calendar time in whole seconds since the epoch; false when it cannot be read.
bool calendar_seconds(int64_t& seconds);

// Calendar time in milliseconds since the epoch, where the platform's calendar clock counts
// finer than whole seconds; false where it does not, or when it cannot be read.
bool calendar_ms(int64_t& ms);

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
// No atexit handlers run, so no library clean-up can race with another thread; only the last
// step given to before_exit runs first.
[[noreturn]] void exit_process(int code);

// Ends the process at once with the exit code from a fault's handler, on a thread that may
// have been interrupted anywhere (inside the allocator, stdio or the window system): the last
// step given to before_exit, then caption and text as two lines on standard error, written
// without stdio or allocation.
[[noreturn]] void end_on_fault(int code, const char* caption, const char* text);

// The process's exit code when the display goes away (or breaks the connection) while the
// program runs. 1 and 2 are taken by the display-mode check and critical runtime errors.
constexpr int display_lost_exit_code = 3;

// Ends the process at once with display_lost_exit_code after a one-line reason on standard
// error, safe where another thread may hold stdio's lock. For the window system's and its
// libraries' fatal display errors.
[[noreturn]] void end_on_display_lost(const char* reason);

// The one step exit_process takes before it flushes: a front end that changed the terminal
// puts it back. Any thread; the step must not return to the caller's work.
void before_exit(void (*last_step)());

// Full path of the running program file; empty when it cannot be found.
std::string program_path();

// Changes the working directory; false on failure.
bool change_directory(const std::string& path);

// Where an arithmetic-fault signal came from: an instruction of the thread that takes it (an
// integer division by zero), or another process or thread that sent it (kill, tgkill,
// sigqueue), which tells nothing of the thread that happens to take it.
enum class fault_origin { this_thread, sent };

// Routes the arithmetic-fault signal of any thread to handler, run on the thread that takes it
// from inside the signal's handler. A handler given a fault of this_thread must not return (the
// instruction would fault again); one given a sent signal may.
void route_arithmetic_fault(void (*handler)(fault_origin origin));

// Ends the process from a fault's handler as end_on_fault does, once the program file, run
// again in a process of its own with arguments (argument 0 first, then a null pointer), has
// ended: a fresh process can show what the faulting one, interrupted who knows where, cannot.
// Async-signal-safe: on POSIX a fork without the fork handlers, exec and wait.
[[noreturn]] void end_on_fault_after_running_again(const char* const* arguments, int code,
                                                   const char* caption, const char* text);

// Gives the calling thread's floating-point unit extended (64-bit significand) precision.
void use_extended_precision();

}  // namespace platform
