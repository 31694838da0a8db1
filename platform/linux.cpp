// Linux: clocks, sleep, process exit, program path and the arithmetic-fault signal.
#include <fpu_control.h>
#include <linux/futex.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/platform.h"

namespace platform {

// CLOCK_BOOTTIME, not the steady clock: the steady clock (CLOCK_MONOTONIC) stands still while
// the system is suspended, and the game's minutes are real minutes.
int64_t monotonic_ms() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool calendar_seconds(int64_t& seconds) {
  const std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1)) return false;
  seconds = static_cast<int64_t>(now);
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
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
              std::atomic<uint32_t>::is_always_lock_free);

uint32_t* futex_word() {
  return reinterpret_cast<uint32_t*>(&wake_count);
}

}  // namespace

uint32_t wake_mark() {
  return wake_count.load();
}

void sleep_until_woken(uint32_t mark, int ms) {
  if (ms <= 0) {
    std::this_thread::yield();
    return;
  }
  timespec timeout{ms / 1000, (ms % 1000) * 1'000'000L};
  ++sleepers;
  // Returns at the time-out, on a wake, at once when the count has moved on, or on a signal;
  // every one of them ends this sleep.
  syscall(SYS_futex, futex_word(), FUTEX_WAIT_PRIVATE, mark, &timeout, nullptr, 0);
  --sleepers;
}

void wake_sleepers() {
  ++wake_count;
  if (sleepers.load() > 0) syscall(SYS_futex, futex_word(), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

namespace {
std::atomic<void (*)()> last_exit_step{nullptr};
}  // namespace

void before_exit(void (*last_step)()) {
  last_exit_step = last_step;
}

void end_on_display_lost(const char* reason) {
  // write(2) alone: another thread may hold stdio's lock.
  const char prefix[] = "gloamfiend: ";
  ssize_t ignored = write(STDERR_FILENO, prefix, sizeof prefix - 1);
  ignored = write(STDERR_FILENO, reason, std::strlen(reason));
  ignored = write(STDERR_FILENO, "\n", 1);
  (void)ignored;
  _exit(display_lost_exit_code);
}

void end_on_fault(int code, const char* caption, const char* text) {
  if (auto last_step = last_exit_step.exchange(nullptr)) last_step();
  for (const char* part : {caption, "\n", text, "\n"}) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, part, std::strlen(part));
  }
  _exit(code);
}

void exit_process(int code) {
  if (auto last_step = last_exit_step.exchange(nullptr)) last_step();
  std::fflush(nullptr);
  _exit(code);
}

std::string program_path() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof buffer)) return {};
  return std::string(buffer, static_cast<size_t>(length));
}

bool change_directory(const std::string& path) {
  return chdir(path.c_str()) == 0;
}

namespace {
std::atomic<void (*)()> fault_handler{nullptr};

void on_sigfpe(int) {
  if (auto handler = fault_handler.load()) handler();
  // The handler ends the process; if it ever returns, the faulting instruction would run
  // again, so end here instead.
  _exit(128 + SIGFPE);
}
}  // namespace

void route_arithmetic_fault(void (*handler)()) {
  fault_handler = handler;
  struct sigaction action {};
  action.sa_handler = on_sigfpe;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
}

void use_extended_precision() {
#if defined(__x86_64__) || defined(__i386__)
  fpu_control_t control;
  _FPU_GETCW(control);
  control = (control & ~_FPU_DOUBLE & ~_FPU_SINGLE) | _FPU_EXTENDED;
  _FPU_SETCW(control);
#endif
}

}  // namespace platform
