// present_frame on the real runtime threads: the hand-over to the housekeeping thread's
// next build, then builds on the program thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

#include "base/checkpoint.h"
#include "platform/platform.h"
#include "present/frames.h"
#include "present/mode_switch.h"
#include "screen/pages.h"
#include "screen/screen.h"
#include "screen/surface.h"
#include "tests/support/headless_runtime.h"
#include "tests/support/poll_until.h"

namespace {

// Written by the script (program thread), read by the test thread once stage is 2.
std::atomic<int> stage{0};
std::atomic<int64_t> built_before{0}, built_after_hand_over{0}, built_after_manual{0};
std::atomic<int32_t> state_after_hand_over{1};

void set_pixel(int x, int y, uint8_t colour) {
  std::lock_guard lock(page_lock);
  write_surface().pixels[y * write_surface().width + x] = colour;
}

void presenting_script() {
  set_screen_mode(12, 0, 0, 0, 0, 1);
  event_check(1);
  set_pixel(0, 0, 15);
  event_check(2);
  built_before = hand_off.last_built_number.load();
  present_frame();
  built_after_hand_over = hand_off.last_built_number.load();
  state_after_hand_over = hand_off.auto_present_state.load();
  stage = 1;
  event_check(3);
  set_pixel(1, 0, 15);
  event_check(4);
  present_frame();
  built_after_manual = hand_off.last_built_number.load();
  stage = 2;
  for (;;) {
    platform::sleep_ms(5);
    event_check(5);
  }
}

// The newest ready frame's first two pixels.
std::pair<uint32_t, uint32_t> newest_frame_start() {
  std::lock_guard lock(hand_off.frame_slot_lock);
  const frame_slot* newest = nullptr;
  for (const frame_slot& slot : hand_off.frame_slots) {
    if (slot.mark.state == slot_state::ready && (!newest || slot.mark.number > newest->mark.number))
      newest = &slot;
  }
  if (!newest) return {0, 0};
  return {newest->rgba[0], newest->rgba[1]};
}

}  // namespace

TEST(PresentFrame, HandsOverToTheNextAutomaticBuildThenBuildsByHand) {
  stage = 0;
  headless_runtime runtime(presenting_script);
  ASSERT_TRUE(poll_until([] { return stage.load() == 2; }, 10000)) << "stage " << stage.load();

  EXPECT_GT(built_after_hand_over.load(), built_before.load()) << "returned before a build";
  EXPECT_EQ(state_after_hand_over.load(), 0) << "presentation is manual after the hand-over";
  EXPECT_EQ(built_after_manual.load(), built_after_hand_over.load() + 1)
      << "one build, on the program thread";
  const auto [first, second] = newest_frame_start();
  EXPECT_EQ(first, 0xFFFFFFFFu);
  EXPECT_EQ(second, 0xFFFFFFFFu) << "the manual build shows the pixel drawn just before it";
  // Manual presentation: the housekeeping thread builds no more frames.
  const int64_t last = hand_off.last_built_number.load();
  EXPECT_FALSE(poll_until([last] { return hand_off.last_built_number.load() != last; }, 200));
}

namespace {

// Clears the page to a new colour every few milliseconds, switching between automatic and
// manual presentation every 40 clears, so both builders hand frames to the window.
void alternating_script() {
  set_screen_mode(12, 0, 0, 0, 0, 1);
  event_check(10);
  for (uint32_t step = 0;; ++step) {
    clear_screen(0, step % 16, 2);
    event_check(11);
    if ((step / 40) % 2 == 1) present_frame();
    if (step % 40 == 39 && (step / 40) % 2 == 1) auto_present();
    event_check(12);
    platform::sleep_ms(2);
    event_check(13);
  }
}

}  // namespace

TEST(PresentFrame, WindowTakesFramesWhileBothBuildersRun) {
  headless_runtime runtime(alternating_script);
  const uint32_t* vga = master_palette.data();  // colours 0 to 15 as every page has them
  int64_t last_number = 0;
  int frames_seen = 0;
  // The test thread plays the window thread: take the newest frame, read its pixels.
  const bool enough = poll_until(
      [&] {
        std::array<slot_mark, frame_slot_count> marks;
        frame_take take;
        {
          std::lock_guard lock(hand_off.frame_slot_lock);
          for (int i = 0; i < frame_slot_count; ++i) marks[i] = hand_off.frame_slots[i].mark;
          take = take_newest_frame(marks);
          for (int i = 0; i < frame_slot_count; ++i) hand_off.frame_slots[i].mark = marks[i];
        }
        if (!take.newly_taken) return false;
        const frame_slot& slot = hand_off.frame_slots[take.taken];
        EXPECT_GT(marks[take.taken].number, last_number);
        last_number = marks[take.taken].number;
        if (slot.width == 640 && slot.height == 480) {
          for (size_t i = 0; i < size_t(640 * 480); i += 997) {
            EXPECT_NE(std::find(vga, vga + 16, slot.rgba[i]), vga + 16)
                << "frame " << last_number << " pixel " << i;
          }
        }
        return ++frames_seen >= 60;
      },
      20000);
  EXPECT_TRUE(enough) << frames_seen << " frames";
}
