// The window thread's side of presentation: the look at what is new, drawing the newest frame
// and the window's size and full-screen changes.
#include <GL/glew.h>
// glew.h must come before the GL headers that freeglut pulls in.
#include <GL/freeglut.h>

#include <atomic>
#include <cmath>

#include "runtime/front_end.h"
#include "runtime/transcript.h"
#include "window/renderer.h"
#include "window/window.h"
#include "window/window_state.h"
#include "window/window_system.h"

namespace {

// The texture of the frame now shown; at most one exists. frame_texture_number is the number
// of the frame whose pixels it holds, 0 when none.
texture_record frame_texture;
int64_t frame_texture_number = 0;

// The frames the window's two buffers hold whole, drawn pixel for pixel over the whole window:
// their numbers, 0 when not known. A swap leaves the back buffer undefined. The front buffer
// holds what was last presented; whatever takes part of it away (another window, a manager's
// redecoration) comes as an expose, for which freeglut calls draw_window, which paints whole.
int64_t front_buffer_number = 0;
int64_t back_buffer_number = 0;

// Set while draw_window runs: a freeglut call inside it may dispatch a display callback.
bool drawing = false;

// freeglut's number of the game window, noted by draw_window; 0 before the first drawing.
int game_window = 0;

// A build made a new frame since the window thread last looked. Written: note_new_frame (the
// building thread) sets it, take_window_news takes it (window thread). It starts set, for what
// was built before the window began to listen.
std::atomic<bool> frame_news{true};

// The timer of the look again is armed. Window thread only.
bool look_again_armed = false;

// How soon the window thread looks again while something is due that no event will tell of:
// about one 60 Hz frame.
constexpr unsigned int look_again_ms = 1000 / 60;

void look_again(int) {
  look_again_armed = false;
  take_window_news();
}

// Arms the look again while something is due that no event will tell of: a window size asked
// for that has not come (drawing asks for it again) or a screen the transcript waits to see
// settle. Both the look and the drawing call it, since a drawing may be what asked for a size.
void look_again_while_due() {
  if (!look_again_armed && (window_side.resize_pending || transcript_settling())) {
    look_again_armed = true;
    glutTimerFunc(look_again_ms, look_again, 0);
  }
}

// The window rectangle that frame pixels (fx0, fy0)-(fx1, fy1) cover under the placement.
window_rect map_frame_rect(const placement& p, int32_t fx0, int32_t fy0, int32_t fx1, int32_t fy1) {
  window_rect r;
  r.x0 = int32_t(std::lround(float(fx0) * p.scale_x)) + p.x0;
  r.y0 = int32_t(std::lround(float(fy0) * p.scale_y)) + p.y0;
  const int32_t width = int32_t(float(std::abs(fx1 - fx0) + 1) * p.scale_x + 0.99f);
  const int32_t height = int32_t(float(std::abs(fy1 - fy0) + 1) * p.scale_y + 0.99f);
  r.x1 = r.x0 + width - 1;
  r.y1 = r.y0 + height - 1;
  return r;
}

void carry_out(const window_actions& actions, int32_t frame_w, int32_t frame_h) {
  // Every size asked for in a window goes through the window system's leave, which also leaves
  // a full screen that a manager let a first leave pass by.
  if (actions.leave_fullscreen || actions.reshape_to_frame) {
    window_system::leave_full_screen(frame_w, frame_h);
    glutPostRedisplay();
  }
  if (actions.enter_fullscreen) window_system::enter_full_screen();
}

// Whether a frame of width x height covers the whole window pixel for pixel, as placed now.
bool drawn_one_to_one(int32_t width, int32_t height) {
  const placement& dest = window_side.dest;
  return window_side.window_width == width && window_side.window_height == height && dest.x0 == 0 &&
         dest.y0 == 0 && dest.x1 == width - 1 && dest.y1 == height - 1 && !dest.smooth;
}

// Makes the texture hold the frame: only the rows in which it differs from the frame the
// texture holds. Only a frame of another size (or a texture the GL would not update) makes the
// texture anew, so at most one exists.
void update_frame_texture(const front_end::held_frame& frame) {
  if (frame_texture.name != 0 && frame_texture_number == frame.number) return;
  if (frame_texture.name != 0 &&
      !replace_texture_pixels(frame_texture, frame.pixels, frame.width, frame.height,
                              frame.rows_since(frame_texture_number)))
    delete_texture(frame_texture);
  if (frame_texture.name == 0) frame_texture = create_texture(frame.pixels, frame.width, frame.height);
  frame_texture_number = frame.number;
}

// Whether the window thread may present a newer frame by its changed rows alone: the window
// shows the frame the texture holds, whole and pixel for pixel, nothing else asks for a whole
// drawing (a reshape, a size asked for, a full-screen request), the program is not paused, and
// the window system can copy rows to the front buffer.
bool rows_can_be_presented() {
  return !drawing && game_window != 0 && front_buffer_number != 0 &&
         front_buffer_number == frame_texture_number && !front_end::program_paused() &&
         !window_needs_drawing(false);
}

// Presents the newest frame by the rows in which it differs from the frame on the screen: they
// are uploaded, drawn into the back buffer and copied to the front buffer, without a swap. Whatever does not
// fit goes to draw_window, which takes the same frame and paints the whole window.
void present_changed_rows() {
  if (glutGetWindow() != game_window) glutSetWindow(game_window);
  if (!window_system::window_presents_rows()) {
    glutPostRedisplay();
    return;
  }
  const front_end::held_frame frame = front_end::take_frame();
  transcript_frame(frame);
  if (!frame.pixels || frame.number == front_buffer_number) return;
  if (!drawn_one_to_one(frame.width, frame.height)) {
    glutPostRedisplay();
    return;
  }
  // With the back buffer not known (after a swap), the whole frame is drawn and presented
  // once; from then on the back buffer holds what the front shows. That first time also makes
  // whole a front buffer that the swap passed by (window_system.h).
  const row_set rows = back_buffer_number == front_buffer_number ? frame.rows_since(front_buffer_number)
                                                                 : row_set::all(frame.height);
  update_frame_texture(frame);
  // The frame covers every row drawn: nothing to clear.
  begin_window_drawing(frame.width, frame.height, false);
  for (const row_band& band : rows) {
    add_textured_rect(frame_texture, false,
                      map_frame_rect(window_side.dest, 0, band.first, frame.width - 1, band.last), 0,
                      band.first, frame.width - 1, band.last);
  }
  draw_quad_batch();
  window_system::present_window_rows(rows, frame.width, frame.height);
  front_buffer_number = back_buffer_number = frame.number;
}

}  // namespace

