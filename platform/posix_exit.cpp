// The process's end on POSIX: _exit, which ends every thread at once without atexit handlers,
// after the one last step a front end gave.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace platform {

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

}  // namespace platform
