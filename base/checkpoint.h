// The statement checkpoint and runtime errors. The script calls event_check after
// every statement with the statement's script line number; the checkpoint serves a
// pause, the end of the program and the report of a pending error there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/flags.h"

// Error numbers the runtime raises.
constexpr int error_illegal_function_call = 5;
constexpr int error_division_by_zero = 11;
constexpr int error_pool_out_of_memory = 502;
constexpr int error_free_list_out_of_memory = 503;

// Exit code of a critical error. A critical error is a failure, so it does not exit with 0.
constexpr int exit_code_critical_error = 2;

// The box of the division by zero (error 11), the critical error of an arithmetic fault.
constexpr const char* division_by_zero_caption = "Critical Error";
constexpr const char* division_by_zero_text = "Division by zero";

// Waits out a pause, parks the program thread when the program is ending, raises the division
// by zero of a fault signal sent from outside, and reports a pending error with line as its
// script line number. Program thread only.
void statement_checkpoint(uint32_t line);

// Whether statement_checkpoint has anything to serve now: the end of the program, a pause or
// a pending error. A wait of the program thread looks at it after taking its wake mark and
// before it sleeps, so a wake that came just before the mark is not slept through.
inline bool checkpoint_has_work() {
  return flags.program_exiting.load() != 0 || flags.program_paused.load() != 0 ||
         flags.pending_error.load() != 0 || flags.fault_signal_sent.load() != 0;
}

// The script's check after a statement: one flag test, and the checkpoint when it is set.
inline void event_check(uint32_t line) {
  if (flags.checkpoint_pending.load()) statement_checkpoint(line);
}

// Records error number (0 or less counts as 5) unless one is already pending; a critical
// number shows its box and ends the process at once. Returns the number now pending.
int raise_error(int number);

// The arithmetic-fault signal was sent from outside (kill, tgkill, sigqueue): the program's
// fault, which the program thread raises as error 11 at its next checkpoint. Any thread, from
// the signal's handler (it only sets flags and wakes the sleepers).
void hand_fault_signal_to_program();

// Shows the report of the pending error; Yes clears it and returns, No ends the program.
void report_error();

// Marks the program thread as parked and sleeps until the process ends. Never returns.
[[noreturn]] void park_program_thread();

// Asks the housekeeping thread to end the program (stop_requested), waking it, as it may be
// asleep through a pass with nothing to build, and parks the program thread. Never returns.
[[noreturn]] void stop_program();

// The report's texts, for tests and for the report itself.
std::string error_text(int number);  // "Illegal function call", or "Unprintable error"
bool is_critical_error(int number);

// Test support: when set, every event_check records its line here and the checkpoint
// stays pending, so the whole sequence of script lines is captured (waits add line 0).
extern std::vector<uint32_t>* checkpoint_trace;

// The script line number of the last reported error.
extern uint32_t error_line;
