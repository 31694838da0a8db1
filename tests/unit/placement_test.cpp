// The presentation core: where a frame lands for the window and for the browser, and the
// Alt+Enter cycle they share.
#include <gtest/gtest.h>

#include <string>

#include "present/frames.h"
#include "present/full_screen.h"
#include "present/placement.h"
#include "tests/support/placement_text.h"

TEST(Placement, FrameLandsWhereTheModeTheFitAndTheTargetSay) {
  // How a front end shows the frame: the full-screen mode with its smooth scaling, the
  // front end's fit outside full screen, and for a page the device's pixels per CSS pixel.
  struct view {
    int32_t mode;
    bool smooth_scaling;
    window_fit fit;
    float pixel_ratio = 1;
  };
  constexpr view window{fullscreen_off, false, window_fit::top_left};
  constexpr view window_left_smooth{fullscreen_off, true, window_fit::top_left};
  constexpr view maximised{fullscreen_off, true, window_fit::maximised};
  constexpr view page{fullscreen_off, false, window_fit::whole_factor};
  constexpr view stretched{fullscreen_stretched, false, window_fit::top_left};
  constexpr view stretched_smooth{fullscreen_stretched, true, window_fit::top_left};
  constexpr view stretched_page{fullscreen_stretched, false, window_fit::whole_factor};
  constexpr view kept{fullscreen_kept, false, window_fit::top_left};
  constexpr view kept_smooth{fullscreen_kept, true, window_fit::top_left};
  constexpr view kept_smooth_page{fullscreen_kept, true, window_fit::whole_factor};
  // A page on a device of 1.5, 2 and 3 pixels a CSS pixel: the target is the page's room in
  // device pixels.
  constexpr view page_at_1_5{fullscreen_off, false, window_fit::whole_factor, 1.5f};
  constexpr view page_at_2{fullscreen_off, false, window_fit::whole_factor, 2};
  constexpr view page_at_3{fullscreen_off, false, window_fit::whole_factor, 3};
  constexpr view kept_smooth_page_at_3{fullscreen_kept, true, window_fit::whole_factor, 3};
  constexpr bar_mode_value no_bars = bars_none, beside = bars_left_right, above = bars_above_below;
  struct Case {
    const char* name;
    int32_t target_w, target_h;
    view shown;
    placement expected;
    int32_t frame_w = 640, frame_h = 480;
  };
  const Case cases[] = {
      // In every mode and fit a frame of the target's size lands on it pixel for pixel, sharp.
      {"equal sizes", 640, 480, window, {0, 0, 639, 479, 1, 1, no_bars, false}},
      {"equal sizes, page", 640, 480, page, {0, 0, 639, 479, 1, 1, no_bars, false}},
      {"equal sizes, full screen", 640, 480, kept_smooth, {0, 0, 639, 479, 1, 1, no_bars, false}},
      // The window outside full screen: pixel for pixel at the top left until its size comes.
      {"window resized", 800, 700, window, {0, 0, 639, 479, 1, 1, no_bars, false}},
      {"window made smaller: cut", 300, 200, window_left_smooth, {0, 0, 639, 479, 1, 1, no_bars, false}},
      // A window the desktop holds maximised or tiled: whole, in proportion, sharp.
      {"maximised", 1920, 1050, maximised, {260, 0, 1659, 1049, 2.1875f, 2.1875f, beside, false}},
      {"maximised, small", 640, 400, maximised, {54, 0, 586, 399, 0.8328125f, 0.8333333f, beside, false}},
      // The page outside full screen: whole factors, centred, sharp; below 1x in proportion, smooth.
      {"page, 1024x768 viewport", 1024, 741, page, {192, 130, 831, 609, 1, 1, no_bars, false}},
      {"page, 640x400 frame", 1024, 741, page, {192, 170, 831, 569, 1, 1, no_bars, false}, 640, 400},
      {"page, 2x", 1920, 1000, page, {320, 20, 1599, 979, 2, 2, no_bars, false}},
      {"page, exactly 2x", 1280, 960, page, {0, 0, 1279, 959, 2, 2, no_bars, false}},
      {"page below 1x", 400, 300, page, {0, 0, 399, 299, 0.625f, 0.625f, no_bars, true}},
      {"page, portrait phone", 360, 640, page, {0, 185, 359, 454, 0.5625f, 0.5625f, above, true}},
      // The page in device pixels: whole factors of them from 1x in CSS pixels up, below 1x smooth.
      {"page at 2, 1024x740 CSS: 3 device pixels a frame pixel",
       2048,
       1480,
       page_at_2,
       {64, 20, 1983, 1459, 3, 3, no_bars, false}},
      {"page at 1.5, 800x600 CSS: 2 do not fit, so 1x, nearest",
       1200,
       900,
       page_at_1_5,
       {120, 90, 1079, 809, 1.5f, 1.5f, no_bars, false}},
      {"page at 1.5, 1000x740 CSS: 2 device pixels a frame pixel",
       1500,
       1110,
       page_at_1_5,
       {110, 75, 1389, 1034, 2, 2, no_bars, false}},
      {"page at 2, 320x424 CSS, the smallest phone under the bar",
       640,
       848,
       page_at_2,
       {0, 184, 639, 663, 1, 1, above, true}},
      {"page at 3, 390x780 CSS, a phone in portrait under the bar",
       1170,
       2340,
       page_at_3,
       {0, 732, 1169, 1608, 1.828125f, 1.8270833f, above, true}},
      {"page at 3, 390x452 CSS, a soft keyboard over the lower 336 px",
       1170,
       1356,
       page_at_3,
       {0, 240, 1169, 1116, 1.828125f, 1.8270833f, above, true}},
      {"page at 3, 844x330 CSS, a phone in landscape under the bar",
       2532,
       990,
       page_at_3,
       {606, 0, 1925, 989, 2.0625f, 2.0625f, beside, true}},
      {"page at 2, 683x340 CSS, a 1366x768 laptop at 200 %",
       1366,
       680,
       page_at_2,
       {230, 0, 1135, 679, 1.415625f, 1.4166666f, beside, true}},
      // Full screen, whatever the fit outside it.
      {"stretched", 1920, 1080, stretched, {0, 0, 1919, 1079, 3, 2.25f, no_bars, false}},
      {"stretched smooth", 1920, 1080, stretched_smooth, {0, 0, 1919, 1079, 3, 2.25f, no_bars, true}},
      {"stretched, page", 1920, 1080, stretched_page, {0, 0, 1919, 1079, 3, 2.25f, no_bars, false}},
      {"kept: bars of 240 beside", 1920, 1080, kept, {240, 0, 1679, 1079, 2.25f, 2.25f, beside, false}},
      {"kept smooth, page", 1920, 1080, kept_smooth_page, {240, 0, 1679, 1079, 2.25f, 2.25f, beside, true}},
      {"kept, tall screen", 1080, 1920, kept, {0, 555, 1079, 1364, 1.6875f, 1.6875f, above, false}},
      {"kept, equal aspects", 1280, 960, kept_smooth, {0, 0, 1279, 959, 2, 2, no_bars, true}},
      {"kept, 640x400 frame", 1920, 1080, kept, {96, 0, 1823, 1079, 2.7f, 2.7f, beside, false}, 640, 400},
      {"kept smooth, a phone's page at 3",
       2532,
       1170,
       kept_smooth_page_at_3,
       {486, 0, 2045, 1169, 2.4375f, 2.4375f, beside, true}},
  };
  for (const Case& c : cases) {
    const placement p = place_frame(c.target_w, c.target_h, c.frame_w, c.frame_h, c.shown.mode,
                                    c.shown.smooth_scaling, c.shown.fit, c.shown.pixel_ratio);
    EXPECT_EQ(placement_text(p), placement_text(c.expected)) << c.name;
  }
}

