// The command entry's passes, one at a time: its sleeps end only when woken (a key press wakes
// them), so each wake lets exactly one pass run, and the test reads the frame it presented.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "input/keyboard.h"
#include "runtime/front_end.h"
#include "tests/game_suite/played_game.h"
#include "tests/headless/headless_driver.h"
#include "tests/support/fake_platform.h"
#include "tests/support/poll_until.h"
#include "tests/support/screen_decoder.h"

namespace {

// The runtime's threads that sleep at the prompt: the program thread in limit_rate, the
// housekeeping thread through the passes of manual presentation, the timer-event thread.
constexpr int sleepers_at_the_prompt = 3;

// Waits until every thread sleeps again after sleeps_before sleeps had begun: the wake's pass
// has run and presented its frame.
::testing::AssertionResult wait_for_the_pass(uint64_t sleeps_before) {
  if (poll_until(
          [sleeps_before] {
            return fake::sleeping_until_woken() == sleepers_at_the_prompt &&
                   fake::sleeps_until_woken_begun() >= sleeps_before + sleepers_at_the_prompt;
          },
          screen_timeout_ms))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the pass never ended in limit_rate's sleep";
}

// The typed line of location 1's prompt in the newest frame, as the window would show it.
std::string typed_line_in_the_frame() {
  const front_end::held_frame frame = front_end::take_frame();
  if (!frame.indexes) return "(no frame)";
  const screen_grid grid = decode_pixels(frame.indexes, frame.width, frame.height);
  return trimmed(grid.row_text(prompt_row(1)).substr(2));
}

// The pass that takes a key presents the line with the key's edit: a letter is on the screen
// one pass after its press at most, not two (a frame of the old line first).
TEST(CommandEntry, ThePassThatTakesAKeyPresentsTheLineWithIt) {
  played_game game(std::make_unique<headless_driver>(fake::wake_only_sleeps));
  ASSERT_TRUE(game.leave_intro());
  struct step {
    int32_t code;
    std::string shown;  // the typed line the pass that takes the code presents
  };
  const step steps[] = {{'g', "G"}, {'o', "GO"}, {8, "G"}, {'o', "GO"}, {' ', "GO"}, {'n', "GO N"}};
  ASSERT_TRUE(wait_for_the_pass(0));
  for (const step& s : steps) {
    // The entry's grid point has passed, so the pass the press wakes is due at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    const uint64_t sleeps_before = fake::sleeps_until_woken_begun();
    press_key(s.code);
    ASSERT_TRUE(wait_for_the_pass(sleeps_before)) << "after code " << s.code;
    EXPECT_EQ(typed_line_in_the_frame(), s.shown) << "the pass that took code " << s.code;
    // The release is a key event of its own: the next pass takes it and changes nothing. A
    // release wakes no sleep, so the wake stands for the pass's time coming.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    const uint64_t before_release = fake::sleeps_until_woken_begun();
    release_key(s.code);
    platform::wake_sleepers();
    ASSERT_TRUE(wait_for_the_pass(before_release)) << "after the release of code " << s.code;
    EXPECT_EQ(typed_line_in_the_frame(), s.shown) << "the pass that took the release of code " << s.code;
  }
}

}  // namespace
