/*
 * Keeps the window and frame sizes in window_side and turns them into requests for the caller to
 * carry out. plan_window sets resize_pending when it asks for a size, and note_window_size clears
 * it when one arrives. A full-screen request waits until then, and window_needs_drawing stays true
 * meanwhile, so the plan is made again.
 */
#include "window/window_state.h"

#include <memory>

#include "present/full_screen.h"

window_state window_side;

void window_state_start() {
  std::destroy_at(&window_side);
  std::construct_at(&window_side);
}

bool window_needs_drawing(bool newer_frame) {
  return newer_frame || full_screen.request.load() != fullscreen_none || window_side.redraw_needed ||
         window_side.resize_pending;
}

window_actions plan_window(int32_t frame_w, int32_t frame_h) {
  window_state& w = window_side;
  window_actions actions;
  w.frame_width = frame_w;
  w.frame_height = frame_h;
  w.redraw_needed = false;

  const int32_t request = full_screen.request.load();
  if (full_screen.mode.load() == fullscreen_off && request == fullscreen_none) {
    // Compared before the previous size is overwritten below. With keep_window_at_frame_size off,
    // only this asks for a reshape: an 800x600 window stays as it is while frames remain 640x400.
    const bool frame_size_changed = frame_w != w.previous_frame_width || frame_h != w.previous_frame_height;
    w.frame_aspect = float(frame_w) / float(frame_h);
    w.previous_frame_width = frame_w;
    w.previous_frame_height = frame_h;
    const bool window_differs = w.window_width != frame_w || w.window_height != frame_h;
    if (window_differs && w.held_by_manager) {
      // A size asked for while the manager held the window is not coming; nothing else is asked.
      w.resize_pending = false;
    } else if (window_differs && (w.keep_window_at_frame_size || frame_size_changed)) {
      actions.reshape_to_frame = true;
      w.resize_pending = true;
    }
  }

  if (!w.resize_pending && request != fullscreen_none) {
    if (request == fullscreen_off) {
      if (full_screen.mode.load() != fullscreen_off) {
        w.resize_pending = true;
        actions.reshape_to_frame = true;
        actions.leave_fullscreen = true;
      }
    } else if (full_screen.mode.load() == fullscreen_off) {
      actions.enter_fullscreen = true;
    }
    // Going from one full-screen mode to another sets neither action: only the stored mode, and
    // the placement worked out from it, changes.
    full_screen.mode = request;
    full_screen.request = fullscreen_none;
  }

  // A window the manager holds at another size shows the frame whole, in proportion, sharp.
  w.dest = place_frame(w.window_width, w.window_height, frame_w, frame_h, full_screen.mode.load(),
                       full_screen.smooth_scaling.load(),
                       w.held_by_manager ? window_fit::maximised : window_fit::top_left);
  return actions;
}

void note_window_size(int32_t width, int32_t height) {
  window_state& w = window_side;
  w.previous_window_width = w.window_width;
  w.previous_window_height = w.window_height;
  w.window_width = width;
  w.window_height = height;
  // Any size ends the wait, even one not asked for; the next windowed plan_window compares it with
  // the frame again.
  w.resize_pending = false;
  w.redraw_needed = true;
}
