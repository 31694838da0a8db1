// Waiting in tests: a condition polled until it holds, for at most a time-out of real time.
#pragma once

#include <chrono>
#include <thread>

// Polls condition every poll_ms milliseconds until it holds, and once more at the end: false
// when it still does not hold after timeout_ms. The time-out is real time: counting polls would
// stretch it wherever a look is slow (a screen read under the sanitizers, in a window, in a
// terminal pane).
template <typename Condition>
bool poll_until(Condition condition, int timeout_ms, int poll_ms = 5) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(poll_ms));
  }
  return condition();
}
