// Flags shared between the four threads. Each is one atomic word or byte, set and
// cleared only by the threads named beside it and polled elsewhere with sleeps in
// between, so a poller may see a change one of its passes late. Default (sequentially
// consistent) ordering throughout: raise_error stores pending_error before
// checkpoint_pending, so a checkpoint entered because of an error always finds it.
#pragma once

#include <atomic>
#include <cstdint>

// exit_requests bits.
constexpr uint32_t exit_request_close = 1u;  // the user asked to close the game
// threads_done bits; the shutdown waits for both.
constexpr uint32_t thread_done_program = 1u;  // the program thread has parked
constexpr uint32_t thread_done_timer = 2u;    // the timer-event thread has ended
constexpr uint32_t threads_all_done = thread_done_program | thread_done_timer;

// Every flag starts at the value its member gives it.
struct runtime_flags {
  // Written: raise_error and the Pause key (set), shutdown (set), statement_checkpoint (clear).
  // Read: the script's event check on the program thread. Each setter also wakes the sleepers,
  // so a wait of the program thread (a key wait, limit_rate) serves it at once.
  std::atomic<int32_t> checkpoint_pending{0};
  // Written: raise_error (program thread), the error report (clear). 0 means none.
  std::atomic<int32_t> pending_error{0};
  // Written: the arithmetic-fault signal's handler when the signal was sent from outside (any
  // thread; set), statement_checkpoint (clear, then raises error 11). Read: the checkpoint.
  std::atomic<uint8_t> fault_signal_sent{0};
  // Written: press_key (window/housekeeping thread). Read: statement_checkpoint, draw_window.
  std::atomic<uint8_t> program_paused{0};
  // Written once: the shutdown sequence (housekeeping). Read by every thread's wait loops.
  std::atomic<uint8_t> program_exiting{0};
  // Written: end_program, the answer No, Ctrl+Break; each wakes the sleepers, as the
  // housekeeping thread may sleep through a pass with nothing to build. Read: housekeeping.
  std::atomic<uint8_t> stop_requested{0};
  // exit_request_close: the user asked to close the game (request_close, which wakes the
  // sleepers as stop_requested's setters do). Read: housekeeping.
  std::atomic<uint32_t> exit_requests{0};
  // thread_done_program, thread_done_timer: set by those threads as they stop. Read: shutdown.
  std::atomic<uint32_t> threads_done{0};
  // Written once by runtime_main before the housekeeping thread starts. Read: set_screen_mode.
  std::atomic<int32_t> frame_thread_started{0};
  // Written: every press_key (set), wait_key (clear). Read: wait_key.
  std::atomic<uint8_t> sleep_wake{0};
  // Counts the writes to the pages (page_write_lock). Written: the program thread. Read:
  // housekeeping, which rests while the page it last built stays unwritten, and the program
  // thread's waits for a key, which nap longer then.
  std::atomic<uint32_t> page_writes{0};
  // Counts the key presses that reached the pipeline. Written: press_key, after the queues.
  // Read: the program thread's key reads, front ends (program_waits_for_key).
  std::atomic<uint32_t> key_presses{0};
  // key_presses as the program thread read it when it last began to wait for a key with
  // every key before taken: a wait_key, a nap of read_key in a loop of reads alone, a paced
  // loop's sleep until its next pass (limit_rate) after a pass whose key_hit found nothing,
  // end_program's last wait. When the paced pass is due, the count is set to one key_presses
  // has passed: the loop may leave without a key (the time-out). While
  // the two are equal, the game waits for a key that has not been pressed, with the screen it
  // drew for that. Written: the program thread (input/key_reads.cpp). Read: front ends that
  // give keys only to a game that waits (program_waits_for_key). A value key_presses has not
  // had yet, at the start: the game waits for nothing before it reads.
  std::atomic<uint32_t> presses_when_waiting{UINT32_MAX};
  // page_writes when presses_when_waiting was last written: the page the game waits with; and
  // whether that wait is a paced loop's, which redraws the screen each pass (the command
  // entry). Written and read as presses_when_waiting is, before it.
  std::atomic<uint32_t> writes_when_waiting{0};
  std::atomic<uint8_t> waiting_paced{0};
  // Written: housekeeping (set while it rests). Read: page_write_lock, which wakes the
  // sleepers after a write while it is set.
  std::atomic<uint8_t> housekeeping_resting{0};
};

extern runtime_flags flags;

// The longest sleep of a wait that nothing else times: the threads that set what such a wait
// looks for (a key press, the shutdown) wake the sleepers (platform::wake_sleepers), so the
// wait ends at once; this bounds only how late it sees a flag set without a wake.
constexpr int idle_wait_ms = 100;

// The longest sleep of a thread with nothing to do until it is woken: the program thread's nap
// in a wait for a key on a still page, housekeeping's rest while the page stays as it was
// built, the timer-event thread. Every event such a sleep waits for wakes it; the bound is
// long, so that a still screen wakes the process well under once a second.
constexpr int still_wait_ms = 5000;

// Puts every flag back to its start value. Start-up and tests only, while no other thread runs.
void reset_runtime_flags();
