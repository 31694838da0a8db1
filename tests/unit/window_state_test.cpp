// The window side without OpenGL: placement of the frame, the Alt+Enter cycle and the
// window-size decisions of draw_window.
#include "window/window_state.h"

#include <gtest/gtest.h>

#include <string>

#include "present/frames.h"

namespace {

// Puts every field into one string, so a single comparison covers the whole placement and a
// failure shows both in full. std::to_string prints six decimals, so scales that differ only
// beyond that count as equal: 0.8333333f reads 0.833333.
std::string describe(const placement& p) {
  return "(" + std::to_string(p.x0) + "," + std::to_string(p.y0) + ")-(" + std::to_string(p.x1) + "," +
         std::to_string(p.y1) + ") scale " + std::to_string(p.scale_x) + " x " + std::to_string(p.scale_y) +
         " bars " + std::to_string(int(p.bar_mode)) + (p.smooth ? " smooth" : " sharp");
}

}  // namespace

// place_frame gets all it needs as arguments, so these rows need no start calls. Outside full
// screen the frame stays 1:1 and sharp whatever the smoothing flag says, even when the window is
// smaller than the frame.
TEST(Placement, FrameLandsWhereTheModeAndWindowSay) {
  struct Case {
    const char* name;
    int32_t window_w, window_h, frame_w, frame_h, mode;
    bool smooth_scaling;
    placement expected;
  };
  // Kept mode uses the smaller of the two ratios and centres the rest. On 1080x1920 that is 1080 /
  // 640 = 1.6875, so the height is 810 and the bars are (1920 - 810) / 2 = 555, with the last row
  // at 555 + 810 - 1 = 1364. Equal ratios leave no bars.
  const Case cases[] = {
      {"equal sizes", 640, 480, 640, 480, fullscreen_off, false, {0, 0, 639, 479, 1, 1, bars_none, false}},
      {"equal sizes in full screen stay sharp",
       640,
       480,
       640,
       480,
       fullscreen_kept,
       true,
       {0, 0, 639, 479, 1, 1, bars_none, false}},
      {"resized window: 1:1 at the top left",
       800,
       700,
       640,
       480,
       fullscreen_off,
       false,
       {0, 0, 639, 479, 1, 1, bars_none, false}},
      {"smaller window: 1:1 at the top left",
       300,
       200,
       640,
       480,
       fullscreen_off,
       true,
       {0, 0, 639, 479, 1, 1, bars_none, false}},
      {"stretched on 1920x1080",
       1920,
       1080,
       640,
       480,
       fullscreen_stretched,
       false,
       {0, 0, 1919, 1079, 3, 2.25f, bars_none, false}},
      {"stretched smooth",
       1920,
       1080,
       640,
       480,
       fullscreen_stretched,
       true,
       {0, 0, 1919, 1079, 3, 2.25f, bars_none, true}},
      {"kept on 1920x1080: bars of 240 left and right",
       1920,
       1080,
       640,
       480,
       fullscreen_kept,
       false,
       {240, 0, 1679, 1079, 2.25f, 2.25f, bars_left_right, false}},
      {"kept on a tall screen: bars above and below",
       1080,
       1920,
       640,
       480,
       fullscreen_kept,
       false,
       {0, 555, 1079, 1364, 1.6875f, 1.6875f, bars_above_below, false}},
      {"kept with equal aspects fills the screen",
       1280,
       960,
       640,
       480,
       fullscreen_kept,
       true,
       {0, 0, 1279, 959, 2, 2, bars_none, true}},
      {"kept, the initial 640x400 page",
       1920,
       1080,
       640,
       400,
       fullscreen_kept,
       false,
       {96, 0, 1823, 1079, 2.7f, 2.7f, bars_left_right, false}},
  };
  for (const Case& c : cases) {
    const placement p = place_frame(c.window_w, c.window_h, c.frame_w, c.frame_h, c.mode, c.smooth_scaling);
    EXPECT_EQ(describe(p), describe(c.expected)) << c.name;
  }
}

// The cycle ends in a window with the smoothing flag still set. That does no harm to the next
// round, because the step out of a window always starts with stretched and sharp.
TEST(FullscreenSwitch, FivePressesWalkTheCycleBackToAWindow) {
  // Each press is carried out (as draw_window does) before the next.
  struct Step {
    int32_t mode;
    bool smooth;
  };
  const Step cycle[] = {
      {fullscreen_stretched, false}, {fullscreen_stretched, true}, {fullscreen_kept, false},
      {fullscreen_kept, true},       {fullscreen_off, true},
  };
  frames_start();
  window_state_start();
  int press = 0;
  for (const Step& expected : cycle) {
    ++press;
    // Cleared before each press, so the check below sees what this press did and not an earlier
    // one.
    hand_off.force_new_frame = 0;
    fullscreen_switch();
    EXPECT_EQ(hand_off.force_new_frame.load(), 1) << "press " << press;
    const int32_t request = window_side.fullscreen_request.load();
    // On the second and fourth press only the smoothing changes and no request is made; without
    // this test fullscreen_none would overwrite the mode in force.
    if (request != fullscreen_none) window_side.fullscreen_mode = request;
    window_side.fullscreen_request = fullscreen_none;
    EXPECT_EQ(window_side.fullscreen_mode.load(), expected.mode) << "press " << press;
    EXPECT_EQ(window_side.smooth_scaling.load(), expected.smooth) << "press " << press;
  }
}

