// The frame builder: which slot a build fills, when it converts, and what the frame holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/flags.h"
#include "present/frames.h"
#include "present/mode_switch.h"
#include "screen/pages.h"
#include "screen/screen.h"
#include "screen/surface.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fresh_state.h"
#include "tests/support/headless_runtime.h"
#include "tests/support/poll_until.h"

namespace {

constexpr uint32_t black = 0xFF000000;
constexpr uint32_t blue = 0xFF0000AA;
constexpr uint32_t white = 0xFFFFFFFF;

// The display page of these tests is the screen's own page 0, whose palette has colour 0
// black, colour 1 blue and colour 15 white: the 640 by 480 mode 12 page, or the initial
// 640 by 400 text page.
void make_display_page(uint16_t width, uint16_t height) {
  screen_start();
  if (height == 480) set_screen_mode(12, 0, 0, 0, 0, 1);
  ASSERT_EQ(display_surface().width, width);
  ASSERT_EQ(display_surface().height, height);
}

void set_pixel(int x, int y, uint8_t colour) {
  std::lock_guard lock(page_lock);
  display_surface().pixels[y * display_surface().width + x] = colour;
}

class FrameBuilder : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    make_display_page(640, 480);
  }

  static std::string states() {
    std::lock_guard lock(hand_off.frame_slot_lock);
    std::string text;
    for (const frame_slot& slot : hand_off.frame_slots) text += "?FLRS"[int(slot.mark.state)];
    return text;
  }

  // The front end's take, as take_frame makes it.
  static frame_take front_end_takes() { return take_frame_from_slots(); }

  static int newest_ready() {
    std::lock_guard lock(hand_off.frame_slot_lock);
    int newest = -1;
    for (int i = 0; i < frame_slot_count; ++i) {
      if (hand_off.frame_slots[i].mark.state != slot_state::ready) continue;
      if (newest < 0 || hand_off.frame_slots[i].mark.number > hand_off.frame_slots[newest].mark.number)
        newest = i;
    }
    return newest;
  }

  static uint32_t frame_pixel(int slot, int x, int y) {
    const frame_slot& s = hand_off.frame_slots[slot];
    return s.rgba[size_t(y) * s.width + x];
  }
};

}  // namespace

TEST_F(FrameBuilder, FirstBuildConvertsThePageThroughItsPalette) {
  set_pixel(0, 0, 15);
  set_pixel(639, 479, 1);
  build_frame();
  ASSERT_EQ(states(), "FFR");
  EXPECT_EQ(hand_off.last_built_number.load(), 1);
  const frame_slot& slot = hand_off.frame_slots[2];
  EXPECT_EQ(slot.width, 640);
  EXPECT_EQ(slot.height, 480);
  EXPECT_EQ(frame_pixel(2, 0, 0), white);
  EXPECT_EQ(frame_pixel(2, 1, 0), black);
  EXPECT_EQ(frame_pixel(2, 639, 479), blue);
  EXPECT_EQ(hand_off.frame_valid.load(), 1);
}

TEST_F(FrameBuilder, UnchangedPageDropsItsSlotButStillCountsTheBuild) {
  build_frame();
  ASSERT_EQ(front_end_takes().taken, 2);
  for (int64_t expected = 2; expected <= 4; ++expected) {
    build_frame();
    EXPECT_EQ(states(), "FFS") << "build " << expected;
    EXPECT_EQ(hand_off.last_built_number.load(), expected) << "build " << expected;
    EXPECT_FALSE(front_end_takes().newly_taken) << "build " << expected;
  }
}

// The front end hears of a build only when it made a new frame: a build of an unchanged page
// must not make the window draw again or wake a sleeping front end.
int tells = 0;

TEST_F(FrameBuilder, OnlyANewFrameIsToldToTheFrontEnd) {
  tells = 0;
  tell_of_new_frames([] { ++tells; });
  build_frame();
  EXPECT_EQ(tells, 1);
  front_end_takes();
  for (int build = 0; build < 3; ++build) {
    build_frame();
    EXPECT_EQ(tells, 1) << "build " << build;
  }
  set_pixel(5, 5, 1);
  build_frame();
  EXPECT_EQ(tells, 2);
}

