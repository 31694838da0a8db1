// The command entry's passes, one at a time: its sleeps end only when woken, so a pass runs only
// when the test lets it, and the test reads the frame each pass presented.
#include <gtest/gtest.h>

#include <string>

#include "input/keyboard.h"
#include "platform/platform.h"
#include "runtime/front_end.h"
#include "tests/game_suite/played_game.h"
#include "tests/headless/headless_driver.h"
#include "tests/support/fake_platform.h"
#include "tests/support/poll_until.h"
#include "tests/support/screen_decoder.h"

namespace {

// The typed line of location 1's prompt in a frame, as the window would show it.
std::string typed_line(const front_end::held_frame& frame) {
  const screen_grid grid = decode_pixels(frame.indexes, frame.width, frame.height);
  return trimmed(grid.row_text(prompt_row(1)).substr(2));
}

// The number of the newest frame.
int64_t newest_frame() {
  return front_end::take_frame().number;
}

// The typed line of the first frame newer than frame number after. The entry's passes run only
// when woken, so the first such frame is the one of the first pass after the wake: the test
// wakes the sleep until a pass comes (a wake before the pass's time only puts it back to sleep).
std::string line_of_the_next_pass(int64_t after) {
  std::string line = "(no pass came)";
  poll_until(
      [&] {
        const front_end::held_frame frame = front_end::take_frame();
        if (frame.number > after) {
          line = typed_line(frame);
          return true;
        }
        platform::wake_sleepers();
        return false;
      },
      screen_timeout_ms);
  return line;
}

// The pass that takes a key presents the line with the key's edit: a letter is on the screen
// at the end of the pass that takes it, not a pass later (after a frame of the old line).
TEST(CommandEntry, ThePassThatTakesAKeyPresentsTheLineWithIt) {
  played_game game(std::make_unique<headless_driver>(fake::wake_only_sleeps));
  ASSERT_TRUE(game.leave_intro());
  struct step {
    int32_t code;
    std::string shown;  // the typed line the pass that takes the code presents
  };
  const step steps[] = {{'g', "G"}, {'o', "GO"}, {8, "G"}, {'o', "GO"}, {' ', "GO"}, {'n', "GO N"}};
  // A pass has presented its frame without a key, and the next one waits for its time. The
  // passes run only when woken: a first pass that took the release of the intro's key leaves
  // the entry asleep without waiting for a key until a wake lets the next pass come.
  ASSERT_TRUE(poll_until(
      [] {
        if (front_end::program_waits_in_paced_loop()) return true;
        platform::wake_sleepers();
        return false;
      },
      screen_timeout_ms));
  // The release of the key that left the intro may have come after the entry emptied the
  // queues: one more pass takes it, so that from now on each pass takes the test's next key.
  EXPECT_EQ(line_of_the_next_pass(newest_frame()), "");
  for (const step& s : steps) {
    int64_t before = newest_frame();
    press_key(s.code);
    EXPECT_EQ(line_of_the_next_pass(before), s.shown) << "the pass that took code " << s.code;
    // The release is a key event of its own: the next pass takes it and changes nothing.
    before = newest_frame();
    release_key(s.code);
    EXPECT_EQ(line_of_the_next_pass(before), s.shown) << "the pass that took the release of code " << s.code;
  }
}

}  // namespace
