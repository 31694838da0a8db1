// Flags shared between the four threads. Each is one atomic word or byte, set and
// cleared only by the threads named beside it and polled elsewhere with sleeps in
// between, so a poller may see a change one of its passes late. Default (sequentially
// consistent) ordering throughout: raise_error stores pending_error before
// checkpoint_pending, so a checkpoint entered because of an error always finds it.
#pragma once

#include <atomic>
#include <cstdint>

struct runtime_flags {
  // Written: raise_error and the Pause key (set), shutdown (set), statement_checkpoint (clear).
  // Read: the script's event check on the program thread.
  std::atomic<int32_t> checkpoint_pending{0};
  // Written: raise_error (program thread), the error report (clear). 0 means none.
  std::atomic<int32_t> pending_error{0};
  // Written: press_key (window/housekeeping thread). Read: statement_checkpoint, draw_window.
  std::atomic<uint8_t> program_paused{0};
  // Written once: the shutdown sequence (housekeeping). Read by every thread's wait loops.
  std::atomic<uint8_t> program_exiting{0};
  // Written: end_program, the answer No, Ctrl+Break. Read: the housekeeping thread.
  std::atomic<uint8_t> stop_requested{0};
  // Bit 1: the user asked to close the window (window thread). Read: housekeeping.
  std::atomic<uint32_t> exit_requests{0};
  // Bit 1: the program thread parked; bit 2: the timer-event thread ended. Read: shutdown.
  std::atomic<uint32_t> threads_done{0};
  // Written once by runtime_main before the housekeeping thread starts. Read: set_screen_mode.
  std::atomic<int32_t> frame_thread_started{0};
  // Written: every press_key (set), wait_key (clear). Read: wait_key.
  std::atomic<uint8_t> sleep_wake{0};
};

extern runtime_flags flags;

// The longest sleep of a wait that nothing else times: the threads that set what such a wait
// looks for (a key press, the shutdown, the end of a frame hand-over) wake the sleepers
// (platform::wake_sleepers), so the wait ends at once; this bounds only how late it sees a
// flag set without a wake.
constexpr int idle_wait_ms = 100;

// Puts every flag back to its start value (tests start from a clean state with it).
void reset_runtime_flags();
