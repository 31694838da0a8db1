// The POSIX services: calendar time (in seconds and in milliseconds) and local time, sleeps
// (and those another thread cuts short, over the system's futex), the working directory and
// the arithmetic-fault signal. The process's end through _exit is posix_exit.cpp, which a
// system whose _exit does not end the whole process (the browser's) leaves out. What POSIX
// leaves open (the clock that counts suspended time, the futex, the program's own path, the
// FPU's precision) is in the system's own file (linux.cpp, web.cpp).
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/futex.h"
#include "platform/platform.h"

namespace platform {

bool calendar_seconds(int64_t& seconds) {
  const std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1)) return false;
  seconds = static_cast<int64_t>(now);
  return true;
}

// The realtime clock counts nanoseconds (in the browser, the page's Date.now() milliseconds).
bool calendar_ms(int64_t& ms) {
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  ms = static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
  return true;
}

bool local_time_of_day(int64_t seconds, int& hour, int& minute, int& second) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return false;
  hour = local.tm_hour;
  minute = local.tm_min;
  second = local.tm_sec;
  return true;
}

void sleep_ms(int ms) {
  if (ms <= 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {

// The wake-up count is the futex word the sleepers wait on: a sleeper waits only while it
// still holds the mark it read, so a wake that comes between its look and its sleep is not
// lost. The sleepers count spares a key press the system call when no one sleeps; with both
// counters sequentially consistent, a waker that reads no sleeper has raised the count before
// any later sleeper compares it.
std::atomic<uint32_t> wake_count{0};
std::atomic<int> sleepers{0};
// The futex calls take the count as the 32-bit word it is.
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
              std::atomic<uint32_t>::is_always_lock_free);

}  // namespace

uint32_t wake_mark() {
  return wake_count.load();
}

void sleep_until_woken(uint32_t mark, int ms) {
  if (ms <= 0) {
    std::this_thread::yield();
    return;
  }
  ++sleepers;
  futex_wait(wake_count, mark, ms);
  --sleepers;
}

void wake_sleepers() {
  ++wake_count;
  if (sleepers.load() > 0) futex_wake_all(wake_count);
}

bool change_directory(const std::string& path) {
  return chdir(path.c_str()) == 0;
}

namespace {
std::atomic<void (*)(fault_origin)> fault_handler{nullptr};

void on_sigfpe(int, siginfo_t* info, void*) {
  // A code of 0 or less says who sent the signal (SI_USER, SI_QUEUE, SI_TKILL); a positive one
  // names the fault of an instruction (FPE_INTDIV).
  const fault_origin origin = info->si_code <= 0 ? fault_origin::sent : fault_origin::this_thread;
  if (auto handler = fault_handler.load()) handler(origin);
  if (origin == fault_origin::sent) return;
  // The handler ends the process; if it ever returns, the faulting instruction would run
  // again, so end here instead.
  _exit(128 + SIGFPE);
}
}  // namespace

void route_arithmetic_fault(void (*handler)(fault_origin)) {
  fault_handler = handler;
  struct sigaction action {};
  action.sa_sigaction = on_sigfpe;
  // A sent signal returns to what it interrupted: calls that can go on where they were do.
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
}

}  // namespace platform
