// Where the page shows the frame: a pure rule from the room the page has for the canvas (CSS
// pixels), the device's pixels per CSS pixel, the frame's size and the full-screen mode, to the
// canvas's size on the page and the size of its own pixels. The canvas's pixels are the device's
// pixels it covers, and the program samples the frame into them itself (nearest, or smooth), so
// no browser's scaling of the canvas decides how crisp the text is.
#pragma once

#include <cstdint>

struct page_fit {
  double css_width = 0, css_height = 0;       // the canvas on the page
  int32_t pixel_width = 0, pixel_height = 0;  // its own pixels: the device's it covers
  bool smooth = false;  // the frame sampled linearly into them; else the nearest frame pixel
  friend bool operator==(const page_fit&, const page_fit&) = default;
};

// On the page (mode 0): all of the frame in the room, at the largest whole number of device
// pixels per frame pixel that fits (crisp, black around it), but never below the frame's size in
// CSS pixels while that fits; where even that does not fit (a phone, a page zoomed in, a soft
// keyboard over the page), as large as fits in its proportions, smooth. Full screen: stretched
// over the room (mode 1) or as large as fits in the frame's proportions (mode 2), sharp or
// smooth as the player chose. A room of no size gives the smallest canvas, one pixel.
page_fit fit_page(double room_width, double room_height, double pixel_ratio, int32_t frame_width,
                  int32_t frame_height, int mode, bool smooth);
