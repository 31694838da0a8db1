// Which monitor a window belongs to, for full screen without a window manager and for placing
// a message box: the monitor that holds most of the window. Pure, so any list of monitors and
// any window can be tried.
#pragma once

#include <cstdint>
#include <vector>

// A rectangle on the X screen: top left corner and size in pixels.
struct screen_rect {
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool operator==(const screen_rect&) const = default;
};

// The index in monitors of the monitor whose area overlaps most of window. A tie goes to the
// monitor listed first, and a window on no monitor (or of no size) to the first monitor, so
// a list that puts the primary monitor first sends such windows there. -1 for an empty list.
int32_t monitor_holding_most(const std::vector<screen_rect>& monitors, const screen_rect& window);

// Where a box of width x height lies centred on area, kept inside it where it fits.
screen_rect centred_in(const screen_rect& area, int32_t width, int32_t height);