// Looks for something to draw: a frame newer than the one shown (noted by note_new_frame), a
// full-screen request, a new window size. The window thread runs it as soon as a build tells of
// a new frame (through wake_event_loop), so a frame is drawn the moment it is made, not at the
// next tick of a clock. A newer frame on a window that shows the frame before it pixel for
// pixel is presented here by its changed rows; anything else asks freeglut for draw_window. A
// build that made no frame (the page had not changed) tells nothing and draws nothing: the
// window keeps its picture, and freeglut calls draw_window at once for an expose. Between
// news the window thread sleeps in freeglut's wait for events, except while something is due
// that no event tells of: a window size asked for that has not come (drawing asks for it
// again) or a screen the transcript waits to see settle; then it looks again about every
// 16 ms.
void take_window_news() {
  window_system::follow_keymap_changes();
  const bool newer_frame = frame_news.exchange(false);
  if (newer_frame && rows_can_be_presented()) {
    present_changed_rows();
  } else if (window_needs_drawing(newer_frame)) {
    glutPostRedisplay();
  }
  transcript_settle();
  look_again_while_due();
}

void note_new_frame() {
  frame_news = true;
  window_system::wake_event_loop();
}

void draw_window() {
  if (drawing) return;
  drawing = true;
  struct guard_reset {
    ~guard_reset() { drawing = false; }
  } reset_on_return;

  // Called for a redraw take_window_news asks for and for every expose, each of which paints
  // the whole window.
  const front_end::held_frame frame = front_end::take_frame();
  if (!frame.pixels) return;
  transcript_frame(frame);
  game_window = glutGetWindow();

  // The window system is asked only while the window's size differs from the frame's.
  window_side.held_by_manager =
      (window_side.window_width != frame.width || window_side.window_height != frame.height) &&
      window_system::window_held_by_manager();
  carry_out(plan_window(frame.width, frame.height), frame.width, frame.height);
  const placement& dest = window_side.dest;

  begin_window_drawing(window_side.window_width, window_side.window_height);
  update_frame_texture(frame);
  add_textured_rect(frame_texture, dest.smooth, map_frame_rect(dest, 0, 0, frame.width - 1, frame.height - 1),
                    0, 0, frame.width - 1, frame.height - 1);
  draw_quad_batch();
  // The bars beside the frame in full screen keep the clear colour, black.

  back_buffer_number = 0;
  if (!front_end::program_paused()) {
    glutSwapBuffers();
    front_buffer_number = drawn_one_to_one(frame.width, frame.height) ? frame_texture_number : 0;
  }
  look_again_while_due();
}

void on_reshape(int width, int height) {
  note_window_size(width, height);
  front_buffer_number = back_buffer_number = 0;
  forget_projection();
  // The window is drawn whole at its new size.
  glutPostRedisplay();
}
