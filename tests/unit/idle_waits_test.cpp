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
#include "present/frames.h"
#include "present/mode_switch.h"
#include "runtime/front_end.h"
#include "runtime/program_end.h"
#include "screen/screen.h"
#include "tests/support/fake_platform.h"
#include "tests/support/headless_runtime.h"
#include "tests/support/poll_until.h"
#include "tests/support/screen_decoder.h"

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

// Waits until the program thread and the timer-event thread are both asleep again (the
// housekeeping thread may rest beside them), each in a sleep begun after begun_before sleeps
// in all.
bool both_asleep_after(uint64_t begun_before) {
  return poll_until(
      [begun_before] {
        return fake::sleeping_until_woken() >= 2 && fake::sleeps_until_woken_begun() >= begun_before + 2;
      },
      10000);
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
    ASSERT_TRUE(runtime.wait_for_exit(10000)) << c.name << ": the wait was never woken";
    EXPECT_EQ(runtime.exit_code(), 0) << c.name;
  }
}

// While presentation is manual the housekeeping thread sleeps through the passes that would
// build nothing, until something it serves wakes it. The script presents a frame itself, waits
// for a key and then does what the case says; a way out that forgets the wake leaves the
// housekeeping thread asleep, and with sleeps that end only on a wake, the test hanging.
enum class after_the_key { nothing, end_the_script, end_program, present_automatically, error_answered_no };
std::atomic<after_the_key> chosen_after{after_the_key::nothing};

void manual_presentation_then_chosen() {
  present_frame();
  loop_of_read_key();
  switch (chosen_after.load()) {
    case after_the_key::nothing:
      break;
    case after_the_key::end_the_script:
      return;
    case after_the_key::end_program:
      end_program();
    case after_the_key::present_automatically:
      auto_present();
      print_text("shown", true);
      break;
    case after_the_key::error_answered_no: {
      // The error's own wake is let go by first (the timer-event and housekeeping threads
      // asleep again), so only the answer's wake can end the housekeeping thread's sleep.
      const uint64_t begun = fake::sleeps_until_woken_begun();
      raise_error(9);
      poll_until(
          [begun] {
            return fake::sleeping_until_woken() == 2 && fake::sleeps_until_woken_begun() >= begun + 2;
          },
          10000);
      event_check(1);
      break;
    }
  }
  loop_of_read_key();
}

void wake_only_sleeps_and_answer_no() {
  fake::wake_only_sleeps();
  fake::set_box_answer(front_end::box_answer::no);
}

TEST(IdleWaits, EachWayOutOfAPassWithNothingToBuildWakesTheHousekeeping) {
  struct Case {
    const char* name;
    after_the_key after;
    std::vector<int32_t> steps;  // keys pressed and released in turn, or close_request
  };
  const Case cases[] = {
      {"the close request", after_the_key::nothing, {close_request}},
      {"the script's end", after_the_key::end_the_script, {'a'}},
      {"end_program's prompt is built, its key ends the program", after_the_key::end_program, {'a', 'b'}},
      {"automatic presentation builds again, then the close request",
       after_the_key::present_automatically,
       {'a', close_request}},
      {"an error answered No", after_the_key::error_answered_no, {'a'}},
  };
  for (const Case& c : cases) {
    chosen_after = c.after;
    headless_runtime runtime(manual_presentation_then_chosen, wake_only_sleeps_and_answer_no);
    // The program thread in its key wait, the timer-event thread and the housekeeping thread all
    // asleep: presentation is manual.
    ASSERT_TRUE(poll_until([] { return fake::sleeping_until_woken() == 3; }, 10000))
        << c.name << ": the housekeeping thread never slept through a pass";
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const int64_t built = hand_off.last_built_number.load();
      const uint64_t begun = fake::sleeps_until_woken_begun();
      if (c.steps[i] == close_request) {
        runtime.close_window();
      } else {
        press_key(c.steps[i]);
        release_key(c.steps[i]);
      }
      if (i + 1 == c.steps.size()) break;
      // The key's work is done once a new frame is built and the program sleeps in its next wait.
      ASSERT_TRUE(poll_until(
          [built, begun] {
            return hand_off.last_built_number.load() > built && fake::sleeping_until_woken() >= 2 &&
                   fake::sleeps_until_woken_begun() >= begun + 2;
          },
          10000))
          << c.name << ": no frame was built after the key";
    }
    ASSERT_TRUE(runtime.wait_for_exit(10000)) << c.name << ": the housekeeping thread was never woken";
    EXPECT_EQ(runtime.exit_code(), 0) << c.name;
  }
}

