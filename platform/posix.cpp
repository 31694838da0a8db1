// The POSIX services: calendar and local time, sleep, process exit, the working directory and
// the arithmetic-fault signal. What POSIX leaves open (the clock that counts suspended time,
// sleeps another thread cuts short, the program's own path, the FPU's precision) is in the
// system's own file (linux.cpp).
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/platform.h"

namespace platform {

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

}  // namespace platform
