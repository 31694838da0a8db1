// The window side without OpenGL: the window-size and full-screen decisions of draw_window.
#include "window/window_state.h"

#include <gtest/gtest.h>

#include "present/frames.h"
#include "present/full_screen.h"
#include "tests/support/placement_text.h"

// The plans work on the globals window_side and full_screen, so each test starts them afresh and
// does not depend on the order of the tests.
class WindowPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    frames_start();
    full_screen_start();
    window_state_start();
    note_window_size(640, 400);  // the window appears at its creation size
  }
};

TEST_F(WindowPlan, TheWindowGrowsToTheFirstFrameOfTheGamePage) {
  EXPECT_FALSE(plan_window(640, 400).reshape_to_frame) << "initial page: the window fits";
  const window_actions grow = plan_window(640, 480);
  EXPECT_TRUE(grow.reshape_to_frame);
  EXPECT_FALSE(grow.leave_fullscreen) << "a window kept at the frame size stays where it is";
  // The request stays pending until note_window_size reports the size asked for.
  EXPECT_TRUE(window_side.resize_pending);
  EXPECT_EQ(placement_text(window_side.dest), placement_text({0, 0, 639, 479, 1, 1, bars_none, false}));
  note_window_size(640, 480);
  EXPECT_FALSE(window_side.resize_pending);
  EXPECT_TRUE(window_side.redraw_needed);
  EXPECT_FALSE(plan_window(640, 480).reshape_to_frame);
  // note_window_size sets the redraw flag and plan_window clears it, so one reshape leads to one
  // redraw.
  EXPECT_FALSE(window_side.redraw_needed);
}

TEST_F(WindowPlan, AResizedWindowIsSetBackToTheFrameSize) {
  plan_window(640, 480);
  note_window_size(640, 480);
  note_window_size(900, 700);  // the user drags the border
  EXPECT_TRUE(plan_window(640, 480).reshape_to_frame);
  // The frame is already placed 1:1 for the size asked for, before the window has changed. Corners
  // are inclusive, hence 639 and 479.
  EXPECT_EQ(placement_text(window_side.dest), placement_text({0, 0, 639, 479, 1, 1, bars_none, false}));
}

TEST_F(WindowPlan, AWindowTheManagerHoldsShowsTheWholeFrameCentredUntilItIsLetGo) {
  plan_window(640, 480);
  note_window_size(640, 480);
  full_screen.smooth_scaling = true;  // left from an earlier full screen: a window stays sharp
  note_window_size(1920, 1050);       // maximised
  // The manager's state can show after its new size: the size asked for meanwhile never comes.
  EXPECT_TRUE(plan_window(640, 480).reshape_to_frame);
  window_side.held_by_manager = true;
  EXPECT_FALSE(plan_window(640, 480).reshape_to_frame) << "a held window is not asked for a size";
  // The plan has to drop the pending size: the manager will not grant it, and full-screen requests
  // wait as long as it is pending.
  EXPECT_FALSE(window_side.resize_pending);
  // The smaller of 1920 / 640 = 3 and 1050 / 480 = 2.1875 is used. The frame is then 1400 wide,
  // which leaves 520, or 260 on each side.
  EXPECT_EQ(placement_text(window_side.dest),
            placement_text({260, 0, 1659, 1049, 2.1875f, 2.1875f, bars_left_right, false}));
  window_side.held_by_manager = false;
  note_window_size(640, 400);  // a tall window, held too
  window_side.held_by_manager = true;
  plan_window(640, 480);
  // The scale 400 / 480 gives a width of 533.33, cut to 533 whole pixels, so the horizontal scale
  // becomes 533 / 640 = 0.8328125. The 107 columns left over split into 54 on the left and 53 on
  // the right.
  EXPECT_EQ(placement_text(window_side.dest),
            placement_text({54, 0, 586, 399, 0.8328125f, 0.8333333f, bars_left_right, false}));

  window_side.held_by_manager = false;  // let go at the size it had before
  note_window_size(900, 700);
  EXPECT_TRUE(plan_window(640, 480).reshape_to_frame);
  note_window_size(640, 480);
  EXPECT_FALSE(plan_window(640, 480).reshape_to_frame);
  EXPECT_EQ(placement_text(window_side.dest), placement_text({0, 0, 639, 479, 1, 1, bars_none, false}));
}

// A request made during a resize is kept, not lost: it becomes the mode in force with the first
// plan after the size has arrived.
TEST_F(WindowPlan, FullScreenRequestsWaitForAPendingResize) {
  plan_window(640, 480);  // asks for 640x480
  fullscreen_switch();
  EXPECT_FALSE(plan_window(640, 480).enter_fullscreen);
  EXPECT_EQ(full_screen.request.load(), fullscreen_stretched);
  note_window_size(640, 480);
  EXPECT_TRUE(plan_window(640, 480).enter_fullscreen);
  EXPECT_EQ(full_screen.mode.load(), fullscreen_stretched);
  EXPECT_EQ(full_screen.request.load(), fullscreen_none);

  note_window_size(1920, 1080);
  const window_actions in_full_screen = plan_window(640, 480);
  EXPECT_FALSE(in_full_screen.reshape_to_frame) << "full screen is not held to the frame size";
  EXPECT_EQ(placement_text(window_side.dest), placement_text({0, 0, 1919, 1079, 3, 2.25f, bars_none, false}));

  // The three presses give stretched smooth, kept sharp and kept smooth. All stay within full
  // screen, so no window action is due.
  for (int press = 0; press < 3; ++press) {
    fullscreen_switch();
    const window_actions step = plan_window(640, 480);
    EXPECT_FALSE(step.enter_fullscreen || step.reshape_to_frame || step.leave_fullscreen)
        << "press " << press;
  }
  EXPECT_EQ(full_screen.mode.load(), fullscreen_kept);
  EXPECT_EQ(placement_text(window_side.dest),
            placement_text({240, 0, 1679, 1079, 2.25f, 2.25f, bars_left_right, true}));

  fullscreen_switch();
  const window_actions leaving = plan_window(640, 480);
  // The window still has its full-screen size of 1920x1080 here, so it must be both reshaped and
  // taken out of full screen.
  EXPECT_TRUE(leaving.reshape_to_frame && leaving.leave_fullscreen)
      << "leaving full screen restores the window";
  EXPECT_EQ(full_screen.mode.load(), fullscreen_off);
  EXPECT_TRUE(window_side.resize_pending);
}

// Each of the four conditions is set alone, to show that any one of them is enough to draw.
TEST_F(WindowPlan, DrawsOnlyWhenSomethingChanged) {
  struct Case {
    const char* name;
    bool newer_frame;
    bool redraw_needed;
    int32_t request;
    bool resize_pending;
    bool expected;
  };
  const Case cases[] = {
      {"nothing new (a build of an unchanged page makes no frame)", false, false, fullscreen_none, false,
       false},
      {"a newer frame", true, false, fullscreen_none, false, true},
      {"a reshape", false, true, fullscreen_none, false, true},
      {"a full-screen request", false, false, fullscreen_kept, false, true},
      {"a size asked for that has not come", false, false, fullscreen_none, true, true},
  };
  for (const Case& c : cases) {
    // All three fields are written for every row, so nothing carries over from the row before.
    window_side.resize_pending = c.resize_pending;
    window_side.redraw_needed = c.redraw_needed;
    full_screen.request = c.request;
    EXPECT_EQ(window_needs_drawing(c.newer_frame), c.expected) << c.name;
  }
}
