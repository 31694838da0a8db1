#include "runtime/lifecycle.h"

#include "runtime/front_end.h"

#include <thread>

#include "base/checkpoint.h"
#include "base/flags.h"
#include "input/clock.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "present/frames.h"
#include "screen/screen.h"

std::string command_line;

namespace {

// The program's folder: the program path cut at its last "\", "/" or ":".
std::string program_folder(const std::string& path) {
  const auto cut = path.find_last_of("\\/:");
  if (cut == std::string::npos) return {};
  return path.substr(0, path[cut] == ':' ? cut + 1 : cut);
}

void on_arithmetic_fault() {
  raise_error(error_division_by_zero);
}

}  // namespace

void request_close() {
  flags.exit_requests |= exit_request_close;
}

void prepare_runtime(int argc, char** argv) {
  reset_runtime_flags();
  frames_start();
  const std::string folder = program_folder(platform::program_path());
  if (!folder.empty()) platform::change_directory(folder);  // a failure is ignored
  command_line.clear();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  timer_start();
  keyboard_start();
  screen_start();
}

void start_threads(game_script script) {
  std::thread(program_thread_main, script).detach();
  std::thread(timer_event_loop).detach();
  flags.frame_thread_started = 1;
  std::thread(housekeeping_loop).detach();
}

void program_thread_main(game_script script) {
  platform::use_extended_precision();
  platform::route_arithmetic_fault(on_arithmetic_fault);
  script();
  // A script ends through end_program and never gets here; one that returns ends the
  // program all the same rather than leaving the window open for ever.
  flags.stop_requested = 1;
  park_program_thread();
}

void timer_event_loop() {
  // No timed event is ever armed, so the thread only waits for the end of the program. The
  // shutdown wakes it, so it ends at once; while the game runs it wakes only every
  // idle_wait_ms.
  for (;;) {
    const uint32_t mark = platform::wake_mark();
    if (flags.program_exiting.load()) break;
    platform::sleep_until_woken(mark, idle_wait_ms);
  }
  flags.threads_done |= thread_done_timer;
}

void housekeeping_loop() {
  bool odd_pass = false;
  for (;;) {
    if (flags.exit_requests.load() != 0) run_shutdown();
    // A pass of 15 ms and 1 ms more, slept in one piece.
    platform::sleep_ms(16);
    if (flags.stop_requested.load()) run_shutdown();
    odd_pass = !odd_pass;
    if (odd_pass) {
      if (hand_off.auto_present_state.load() != auto_present_manual) build_frame();
    } else {
      poll_lock_keys();
    }
  }
}

void run_shutdown() {
  flags.program_exiting = 1;
  flags.checkpoint_pending = 1;
  // The program thread and the timer-event thread may be asleep in a wait for either flag.
  platform::wake_sleepers();
  while (flags.threads_done.load() != threads_all_done) platform::sleep_ms(16);
  platform::exit_process(0);
}