// The step starts from the pending request if there is one, otherwise from the mode in force, so
// quick presses advance the cycle even before a plan has carried them out.
TEST(FullscreenSwitch, StepsFromAPendingRequestOrTheModeInForce) {
  struct Case {
    const char* name;
    int32_t request, mode;
    bool smooth;
    // A request of fullscreen_none in the result means that the mode in force stays and at most
    // the smoothing changes.
    fullscreen_step expected;
  };
  // Stretched and sharp in force needs only smoothing, so the request is none. While stretched is
  // still pending it must be requested again, or the step would cancel it. From a pending kept and
  // smooth the next stop is the window, which is already in force, so the result is none instead
  // of fullscreen_off.
  const Case cases[] = {
      {"window, sharp", fullscreen_none, fullscreen_off, false, {fullscreen_stretched, false}},
      {"window left smooth from the last cycle",
       fullscreen_none,
       fullscreen_off,
       true,
       {fullscreen_stretched, false}},
      {"stretched sharp", fullscreen_none, fullscreen_stretched, false, {fullscreen_none, true}},
      {"stretched smooth", fullscreen_none, fullscreen_stretched, true, {fullscreen_kept, false}},
      {"kept sharp", fullscreen_none, fullscreen_kept, false, {fullscreen_none, true}},
      {"kept smooth", fullscreen_none, fullscreen_kept, true, {fullscreen_off, true}},
      {"pending stretched, not yet carried out",
       fullscreen_stretched,
       fullscreen_off,
       false,
       {fullscreen_stretched, true}},
      {"pending kept from a window", fullscreen_kept, fullscreen_off, false, {fullscreen_kept, true}},
      {"pending kept smooth, back to the window in force",
       fullscreen_kept,
       fullscreen_off,
       true,
       {fullscreen_none, true}},
  };
  for (const Case& c : cases) {
    const fullscreen_step step = next_fullscreen_step(c.request, c.mode, c.smooth);
    EXPECT_EQ(step.request, c.expected.request) << c.name;
    EXPECT_EQ(step.smooth, c.expected.smooth) << c.name;
  }
}

// window_side is a global that the tests also write to directly; starting it again here keeps one
// test's mode, flags and sizes out of the next.
class WindowPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    frames_start();
    window_state_start();
    // Gives the first plan a window size to compare with the frame.
    note_window_size(640, 400);  // the window appears at its creation size
  }
};

// Follows one resize through its whole course: the plan asks for the size, the report of that size
// ends the wait and calls for a redraw, and the next plan uses that redraw up.
TEST_F(WindowPlan, TheWindowGrowsToTheFirstFrameOfTheGamePage) {
  EXPECT_FALSE(plan_window(640, 400).reshape_to_frame) << "initial page: the window fits";
  const window_actions grow = plan_window(640, 480);
  EXPECT_TRUE(grow.reshape_to_frame);
  EXPECT_FALSE(grow.leave_fullscreen) << "a window kept at the frame size stays where it is";
  EXPECT_TRUE(window_side.resize_pending);
  // The placement is made for the size asked for, not for the 640x400 the window still has.
  EXPECT_EQ(describe(window_side.dest), describe({0, 0, 639, 479, 1, 1, bars_none, false}));
  note_window_size(640, 480);
  EXPECT_FALSE(window_side.resize_pending);
  EXPECT_TRUE(window_side.redraw_needed);
  EXPECT_FALSE(plan_window(640, 480).reshape_to_frame);
  EXPECT_FALSE(window_side.redraw_needed);
}

// Outside full screen the window follows the frame, so a size chosen by the user is answered with
// a new request at the next plan.
TEST_F(WindowPlan, AResizedWindowIsSetBackToTheFrameSize) {
  plan_window(640, 480);
  note_window_size(640, 480);
  note_window_size(900, 700);  // the user drags the border
  EXPECT_TRUE(plan_window(640, 480).reshape_to_frame);
  EXPECT_EQ(describe(window_side.dest), describe({0, 0, 639, 479, 1, 1, bars_none, false}));
}