// While the page stays as the housekeeping thread last built it, the housekeeping thread
// rests, and a loop of key reads alone naps beside it. Each case starts at that rest (the
// program, timer-event and housekeeping threads all in sleeps that end here only on a wake)
// and takes one way out; a way out that forgets to wake the rest leaves the test hanging, and
// a rest begun before the page was built shows as a frame that misses what was printed.
std::atomic<void (*)()> after_first_key{nullptr};

void print_then_wait_twice() {
  set_screen_mode(12, 0, 0, 0, 0, 1);
  print_text("first", true);
  loop_of_read_key();
  after_first_key.load()();
  loop_of_read_key();
}

// The newest frame, taken as a front end takes it: whether it is new since the last take, and
// the start of a row as text.
struct taken_frame {
  bool is_new = false;
  std::string row_start;
};
taken_frame take_newest(int row) {
  const front_end::held_frame frame = front_end::take_frame();
  if (!frame.indexes) return {};
  return {frame.is_new, decode_pixels(frame.indexes, frame.width, frame.height).row_text(row).substr(0, 6)};
}

bool all_three_rest() {
  return poll_until([] { return fake::sleeping_until_woken() == 3; }, 10000);
}

TEST(IdleWaits, HousekeepingRestsOnAStillPageUntilSomethingWakesIt) {
  struct Case {
    const char* name;
    void (*after_key)();                 // what the script does after the first key
    void (*way_out)(headless_runtime&);  // what the test does at the rest
    int row = 0;  // the row a new frame shows text in then, and its start; 0: the program ends
    const char* text = "";
  };
  const auto a_key = [](headless_runtime&) {
    press_key('a');
    release_key('a');
  };
  const auto print_second = [] { print_text("second", true); };
  const Case cases[] = {
      {"a key, then a page write", print_second, a_key, 2, "second"},
      {"a key, then the program presents the still page itself",
       [] {
         present_frame();
         auto_present();
         print_text("second", true);
       },
       a_key, 2, "second"},
      {"a frame asked for anew is built of the unchanged page", print_second,
       [](headless_runtime&) { ask_for_new_frame(); }, 1, "first "},
      {"the close request", print_second, [](headless_runtime& runtime) { runtime.close_window(); }},
      {"Ctrl+Break", print_second, [](headless_runtime&) { press_key(key_break); }},
  };
  for (const Case& c : cases) {
    after_first_key = c.after_key;
    headless_runtime runtime(print_then_wait_twice, fake::wake_only_sleeps);
    ASSERT_TRUE(all_three_rest()) << c.name << ": the housekeeping thread never rested";
    EXPECT_EQ(take_newest(1).row_start, "first ") << c.name << ": it rested before the page was built";
    c.way_out(runtime);
    if (c.row != 0) {
      taken_frame frame;
      ASSERT_TRUE(poll_until(
          [&] {
            frame = take_newest(c.row);
            return frame.is_new;
          },
          10000))
          << c.name << ": the rest was never woken";
      EXPECT_EQ(frame.row_start, c.text) << c.name;
      ASSERT_TRUE(all_three_rest()) << c.name << ": no rest after the way out";
      runtime.close_window();
    }
    ASSERT_TRUE(runtime.wait_for_exit(10000)) << c.name << ": the rest was never woken";
    EXPECT_EQ(runtime.exit_code(), 0) << c.name;
  }
}

}  // namespace
