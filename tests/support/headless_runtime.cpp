/*
 * Runs the runtime's threads on the fake platform, whose ended flag makes their sleeps throw, so
 * that each thread unwinds and can be joined.
 */
#include "tests/support/headless_runtime.h"

#include "base/checkpoint.h"
#include "base/flags.h"
#include "input/clock.h"
#include "input/keyboard.h"
#include "present/frames.h"
#include "runtime/front_end.h"
#include "screen/screen.h"
#include "tests/support/fake_platform.h"
#include "tests/support/poll_until.h"

namespace {

// Runs one runtime thread body until the fake process ends it.
template <typename Body>
std::thread runtime_thread(Body body) {
  // An exception that left a thread's body would call std::terminate, so both ways the fake ends a
  // thread stop here.
  return std::thread([body] {
    try {
      body();
    } catch (const fake::process_exit&) {
    } catch (const fake::thread_ended&) {
    }
  });
}

}  // namespace

headless_runtime::headless_runtime(game_script script, void (*before_start)()) {
  fake::reset();
  // Comes after the reset, which would undo its clock settings, and before the threads that read
  // them start.
  if (before_start) before_start();
  char name[] = "gloamfiend";
  char* argv[] = {name, nullptr};
  prepare_runtime(1, argv);
  program_ = runtime_thread([script] { program_thread_main(script); });
  timer_ = runtime_thread(timer_event_loop);
  flags.frame_thread_started = 1;
  housekeeping_ = runtime_thread(housekeeping_loop);
}

headless_runtime::~headless_runtime() {
  // Without this the joins could wait for ever on loops that still run.
  if (!fake::process_ended()) fake::end_process();
  program_.join();
  timer_.join();
  housekeeping_.join();
}

bool headless_runtime::wait_for_exit(int timeout_ms) {
  return poll_until([] { return fake::process_ended(); }, timeout_ms);
}

int headless_runtime::exit_code() const {
  return fake::exit_code();
}

void headless_runtime::close_window() {
  request_close();
}