// Builds convert only the rows that changed since their slot was last filled, and the window
// uploads only the rows in which a frame differs from the one its texture holds, a terminal
// only the span of those rows. Whichever frames the window takes or skips, and however many
// rows apart a build's changes lie (more than a set of rows has bands for), each frame and the
// window's texture hold exactly the whole page converted, and each frame's colour indexes,
// and a terminal's copy of them, exactly the page's.
TEST_F(FrameBuilder, ConvertedAndUploadedBandsGiveTheWholePage) {
  std::vector<uint32_t> texture;
  std::vector<uint8_t> text_copy;
  int64_t texture_number = 0;
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  auto whole_page = [] {
    std::lock_guard lock(page_lock);
    const surface& page = display_surface();
    std::vector<uint32_t> converted(size_t(page.width) * page.height);
    for (size_t i = 0; i < converted.size(); ++i) converted[i] = page.palette[page.pixels[i]];
    return converted;
  };
  auto page_indexes = [] {
    std::lock_guard lock(page_lock);
    const surface& page = display_surface();
    return std::vector<uint8_t>(page.pixels, page.pixels + size_t(page.width) * page.height);
  };
  for (int build = 0; build < 200; ++build) {
    const uint32_t change = next() % 8;
    if (change < 5) {
      const uint32_t pixels = 1 + next() % 8;
      for (uint32_t n = 0; n < pixels; ++n)
        set_pixel(int(next() % 640), int(next() % 480), uint8_t(next() % 16));
    } else if (change == 5) {
      std::lock_guard lock(page_lock);
      display_surface().palette[next() % 16] = 0xFF000000u | (next() & 0xFFFFFF);
    }  // else the page is unchanged
    build_frame();
    const int ready = newest_ready();
    if (ready >= 0) {
      const frame_slot& slot = hand_off.frame_slots[ready];
      ASSERT_EQ(std::vector<uint32_t>(slot.rgba.begin(), slot.rgba.begin() + 640 * 480), whole_page())
          << "build " << build;
      ASSERT_EQ(std::vector<uint8_t>(slot.indexes.begin(), slot.indexes.begin() + 640 * 480), page_indexes())
          << "build " << build;
    }
    if (next() % 3 == 0) continue;  // the window skips this pass
    const frame_take take = front_end_takes();
    if (!take.newly_taken) continue;
    const frame_slot& slot = hand_off.frame_slots[take.taken];
    texture.resize(size_t(slot.width) * slot.height);
    text_copy.resize(texture.size());
    const row_set rows = rows_since(slot, texture_number);
    for (const row_band& band : rows) {
      for (int y = band.first; y <= band.last; ++y)
        std::memcpy(&texture[size_t(y) * slot.width], &slot.rgba[size_t(y) * slot.width],
                    slot.width * sizeof(uint32_t));
    }
    for (int y = rows.span().first; y <= rows.span().last; ++y) {
      std::memcpy(&text_copy[size_t(y) * slot.width], &slot.indexes[size_t(y) * slot.width], slot.width);
    }
    texture_number = slot.mark.number;
    ASSERT_EQ(texture, whole_page()) << "build " << build;
    ASSERT_EQ(text_copy, page_indexes()) << "build " << build;
  }
}

TEST_F(FrameBuilder, EachKindOfChangeBuildsANewFrame) {
  struct Case {
    const char* name;
    void (*change)();
    uint32_t expected_top_left;
  };
  const Case cases[] = {
      {"a pixel", [] { set_pixel(0, 0, 1); }, blue},
      {"only a palette entry",
       [] {
         std::lock_guard lock(page_lock);
         display_surface().palette[0] = white;
       },
       white},
      {"a mode switch to a page equal to the last one",
       [] {
         screen_start();
         set_screen_mode(12, 0, 0, 0, 0, 1);
       },
       black},
      {"nothing, with hand_off.force_new_frame set", [] { hand_off.force_new_frame = 1; }, black},
      {"the page size", [] { make_display_page(640, 400); }, black},
  };
  for (const Case& c : cases) {
    SetUp();
    build_frame();
    front_end_takes();
    c.change();
    build_frame();
    const int slot = newest_ready();
    ASSERT_GE(slot, 0) << c.name << ": no new frame, slots " << states();
    EXPECT_EQ(frame_pixel(slot, 0, 0), c.expected_top_left) << c.name;
    EXPECT_EQ(hand_off.frame_slots[slot].height, display_surface().height) << c.name;
    EXPECT_EQ(hand_off.force_new_frame.load(), 0) << c.name;
  }
}

