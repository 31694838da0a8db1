// Linux's own services: the clock that counts suspended time, the futex, the program's own
// path (/proc), running the program again from a fault's handler, and the x87 unit's
// precision (glibc).
#include <errno.h>
#include <fpu_control.h>
#include <linux/futex.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <ctime>

#include "platform/futex.h"
#include "platform/platform.h"

namespace platform {

// CLOCK_BOOTTIME, not the steady clock: the steady clock (CLOCK_MONOTONIC) stands still while
// the system is suspended, and the game's minutes are real minutes.
int64_t monotonic_ms() {
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A signal ends the wait early too, as futex_wait allows.
void futex_wait(std::atomic<uint32_t>& word, uint32_t expected, int ms) {
  timespec timeout{ms / 1000, (ms % 1000) * 1'000'000L};
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, expected, &timeout, nullptr, 0);
}

void futex_wake_all(std::atomic<uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

std::string program_path() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || length >= static_cast<ssize_t>(sizeof buffer)) return {};
  return std::string(buffer, static_cast<size_t>(length));
}

void end_on_fault_after_running_again(const char* const* arguments, int code, const char* caption,
                                      const char* text) {
  // _Fork runs no fork handlers, which could wait for a lock the faulting thread holds.
  const pid_t child = _Fork();
  if (child == 0) {
    // The handler's mask (the fault's signal blocked) would pass through exec.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv("/proc/self/exe", const_cast<char* const*>(arguments));
    _exit(127);
  }
  if (child > 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  end_on_fault(code, caption, text);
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
