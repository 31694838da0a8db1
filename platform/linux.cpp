// Linux's own services: the clock that counts suspended time, sleeps another thread cuts
// short (a futex), the program's own path (/proc) and the x87 unit's precision (glibc).
#include <fpu_control.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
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

std::string program_path() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof buffer)) return {};
  return std::string(buffer, static_cast<size_t>(length));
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
