// Window-side presentation state that needs no OpenGL: the full-screen cycle, the
// destination rectangle, the window and frame sizes and the decisions draw_window makes
// on them. The window layer carries the decisions out with freeglut and OpenGL.
//
// THREADING: everything here belongs to the window thread (draw_window, on_reshape, the
// full-screen switch), except where a field says otherwise.
#pragma once

#include <atomic>
#include <cstdint>

// fullscreen_request / fullscreen_mode values.
constexpr int32_t fullscreen_none = -1;  // request only: nothing asked
constexpr int32_t fullscreen_off = 0;    // a window
constexpr int32_t fullscreen_stretched = 1;
constexpr int32_t fullscreen_kept = 2;  // full screen, frame proportions kept

// bar_mode values: where the black bars lie beside a frame kept in proportion.
enum bar_mode_value : int32_t { bars_none = 0, bars_left_right = 1, bars_above_below = 2 };

// Where the frame lands in the window. x1, y1 inclusive.
struct placement {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float scale_x = 1, scale_y = 1;
  bar_mode_value bar_mode = bars_none;
  bool smooth = false;  // linear filtering instead of nearest pixel
};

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
  // Written: the full-screen switch (press_key on the window thread) and draw_window, which
  // carries a request out and sets it back to none. Atomic because press_key may run on
  // other threads for other keys; Alt+Enter comes only from the window's key callbacks.
  std::atomic<int32_t> fullscreen_request{fullscreen_none};
  std::atomic<int32_t> fullscreen_mode{fullscreen_off};  // the mode in force
  std::atomic<bool> smooth_scaling{false};               // linear filtering in full screen
  placement dest;                                        // dest_rect, scales and bar_mode
};

extern window_state window_side;

// Puts the window-side state back to its start values. Start-up and tests only, while no other
// thread runs.
void window_state_start();

// One Alt+Enter step of the cycle window -> stretched sharp -> stretched smooth -> kept
// sharp -> kept smooth -> window, from the pending request (or the mode in force when none
// is pending). request is fullscreen_none when the step lands on the mode in force.
struct fullscreen_step {
  int32_t request = fullscreen_none;
  bool smooth = false;
};
fullscreen_step next_fullscreen_step(int32_t request, int32_t mode, bool smooth);

// Alt+Enter: applies next_fullscreen_step and asks the next build for a new frame.
void fullscreen_switch();

// Where a frame of frame_w x frame_h lands in a window of window_w x window_h.
placement place_frame(int32_t window_w, int32_t window_h, int32_t frame_w, int32_t frame_h, int32_t mode,
                      bool smooth_scaling);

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
