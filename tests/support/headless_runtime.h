// Runs a script on the real runtime with the fake platform: the program, timer-event and
// housekeeping threads as in the program, and no window. The test thread plays the window
// thread: it presses keys with press_key/release_key and reads the screen.
#pragma once

#include <thread>

#include "runtime/lifecycle.h"

class headless_runtime {
 public:
  // Resets the fake platform and every runtime subsystem, then starts the three threads.
  // Call fake:: settings that must hold from the start (clocks) in before_start.
  explicit headless_runtime(game_script script, void (*before_start)() = nullptr);
  // Ends the fake process if it still runs and joins the threads.
  ~headless_runtime();
  headless_runtime(const headless_runtime&) = delete;
  headless_runtime& operator=(const headless_runtime&) = delete;

  // Waits until the process has ended; false after timeout_ms.
  bool wait_for_exit(int timeout_ms);
  int exit_code() const;

  // The user closes the window.
  void close_window();

 private:
  std::thread program_, timer_, housekeeping_;
};