TEST(FullscreenSwitch, FivePressesWalkTheCycleBackToAWindow) {
  // Each press is carried out before the next, as the browser does at once (the window once no
  // size it asked for is on its way).
  struct Step {
    int32_t mode;
    bool smooth;
  };
  const Step cycle[] = {
      {fullscreen_stretched, false}, {fullscreen_stretched, true}, {fullscreen_kept, false},
      {fullscreen_kept, true},       {fullscreen_off, true},
  };
  frames_start();
  full_screen_start();
  int press = 0;
  for (const Step& expected : cycle) {
    ++press;
    hand_off.force_new_frame = 0;
    fullscreen_switch();
    EXPECT_EQ(hand_off.force_new_frame.load(), 1) << "press " << press;
    carry_out_fullscreen_request();
    EXPECT_EQ(full_screen.request.load(), fullscreen_none) << "press " << press;
    EXPECT_EQ(full_screen.mode.load(), expected.mode) << "press " << press;
    EXPECT_EQ(full_screen.smooth_scaling.load(), expected.smooth) << "press " << press;
  }
}

TEST(FullscreenSwitch, StepsFromAPendingRequestOrTheModeInForce) {
  struct Case {
    const char* name;
    int32_t request, mode;
    bool smooth;
    fullscreen_step expected;
  };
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

TEST(FullscreenSwitch, TheButtonGoesInSmoothAndComesOutFromAnyStep) {
  struct Case {
    const char* name;
    int32_t request, mode;
    bool smooth;
    fullscreen_step expected;
  };
  const Case cases[] = {
      {"window, sharp", fullscreen_none, fullscreen_off, false, {fullscreen_kept, true}},
      {"window left smooth", fullscreen_none, fullscreen_off, true, {fullscreen_kept, true}},
      {"stretched sharp, from Alt+Enter",
       fullscreen_none,
       fullscreen_stretched,
       false,
       {fullscreen_off, false}},
      {"kept smooth", fullscreen_none, fullscreen_kept, true, {fullscreen_off, true}},
      {"pending kept, not yet carried out", fullscreen_kept, fullscreen_off, true, {fullscreen_none, true}},
      {"pending window from full screen", fullscreen_off, fullscreen_kept, true, {fullscreen_none, true}},
  };
  for (const Case& c : cases) {
    const fullscreen_step step = next_fullscreen_toggle(c.request, c.mode, c.smooth);
    EXPECT_EQ(step.request, c.expected.request) << c.name;
    EXPECT_EQ(step.smooth, c.expected.smooth) << c.name;
  }
}
