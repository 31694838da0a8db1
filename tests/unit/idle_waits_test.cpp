// The program thread's waits for a key, and the timer-event thread's wait for the end, sleep
// until the thread that ends the wait wakes them. With sleeps that end only on a wake, every
// way out of every such wait must still end the program: a key press or a shutdown that
// forgets to wake the sleepers leaves the wait hanging, where the real sleeps would hide it
// behind their time-out.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "base/checkpoint.h"
#include "input/key_reads.h"
#include "input/keyboard.h"
#include "runtime/program_end.h"
#include "tests/fakes/fake_platform.h"
#include "tests/support/headless_runtime.h"

namespace {

void loop_of_read_key() {
  while (read_key().empty()) event_check(1);
}

void wait_key_without_duration() {
  wait_key(0, 0);
  event_check(1);
}

// The wait the runtime's script runs; a script that returns ends the program.
std::atomic<void (*)()> chosen_wait{nullptr};

void chosen_script() {
  chosen_wait.load()();
}

constexpr int32_t close_request = -1;

// Waits until the program thread and the timer-event thread are both asleep again, each in a
// sleep begun after begun_before sleeps in all.
bool both_asleep_after(uint64_t begun_before) {
  return wait_until(
      [begun_before] {
        return fake::sleeping_until_woken() == 2 && fake::sleeps_until_woken_begun() >= begun_before + 2;
      },
      5000);
}

TEST(IdleWaits, EachWayOutOfEachWaitWakesIt) {
  struct Case {
    const char* name;
    void (*wait)();
    std::vector<int32_t> steps;  // keys pressed and released in turn, or close_request
  };
  const Case cases[] = {
      {"a key ends a loop of read_key", loop_of_read_key, {'a'}},
      {"a key ends wait_key", wait_key_without_duration, {'a'}},
      {"a key ends the end prompt", end_program, {'a'}},
      {"a key ends a pause, the next the loop of read_key", loop_of_read_key, {key_pause, 'a', 'b'}},
      {"the close request ends a loop of read_key", loop_of_read_key, {close_request}},
      {"the close request ends wait_key", wait_key_without_duration, {close_request}},
      {"the close request ends the end prompt", end_program, {close_request}},
      {"the close request ends a pause", loop_of_read_key, {key_pause, close_request}},
  };
  for (const Case& c : cases) {
    chosen_wait = c.wait;
    uint64_t begun = fake::sleeps_until_woken_begun();
    headless_runtime runtime(chosen_script, fake::wake_only_sleeps);
    for (const int32_t step : c.steps) {
      ASSERT_TRUE(both_asleep_after(begun)) << c.name << ": the wait never went to sleep";
      begun = fake::sleeps_until_woken_begun();
      if (step == close_request) {
        runtime.close_window();
      } else {
        press_key(step);
        release_key(step);
      }
    }
    ASSERT_TRUE(runtime.wait_for_exit(5000)) << c.name << ": the wait was never woken";
    EXPECT_EQ(runtime.exit_code(), 0) << c.name;
  }
}

}  // namespace
