// Window-side presentation state that needs no OpenGL: the window and frame sizes, the frame's
// place in the window, and the decisions draw_window makes on them, with the full-screen mode
// the presentation core keeps (present/full_screen.h). The window layer carries the decisions
// out with freeglut and OpenGL.
//
// THREADING: everything here belongs to the window thread (draw_window, on_reshape).
#pragma once

#include <cstdint>

#include "present/placement.h"

// Every field starts at the value its member gives it.
struct window_state {
  int32_t window_width = 640, window_height = 400;  // client size last reported by on_reshape
  int32_t previous_window_width = 640, previous_window_height = 400;
  int32_t frame_width = 640, frame_height = 400;  // size of the frame being shown
  int32_t previous_frame_width = 640, previous_frame_height = 400;
  float frame_aspect = 1.6f;
  bool resize_pending = true;  // a window size was asked for and on_reshape has not yet come
  bool redraw_needed = false;  // on_reshape came: draw even without a new frame
  bool keep_window_at_frame_size = true;
  // The window manager keeps the window at a size other than the frame's (maximised or tiled):
  // no size is asked for, and the frame is drawn whole in it, proportions kept, centred.
  // Written by the window layer before each plan_window.
  bool held_by_manager = false;
  placement dest;  // dest_rect, scales and bar_mode
};

extern window_state window_side;

// Puts the window-side state back to its start values. Start-up and tests only, while no other
// thread runs.
void window_state_start();

// Whether the window has anything new to draw: a frame newer than the one shown (newer_frame),
// a full-screen request, a reshape, or a size asked for that has not come (drawing asks for it
// again). A build of an unchanged page is nothing new.
bool window_needs_drawing(bool newer_frame);

// What draw_window must ask freeglut for after taking a frame of frame_w x frame_h.
struct window_actions {
  bool reshape_to_frame = false;  // glutReshapeWindow(frame size) and a redisplay
  bool enter_fullscreen = false;  // full screen on the window's monitor
  bool leave_fullscreen = false;  // back to a window where it was, with reshape_to_frame
};
// Notes the frame size, keeps the window at it (unless the window manager holds it at its size)
// and carries out a pending full-screen request (once no resize is pending). Then computes the
// placement for the window size.
window_actions plan_window(int32_t frame_w, int32_t frame_h);

// on_reshape: the window's new client size.
void note_window_size(int32_t width, int32_t height);
