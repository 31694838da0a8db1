#include "window/window_state.h"

#include <memory>

#include "present/frames.h"

window_state window_side;

void window_state_start() {
  std::destroy_at(&window_side);
  std::construct_at(&window_side);
}

fullscreen_step next_fullscreen_step(int32_t request, int32_t mode, bool smooth) {
  int32_t target = request == fullscreen_none ? mode : request;
  if (target == fullscreen_kept && smooth) {
    target = fullscreen_off;  // smooth scaling is left as it is; it counts only in full screen
  } else if (!smooth && target != fullscreen_off) {
    smooth = true;
  } else {
    target += 1;
    smooth = false;
  }
  // Landing back on the mode in force cancels a request not yet carried out, rather than
  // leaving a stale one that would take the window somewhere the user did not ask for.
  return {target == mode ? fullscreen_none : target, smooth};
}

void fullscreen_switch() {
  const fullscreen_step step =
      next_fullscreen_step(window_side.fullscreen_request.load(), window_side.fullscreen_mode.load(),
                           window_side.smooth_scaling.load());
  window_side.smooth_scaling = step.smooth;
  window_side.fullscreen_request = step.request;
  ask_for_new_frame();
}

placement place_frame(int32_t window_w, int32_t window_h, int32_t frame_w, int32_t frame_h, int32_t mode,
                      bool smooth_scaling) {
  placement p;
  const bool stretch = mode != fullscreen_off;
  const bool keep_proportions = mode == fullscreen_kept;
  p.smooth = stretch && smooth_scaling;
  if (window_w == frame_w && window_h == frame_h) {
    p = {0, 0, frame_w - 1, frame_h - 1, 1, 1, bars_none, false};
    return p;
  }
  const float window_aspect = float(window_w) / float(window_h);
  const float frame_aspect = float(frame_w) / float(frame_h);
  if (!stretch) {
    p.x1 = frame_w - 1;
    p.y1 = frame_h - 1;
  } else if (!keep_proportions || window_aspect == frame_aspect) {
    p.x1 = window_w - 1;
    p.y1 = window_h - 1;
  } else if (window_aspect > frame_aspect) {
    const int32_t width = int32_t(float(window_h) * frame_aspect);
    p.x0 = window_w / 2 - width / 2;
    p.x1 = p.x0 + width - 1;
    p.y1 = window_h - 1;
    p.bar_mode = bars_left_right;
  } else {
    const int32_t height = int32_t(float(window_w) / frame_aspect);
    p.y0 = window_h / 2 - height / 2;
    p.y1 = p.y0 + height - 1;
    p.x1 = window_w - 1;
    p.bar_mode = bars_above_below;
  }
  p.scale_x = float(p.x1 - p.x0 + 1) / float(frame_w);
  p.scale_y = float(p.y1 - p.y0 + 1) / float(frame_h);
  return p;
}

bool window_needs_drawing(bool newer_frame) {
  return newer_frame || window_side.fullscreen_request.load() != fullscreen_none ||
         window_side.redraw_needed || window_side.resize_pending;
}

window_actions plan_window(int32_t frame_w, int32_t frame_h) {
  window_state& w = window_side;
  window_actions actions;
  w.frame_width = frame_w;
  w.frame_height = frame_h;
  w.redraw_needed = false;

  const int32_t request = w.fullscreen_request.load();
  if (w.fullscreen_mode.load() == fullscreen_off && request == fullscreen_none) {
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
      if (w.fullscreen_mode.load() != fullscreen_off) {
        w.resize_pending = true;
        actions.reshape_to_frame = true;
        actions.leave_fullscreen = true;
      }
    } else if (w.fullscreen_mode.load() == fullscreen_off) {
      actions.enter_fullscreen = true;
    }
    w.fullscreen_mode = request;
    w.fullscreen_request = fullscreen_none;
  }

  // A window the manager holds at another size shows the frame as full screen with its
  // proportions kept does, sharp.
  const bool held = w.held_by_manager && w.fullscreen_mode.load() == fullscreen_off;
  w.dest = place_frame(w.window_width, w.window_height, frame_w, frame_h,
                       held ? fullscreen_kept : w.fullscreen_mode.load(), !held && w.smooth_scaling.load());
  return actions;
}

void note_window_size(int32_t width, int32_t height) {
  window_state& w = window_side;
  w.previous_window_width = w.window_width;
  w.previous_window_height = w.window_height;
  w.window_width = width;
  w.window_height = height;
  w.resize_pending = false;
  w.redraw_needed = true;
}
