/*
 * Serves the game thread at its statement checkpoints: pausing, ending, turning an outside fault
 * signal into an error and reporting pending errors. Other code only sets flags and wakes the
 * sleepers; statement_checkpoint acts on them when event_check finds checkpoint_pending set.
 * Critical numbers never become pending: raise_error shows their box and exits. Ordinary ones wait
 * in pending_error until report_error clears them on Yes or goes through stop_program to
 * park_program_thread on No.
 */
#include "base/checkpoint.h"

#include "base/message_box.h"
#include "platform/platform.h"

std::vector<uint32_t>* checkpoint_trace = nullptr;
uint32_t error_line = 0;

namespace {

// Caption and text of each critical number; 502 to 518 share one rule.
bool find_critical(int number, std::string& caption, std::string& text) {
  if (number == error_division_by_zero) {
    caption = division_by_zero_caption;
    text = division_by_zero_text;
    return true;
  }
  if (number == 256) {
    caption = "Critical Error";
    text = "Out of stack space";
    return true;
  }
  if (number == 257) {
    caption = "Critical Error #1";
    text = "Out of memory";
    return true;
  }
  // The caption counts from 500: 502 gives "#2" and 518 gives "#18".
  if (number >= 502 && number <= 518) {
    caption = "Critical Error #" + std::to_string(number - 500);
    text = "Out of memory";
    return true;
  }
  return false;
}

}  // namespace

std::string error_text(int number) {
  if (number == error_illegal_function_call) return "Illegal function call";
  return "Unprintable error";
}

bool is_critical_error(int number) {
  std::string caption, text;
  return find_critical(number, caption, text);
}

void statement_checkpoint(uint32_t line) {
  // Cleared before the flags are read, so a request arriving during this checkpoint sets it again
  // and the next event_check returns here.
  flags.checkpoint_pending = 0;
  if (checkpoint_trace) {
    checkpoint_trace->push_back(line);
    flags.checkpoint_pending = 1;
  }
  // The key that ends a pause and the shutdown both wake the sleep.
  for (;;) {
    // Taken before the flags are read: a wake between those reads and the sleep then ends the
    // sleep at once.
    const uint32_t mark = platform::wake_mark();
    if (flags.program_exiting.load()) park_program_thread();
    // The exchange reads and clears in one step, so one signal is raised once.
    if (flags.fault_signal_sent.exchange(0) != 0) raise_error(error_division_by_zero);
    if (!flags.program_paused.load()) break;
    platform::sleep_until_woken(mark, idle_wait_ms);
  }
  if (flags.pending_error.load() != 0) {
    error_line = line;
    report_error();
  }
}

void hand_fault_signal_to_program() {
  // fault_signal_sent before checkpoint_pending, as raise_error orders its two.
  flags.fault_signal_sent = 1;
  flags.checkpoint_pending = 1;
  platform::wake_sleepers();
}

int raise_error(int number) {
  std::string caption, text;
  if (find_critical(number, caption, text)) {
    show_message_box(caption, text, front_end::box_buttons::ok);
    platform::exit_process(exit_code_critical_error);
  }
  // The first error wins: with 5 pending, raise_error(7) changes nothing and returns 5.
  if (flags.pending_error.load() == 0) {
    flags.pending_error = number <= 0 ? error_illegal_function_call : number;
    flags.checkpoint_pending = 1;
    // Whatever sets checkpoint_pending wakes the sleepers, so a wait of the program thread
    // serves it at once.
    platform::wake_sleepers();
  }
  return flags.pending_error.load();
}

// Reads error_line, so the caller stores the line first.
void report_error() {
  const int number = flags.pending_error.load();
  const std::string body = "Line:" + std::to_string(error_line) + "\n" + error_text(number) + "\nContinue?";
  const std::string caption = "Unhandled Error #" + std::to_string(number);
  if (show_message_box(caption, body, front_end::box_buttons::yes_no) == front_end::box_answer::yes) {
    flags.pending_error = 0;
    return;
  }
  stop_program();
}

void stop_program() {
  flags.stop_requested = 1;
  platform::wake_sleepers();
  park_program_thread();
}

void park_program_thread() {
  // Sets only its own bit, keeping the one the timer thread may have set.
  flags.threads_done |= thread_done_program;
  while (!flags.program_exiting.load()) platform::sleep_ms(16);
  for (;;) platform::sleep_ms(16);
}
