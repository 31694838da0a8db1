/*
 * Signals and wakes from other threads become bytes on one non-blocking pipe, so a single poll
 * sees both; new frames also set a flag, which stays set until taken.
 */
#include "term/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

int signal_pipe[2] = {-1, -1};

// A build made a new frame since the loop last looked. Written: note_new_frame sets it, the
// loop takes it.
std::atomic<bool> frame_news{true};

void on_signal(int number) {
  // The interrupted code may yet read errno, which write can change.
  const int saved = errno;
  const char byte = static_cast<char>(number);
  [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void watch_signals(std::initializer_list<int> numbers) {
  // A later call reuses the pipe; if pipe2 fails, no handler is installed.
  if (signal_pipe[0] < 0 && pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int number : numbers) sigaction(number, &action, nullptr);
}

int signal_fd() {
  return signal_pipe[0];
}

void wake_loop() {
  on_signal(0);
}

std::vector<int> take_signals() {
  std::vector<int> numbers;
  char bytes[64];
  ssize_t count;
  // Reads until the pipe is empty, when the non-blocking read fails instead of waiting.
  while (signal_pipe[0] >= 0 && (count = read(signal_pipe[0], bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < count; ++i) numbers.push_back(bytes[i]);
  }
  return numbers;
}

void note_new_frame() {
  // Set before the wake, so the loop it wakes finds the flag.
  frame_news = true;
  wake_loop();
}

bool take_frame_news() {
  return frame_news.exchange(false);
}
