#include "runtime/lifecycle.h"

#include "runtime/front_end.h"

#include <atomic>
#include <cstring>
#include <thread>

#include "base/checkpoint.h"
#include "base/flags.h"
#include "input/clock.h"
#include "input/keyboard.h"
#include "platform/platform.h"
#include "present/frames.h"
#include "runtime/transcript.h"
#include "screen/screen.h"

std::string command_line;

namespace {

// The program's folder: the program path cut at its last "\", "/" or ":".
std::string program_folder(const std::string& path) {
  const auto cut = path.find_last_of("\\/:");
  if (cut == std::string::npos) return {};
  return path.substr(0, path[cut] == ':' ? cut + 1 : cut);
}

// The program thread, whose own faults are the script's: set as it starts, before it routes
// the fault signal; read by the signal's handler on any thread.
std::atomic<std::thread::id> program_thread{};

// The front end shows the box; the transcript, when one is kept, notes it with its answer.
front_end::box_answer show_and_note_box(std::string_view caption, std::string_view text,
                                        front_end::box_buttons buttons) {
  const front_end::box_answer answer = front_end::message_box(caption, text, buttons);
  transcript_box(caption, text, buttons, answer);
  return answer;
}

// In the arithmetic-fault signal's handler. A signal sent from outside is the program's fault
// whichever thread took it: the program thread raises it at its next checkpoint. A fault of
// the program thread's own instruction is the script's division by zero. One of any other
// thread (the front end's, most likely) ends the process as the front end can from there.
void on_arithmetic_fault(platform::fault_origin origin) {
  if (origin == platform::fault_origin::sent) {
    hand_fault_signal_to_program();
    return;
  }
  if (std::this_thread::get_id() == program_thread.load()) raise_error(error_division_by_zero);
  front_end::end_on_fault(exit_code_critical_error, division_by_zero_caption, division_by_zero_text);
}

// The arguments that run the program again only to show a fault's box: caption and text
// follow.
constexpr const char* fault_box_option = "--show-fault-box";

// A housekeeping pass: 15 ms and 1 ms more, slept in one piece.
constexpr int housekeeping_pass_ms = 16;

// Called when the coming housekeeping pass is odd and presentation is manual. Such a pass has
// nothing to do but watch for the close and stop requests, so it and the even pass after it
// are slept as one sleep of two passes. What the odd pass would have served wakes the sleep:
// a close or stop request starts the shutdown at once, and automatic presentation switched
// back on before the odd pass's time still gets its frame built then. Returns true when the
// odd pass has gone by (the even pass comes next), false when it is still to come.
bool sleep_through_idle_pass() {
  const int64_t start = platform::monotonic_ms();
  for (;;) {
    const uint32_t mark = platform::wake_mark();
    if (flags.exit_requests.load() != 0 || flags.stop_requested.load()) run_shutdown();
    const int64_t elapsed = platform::monotonic_ms() - start;
    if (hand_off.auto_present_state.load() != auto_present_manual) {
      if (elapsed < housekeeping_pass_ms) {
        platform::sleep_ms(static_cast<int>(housekeeping_pass_ms - elapsed));
        return false;
      }
      if (elapsed < 2 * housekeeping_pass_ms)
        platform::sleep_ms(static_cast<int>(2 * housekeeping_pass_ms - elapsed));
      return true;
    }
    if (elapsed >= 2 * housekeeping_pass_ms) return true;
    platform::sleep_until_woken(mark, static_cast<int>(2 * housekeeping_pass_ms - elapsed));
  }
}

// Sleeps through the housekeeping passes while the page stays as the last build found it
// (page_writes still at writes): until it is written there is nothing to build. What the
// passes would serve wakes the rest: a page write (page_write_lock), a close or stop request,
// a change of presentation, a frame asked for anew, a mode switch parking the builder. The
// lock keys are polled at each wake, so at least every still_wait_ms, for a front end whose
// window system does not tell of their changes (lock_keys_changed).
void rest_while_page_still(uint32_t writes) {
  flags.housekeeping_resting = 1;
  for (;;) {
    const uint32_t mark = platform::wake_mark();
    poll_lock_keys();
    if (flags.page_writes.load() != writes || flags.exit_requests.load() != 0 ||
        flags.stop_requested.load() || hand_off.auto_present_state.load() != auto_present_automatic ||
        hand_off.force_new_frame.load() != 0 || hand_off.frame_pause_state.load() != frame_pause_idle)
      break;
    platform::sleep_until_woken(mark, still_wait_ms);
  }
  flags.housekeeping_resting = 0;
}

}  // namespace

void request_close() {
  flags.exit_requests |= exit_request_close;
  // The housekeeping thread may be asleep through a pass with nothing to build.
  platform::wake_sleepers();
}

bool runs_for_fault_box(int argc, char** argv) {
  return argc == 4 && std::strcmp(argv[1], fault_box_option) == 0;
}

void show_fault_box(char** argv) {
  front_end::message_box(argv[2], argv[3], front_end::box_buttons::ok);
}

void end_with_fault_box_from_fresh_process(int code, const char* caption, const char* text) {
  const char* const arguments[] = {"gloamfiend", fault_box_option, caption, text, nullptr};
  platform::end_on_fault_after_running_again(arguments, code, caption, text);
}

void prepare_runtime(int argc, char** argv) {
  // The floors below ask the front end for boxes and the keyboard's state through these.
  route_message_boxes(show_and_note_box);
  read_key_state_from(front_end::query_key_state, front_end::query_lock_state);
  reset_runtime_flags();
  frames_start();
  // Before the working folder changes: a relative name is the player's.
  open_transcript(argc, argv);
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
  program_thread = std::this_thread::get_id();
  platform::use_extended_precision();
  platform::route_arithmetic_fault(on_arithmetic_fault);
  script();
  // A script ends through end_program and never gets here; one that returns ends the
  // program all the same rather than leaving the window open for ever.
  stop_program();
}

void timer_event_loop() {
  // No timed event is ever armed, so the thread only waits for the end of the program. The
  // shutdown wakes it, so it ends at once; while the game runs it wakes only every
  // still_wait_ms.
  for (;;) {
    const uint32_t mark = platform::wake_mark();
    if (flags.program_exiting.load()) break;
    platform::sleep_until_woken(mark, still_wait_ms);
  }
  flags.threads_done |= thread_done_timer;
}

void housekeeping_loop() {
  bool odd_pass = false;
  for (;;) {
    if (flags.exit_requests.load() != 0) run_shutdown();
    if (!odd_pass && hand_off.auto_present_state.load() == auto_present_manual)
      odd_pass = sleep_through_idle_pass();
    else
      platform::sleep_ms(housekeeping_pass_ms);
    if (flags.stop_requested.load()) run_shutdown();
    odd_pass = !odd_pass;
    if (odd_pass) {
      if (hand_off.auto_present_state.load() != auto_present_manual) {
        // Read before the build, which then sees every write counted so far.
        const uint32_t writes = flags.page_writes.load();
        if (!build_frame()) rest_while_page_still(writes);
      }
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