TEST_F(FrameBuilder, TwoFramesBeforeTheWindowTakesEither) {
  build_frame();
  set_pixel(5, 5, 1);
  build_frame();
  ASSERT_EQ(states(), "FRR");
  const frame_take take = front_end_takes();
  EXPECT_EQ(take.taken, 1);
  EXPECT_EQ(frame_pixel(1, 5, 5), blue);
  EXPECT_EQ(states(), "FSF");
}

TEST_F(FrameBuilder, WithOneShownAndTwoReadyTheOlderReadyIsOverwritten) {
  build_frame();  // slot 2
  front_end_takes();
  set_pixel(1, 1, 1);
  build_frame();  // slot 1, number 2
  set_pixel(1, 1, 15);
  build_frame();  // slot 0, number 3
  ASSERT_EQ(states(), "RRS");
  set_pixel(1, 1, 0);
  build_frame();  // overwrites slot 1 (number 2), which is never shown
  EXPECT_EQ(states(), "RRS");
  EXPECT_EQ(hand_off.frame_slots[1].mark.number, 4);
  EXPECT_EQ(hand_off.frame_slots[0].mark.number, 3);
  const frame_take take = front_end_takes();
  EXPECT_EQ(take.taken, 1);
  EXPECT_EQ(frame_pixel(1, 1, 1), black);
  EXPECT_EQ(states(), "FSF");
}

TEST_F(FrameBuilder, ParkedForAModeSwitchItBuildsNothing) {
  hand_off.frame_pause_state = frame_pause_requested;
  hand_off.auto_present_state = auto_present_last_frame;
  build_frame();
  EXPECT_EQ(hand_off.frame_pause_state.load(), frame_pause_paused);
  EXPECT_EQ(states(), "FFF");
  EXPECT_EQ(hand_off.last_built_number.load(), 0);
  EXPECT_EQ(hand_off.auto_present_state.load(), auto_present_manual) << "the hand-over still completes";

  hand_off.frame_pause_state = frame_pause_idle;
  build_frame();
  EXPECT_EQ(states(), "FFR");
}

TEST_F(FrameBuilder, PresentFrameInManualPresentationBuildsAtOnce) {
  hand_off.auto_present_state = auto_present_manual;
  present_frame();
  EXPECT_EQ(states(), "FFR");
  front_end_takes();
  set_pixel(3, 3, 15);
  present_frame();
  const int slot = newest_ready();
  ASSERT_GE(slot, 0);
  EXPECT_EQ(frame_pixel(slot, 3, 3), white);
  EXPECT_EQ(hand_off.auto_present_state.load(), auto_present_manual);
  auto_present();
  EXPECT_EQ(hand_off.auto_present_state.load(), auto_present_automatic);
}

TEST_F(FrameBuilder, AnAutomaticBuildHandsOverOnlyWhenAskedBeforeItBegan) {
  // The program asks for its frame while an automatic build is under way: that build may
  // have read the page before the program finished drawing, so the request stays pending
  // for the next build.
  std::unique_lock page(page_lock);
  std::thread housekeeping(build_frame);
  ASSERT_TRUE(poll_until([] { return states().find('L') != std::string::npos; }, 10000)) << states();
  hand_off.auto_present_state = auto_present_last_frame;
  page.unlock();
  housekeeping.join();
  EXPECT_EQ(hand_off.auto_present_state.load(), auto_present_last_frame);

  build_frame();
  EXPECT_EQ(hand_off.auto_present_state.load(), auto_present_manual);
}

TEST_F(FrameBuilder, PresentFrameStopsWaitingWhenTheProgramEnds) {
  // No housekeeping thread runs here, so no build would ever end the hand-over wait.
  flags.program_exiting = 1;
  present_frame();
  EXPECT_EQ(hand_off.auto_present_state.load(), auto_present_last_frame);
  EXPECT_EQ(states(), "FFF");
}

// A mode switch that runs out of memory frees the old pages and raises its 502 box with no
// page 0 made; the builder must read nothing of the freed record meanwhile.
TEST_F(FrameBuilder, BuildsNothingFromThePagesAFailedModeSwitchFreed) {
  build_frame();
  {
    std::lock_guard lock(page_lock);
    free_surface(screen.page_table[0]);
  }
  hand_off.force_new_frame = 1;
  build_frame();
  EXPECT_EQ(hand_off.force_new_frame.load(), 1) << "a frame was converted from a freed page";
}