// While the manager holds the window, asking for a size is pointless, so the frame is fitted to
// the window instead of the window to the frame. Once let go, the window is asked for the frame
// size again.
TEST_F(WindowPlan, AWindowTheManagerHoldsShowsTheWholeFrameCentredUntilItIsLetGo) {
  plan_window(640, 480);
  note_window_size(640, 480);
  window_side.smooth_scaling = true;  // left from an earlier full screen: a window stays sharp
  note_window_size(1920, 1050);       // maximised
  // The manager's state can show after its new size: the size asked for meanwhile never comes.
  EXPECT_TRUE(plan_window(640, 480).reshape_to_frame);
  window_side.held_by_manager = true;
  EXPECT_FALSE(plan_window(640, 480).reshape_to_frame) << "a held window is not asked for a size";
  // A size still pending would hold back full-screen requests and keep window_needs_drawing true,
  // so the plan must give it up here.
  EXPECT_FALSE(window_side.resize_pending);
  // The height limits the scale: 1050 / 480 = 2.1875 gives a width of 1400, and (1920 - 1400) / 2
  // = 260. Sharp is expected although the smoothing flag is set.
  EXPECT_EQ(describe(window_side.dest),
            describe({260, 0, 1659, 1049, 2.1875f, 2.1875f, bars_left_right, false}));
  window_side.held_by_manager = false;
  note_window_size(640, 400);  // a tall window, held too
  window_side.held_by_manager = true;
  plan_window(640, 480);
  // The two scales differ because the width 640 * 400 / 480 = 533.33 becomes 533 whole pixels, and
  // each scale is the drawn size over the frame size: 533 / 640 and 400 / 480.
  EXPECT_EQ(describe(window_side.dest),
            describe({54, 0, 586, 399, 0.8328125f, 0.8333333f, bars_left_right, false}));

  window_side.held_by_manager = false;  // let go at the size it had before
  note_window_size(900, 700);
  EXPECT_TRUE(plan_window(640, 480).reshape_to_frame);
  note_window_size(640, 480);
  EXPECT_FALSE(plan_window(640, 480).reshape_to_frame);
  EXPECT_EQ(describe(window_side.dest), describe({0, 0, 639, 479, 1, 1, bars_none, false}));
}

// Entering full screen has to wait until the window has the size last asked for; the request stays
// stored meanwhile.
TEST_F(WindowPlan, FullScreenRequestsWaitForAPendingResize) {
  plan_window(640, 480);  // asks for 640x480
  fullscreen_switch();
  EXPECT_FALSE(plan_window(640, 480).enter_fullscreen);
  EXPECT_EQ(window_side.fullscreen_request.load(), fullscreen_stretched);
  note_window_size(640, 480);
  EXPECT_TRUE(plan_window(640, 480).enter_fullscreen);
  // The plan that carries out a request moves it into the mode in force and empties the request,
  // so it is acted on once.
  EXPECT_EQ(window_side.fullscreen_mode.load(), fullscreen_stretched);
  EXPECT_EQ(window_side.fullscreen_request.load(), fullscreen_none);

  note_window_size(1920, 1080);
  const window_actions in_full_screen = plan_window(640, 480);
  EXPECT_FALSE(in_full_screen.reshape_to_frame) << "full screen is not held to the frame size";
  // Stretched mode scales each axis by itself: 1920 / 640 = 3 and 1080 / 480 = 2.25.
  EXPECT_EQ(describe(window_side.dest), describe({0, 0, 1919, 1079, 3, 2.25f, bars_none, false}));

  // These presses change how the frame fills the screen, not whether it does, so each plan must
  // leave the window alone.
  for (int press = 0; press < 3; ++press) {
    fullscreen_switch();
    const window_actions step = plan_window(640, 480);
    EXPECT_FALSE(step.enter_fullscreen || step.reshape_to_frame || step.leave_fullscreen)
        << "press " << press;
  }
  EXPECT_EQ(window_side.fullscreen_mode.load(), fullscreen_kept);
  // 640 * 2.25 = 1440 columns, with (1920 - 1440) / 2 = 240 on each side.
  EXPECT_EQ(describe(window_side.dest), describe({240, 0, 1679, 1079, 2.25f, 2.25f, bars_left_right, true}));

  fullscreen_switch();
  const window_actions leaving = plan_window(640, 480);
  // Leaving goes together with a reshape, as the window still has the 1920x1080 of the full
  // screen, and the new size is then pending as after any other request.
  EXPECT_TRUE(leaving.reshape_to_frame && leaving.leave_fullscreen)
      << "leaving full screen restores the window";
  EXPECT_EQ(window_side.fullscreen_mode.load(), fullscreen_off);
  EXPECT_TRUE(window_side.resize_pending);
}

// window_needs_drawing takes the newer frame as an argument and reads the rest from window_side. A
// pending size counts as a reason to draw, so drawing goes on while the window has not yet
// answered.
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
    window_side.resize_pending = c.resize_pending;
    window_side.redraw_needed = c.redraw_needed;
    window_side.fullscreen_request = c.request;
    EXPECT_EQ(window_needs_drawing(c.newer_frame), c.expected) << c.name;
  }
}
