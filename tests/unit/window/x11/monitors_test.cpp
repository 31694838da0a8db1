// The monitor that holds most of a window, and a box centred on a monitor.
#include "window/x11/monitors.h"

#include <gtest/gtest.h>

#include <vector>

// The choice goes by shared area. A window at x 1700 and 640 wide has 220 columns on the left
// monitor and 420 on the right, so index 1 wins; at 1600 it has 320 on each and the first listed
// is kept.
TEST(Monitors, TheOneHoldingMostOfTheWindowIsChosen) {
  const screen_rect left{0, 0, 1920, 1080}, right{1920, 0, 1920, 1080};
  const std::vector<screen_rect> side_by_side{left, right};
  struct Case {
    const char* name;
    std::vector<screen_rect> monitors;
    screen_rect window;
    // An index into monitors. Only an empty list gives -1; a window that overlaps nothing, or has
    // no size, falls back to 0.
    int32_t expected;
  };
  const Case cases[] = {
      {"no monitors", {}, {0, 0, 640, 480}, -1},
      {"one monitor, window on it", {left}, {100, 100, 640, 480}, 0},
      {"one monitor, window off it", {left}, {3000, 2000, 640, 480}, 0},
      {"wholly on the right", side_by_side, {2000, 100, 640, 480}, 1},
      {"mostly on the right", side_by_side, {1700, 100, 640, 480}, 1},
      {"mostly on the left", side_by_side, {1500, 100, 640, 480}, 0},
      {"a tie goes to the first listed", side_by_side, {1920 - 320, 0, 640, 480}, 0},
      {"a tie with the list reversed", {right, left}, {1920 - 320, 0, 640, 480}, 0},
      {"on no monitor: the first", side_by_side, {-2000, -2000, 640, 480}, 0},
      {"of no size: the first", side_by_side, {2500, 100, 0, 0}, 0},
      {"spanning both, more on the right", side_by_side, {1000, 0, 2840, 1080}, 1},
      {"stacked, mostly on the lower", {{0, 0, 1280, 1024}, {0, 1024, 1280, 1024}}, {0, 900, 640, 480}, 1},
      {"overlapping monitors (mirrors): the first", {left, left}, {0, 0, 640, 480}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(monitor_holding_most(c.monitors, c.window), c.expected) << c.name;
}

// The right monitor gives x = 1920 + (1920 - 400) / 2 = 2680. For a box wider than its monitor the
// same sum gives 1920 - 50 = 1870, on the neighbour, so the position is held at the monitor's own
// corner.
TEST(Monitors, ABoxIsCentredOnItsMonitorAndKeptInsideWhereItFits) {
  struct Case {
    const char* name;
    screen_rect area;
    int32_t width, height;
    screen_rect expected;
  };
  const Case cases[] = {
      {"left monitor", {0, 0, 1920, 1080}, 400, 200, {760, 440, 400, 200}},
      {"right monitor", {1920, 0, 1920, 1080}, 400, 200, {2680, 440, 400, 200}},
      {"larger than the monitor: its top left corner", {1920, 0, 300, 100}, 400, 200, {1920, 0, 400, 200}},
  };
  for (const Case& c : cases) EXPECT_EQ(centred_in(c.area, c.width, c.height), c.expected) << c.name;
}
