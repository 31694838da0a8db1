/*
 * Gives fit_page a room, a device pixel ratio, a mode and a smoothing flag, and checks the canvas
 * size it returns in CSS pixels and in device pixels, with the smoothing chosen. Beside the exact
 * sizes from the table, it checks rules that hold across the cases: the canvas stays within a room
 * that has a size, and its CSS width times the ratio is its pixel width.
 */
#include "web/page_fit.h"

#include <gtest/gtest.h>

#include <cmath>

// The room the page gives the canvas (CSS pixels, what the bar under it leaves), the device's
// pixels per CSS pixel and the mode, for a 640x480 frame.
TEST(PageFit, TheWholeFrameInTheRoomCrispAtWholeFactors) {
  struct Case {
    const char* name;
    double room_width, room_height, ratio;
    int mode;
    bool smooth;
    // In the order CSS width, CSS height, pixel width, pixel height, smooth.
    page_fit expected;
  };
  // Mode 0 looks for a whole number of device pixels per frame pixel: 1024x740 at ratio 2 is
  // 2048x1480, which holds 640x480 three times, so 1920x1440, or 960x720 in CSS pixels. A room
  // under 640x480 CSS pixels gets a smooth fit with device pixels rounded down: 390 at ratio 3 is
  // 1170 wide, and 877.5 high becomes 877. Mode 1 fills the room; mode 2 keeps the proportions.
  const Case cases[] = {
      {"a desktop window: 1x", 1024, 740, 1, 0, false, {640, 480, 640, 480, false}},
      {"a large window: the largest whole factor", 1920, 1040, 1, 0, false, {1280, 960, 1280, 960, false}},
      {"at 2 device pixels a CSS pixel: 3 device pixels a frame pixel",
       1024,
       740,
       2,
       0,
       false,
       {960, 720, 1920, 1440, false}},
      {"at 1.5: no whole factor fits above 1x, so 1x (1.5 device pixels, nearest)",
       800,
       600,
       1.5,
       0,
       false,
       {640, 480, 960, 720, false}},
      {"at 1.5 with room: 2 device pixels a frame pixel",
       1000,
       740,
       1.5,
       0,
       false,
       {640 * 2 / 1.5, 480 * 2 / 1.5, 1280, 960, false}},
      {"a phone in portrait (390x844 less the bar), 3x: the width, smooth",
       390,
       780,
       3,
       0,
       false,
       {390, 877.0 / 3, 1170, 877, true}},
      {"a phone in landscape (844x390 less the bar), 3x: the height, smooth",
       844,
       330,
       3,
       0,
       false,
       {440, 330, 1320, 990, true}},
      {"a soft keyboard over the lower 336 px of a phone in portrait",
       390,
       452,
       3,
       0,
       false,
       {390, 877.0 / 3, 1170, 877, true}},
      {"a 1366x768 laptop at 200 % zoom", 683, 340, 2, 0, false, {453, 340, 906, 680, true}},
      {"the smallest phone, 320x480", 320, 424, 2, 0, false, {320, 240, 640, 480, true}},
      {"full screen stretched, sharp", 1920, 1080, 1, 1, false, {1920, 1080, 1920, 1080, false}},
      {"full screen stretched, smooth, at 2", 960, 540, 2, 1, true, {960, 540, 1920, 1080, true}},
      {"full screen in proportion: bars left and right",
       1920,
       1080,
       1,
       2,
       false,
       {1440, 1080, 1440, 1080, false}},
      {"full screen in proportion, smooth, on a phone", 844, 390, 3, 2, true, {520, 390, 1560, 1170, true}},
      {"a room of no size", 0, 0, 1, 0, false, {1, 1, 1, 1, true}},
  };
  for (const Case& c : cases) {
    const page_fit fit = fit_page(c.room_width, c.room_height, c.ratio, 640, 480, c.mode, c.smooth);
    EXPECT_EQ(fit.pixel_width, c.expected.pixel_width) << c.name;
    EXPECT_EQ(fit.pixel_height, c.expected.pixel_height) << c.name;
    // CSS sizes can be fractions, such as 877 / 3, so they are compared with a tolerance, while
    // device pixels must match exactly.
    EXPECT_NEAR(fit.css_width, c.expected.css_width, 1e-9) << c.name;
    EXPECT_NEAR(fit.css_height, c.expected.css_height, 1e-9) << c.name;
    EXPECT_EQ(fit.smooth, c.expected.smooth) << c.name;
    // Never out of the room, and a canvas's pixels are the device's it covers.
    if (c.room_width > 0) {
      // A room of no size is left out because its canvas is still 1x1, larger than the room.
      EXPECT_LE(fit.css_width, c.room_width + 1e-9) << c.name;
      EXPECT_LE(fit.css_height, c.room_height + 1e-9) << c.name;
    }
    EXPECT_NEAR(fit.css_width * c.ratio, fit.pixel_width, 1e-9) << c.name;
  }
}
