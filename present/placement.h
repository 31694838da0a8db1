// Where a frame lands on its target, a window's client area or a page's room in the browser, in
// every way a front end shows it: pixel for pixel, scaled by a whole factor, stretched, in its
// proportions between bars; and whether it is scaled sharp or smooth. Pure: the window and the
// browser call it with their own sizes, so both place the picture by the same rules.
#pragma once

#include <cstdint>

// The full-screen modes that Alt+Enter cycles through (present/full_screen.h).
constexpr int32_t fullscreen_none = -1;  // request only: nothing asked
constexpr int32_t fullscreen_off = 0;    // a window, or the page as it is laid out
constexpr int32_t fullscreen_stretched = 1;
constexpr int32_t fullscreen_kept = 2;  // full screen, frame proportions kept

// Where the black bars lie beside a frame kept in proportion.
enum bar_mode_value : int32_t { bars_none = 0, bars_left_right = 1, bars_above_below = 2 };

// Where the frame lands on the target, in target pixels, x1 and y1 inclusive: past the target's
// right or bottom edge where a frame shown pixel for pixel is larger than the target (a window
// the user made smaller: the frame is cut there).
struct placement {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float scale_x = 1, scale_y = 1;
  bar_mode_value bar_mode = bars_none;
  bool smooth = false;  // linear filtering instead of nearest pixel
};

// How a front end shows the frame outside full screen.
enum class window_fit : int32_t {
  // Pixel for pixel at the top left corner: a window kept at the frame's size, which shows the
  // frame so until the size it asked for comes.
  top_left,
  // The largest whole factor that fits, centred, sharp (crisp pixels, black around them), but
  // never smaller than 1x, the frame at its size in the target's units (a page's CSS pixels,
  // pixel_ratio target pixels each): on 1.5 device pixels a CSS pixel where 2 do not fit, 1x,
  // each target pixel the nearest frame pixel. On a target too small for 1x, as large as fits
  // in proportion, centred, smooth. A page, in any viewport (a phone, a page zoomed in, a soft
  // keyboard over the lower part).
  whole_factor,
  // As large as fits in proportion, centred, sharp: a window the desktop holds at a size of its
  // own (maximised or tiled).
  maximised,
};

// Where a frame of frame_w x frame_h lands on a target of target_w x target_h in full-screen
// mode (fullscreen_off, _stretched or _kept) with smooth_scaling, the full-screen cycle's
// choice, and fit, the front end's way outside full screen. pixel_ratio: the target's pixels for
// one of its units, which whole_factor counts 1x in (a page's device pixels per CSS pixel; a
// window's are its own, 1). A frame of the target's own size lands on it pixel for pixel, sharp,
// in every mode.
placement place_frame(int32_t target_w, int32_t target_h, int32_t frame_w, int32_t frame_h, int32_t mode,
                      bool smooth_scaling, window_fit fit, float pixel_ratio = 1);
