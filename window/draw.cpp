// The window thread's side of presentation: the redraw tick, drawing the newest frame and
// the window's size and full-screen changes.
#include <GL/glew.h>
// glew.h must come before the GL headers that freeglut pulls in.
#include <GL/freeglut.h>

#include <cmath>

#include "base/flags.h"
#include "present/frames.h"
#include "window/renderer.h"
#include "window/window.h"
#include "window/window_hooks.h"
#include "window/window_state.h"

namespace {

// The texture of the frame now shown; at most one exists. frame_texture_number is the number
// of the frame whose pixels it holds, 0 when none.
texture_record frame_texture;
int64_t frame_texture_number = 0;

// Set while draw_window runs: a freeglut call inside it may dispatch a display callback.
bool drawing = false;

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
  if (actions.leave_fullscreen) {
    leave_full_screen(frame_w, frame_h);
    glutPostRedisplay();
  } else if (actions.reshape_to_frame) {
    glutReshapeWindow(frame_w, frame_h);
    glutPostRedisplay();
  }
  if (actions.enter_fullscreen) enter_full_screen();
}

}  // namespace

// Looks about every 16 ms for something to draw: a frame newer than the one shown, a
// full-screen request, a new window size. A build that made no frame (the page had not
// changed) draws nothing: the window keeps its picture, and freeglut calls draw_window at
// once for an expose. The tick is a pause of 4 ms and a timer of 12 ms taken as one timer of
// 16 ms: the same spacing with one wake-up of the window thread instead of two.
void redraw_tick(int) {
  window_hooks::follow_keymap_changes();
  if (window_needs_drawing(newer_frame_waits())) glutPostRedisplay();
  glutTimerFunc(1000 / 60, redraw_tick, 0);
}

void draw_window() {
  if (drawing) return;
  drawing = true;
  struct guard_reset {
    ~guard_reset() { drawing = false; }
  } reset_on_return;

  // Called for the tick's redraw and for every expose, each of which paints the whole window.
  const window_take take = take_frame_for_window();
  if (take.taken < 0) return;

  const frame_slot& slot = hand_off.frame_slots[take.taken];
  // The window system is asked only while the window's size differs from the frame's.
  window_side.held_by_manager =
      (window_side.window_width != slot.width || window_side.window_height != slot.height) &&
      window_held_by_manager();
  carry_out(plan_window(slot.width, slot.height), slot.width, slot.height);
  const placement& dest = window_side.dest;

  begin_window_drawing(window_side.window_width, window_side.window_height);
  // A newly taken frame replaces the texture's pixels: only the rows it changed when the
  // texture holds the frame made just before it, else all of them. Only a frame of another
  // size (or a texture the GL would not update) makes the texture anew, so at most one exists.
  if (frame_texture.name != 0 && take.newly_taken) {
    const row_band rows =
        frame_texture_number == slot.previous_number ? slot.changed : row_band{0, slot.height - 1};
    if (!replace_texture_pixels(frame_texture, slot.rgba.data(), slot.width, slot.height, rows))
      delete_texture(frame_texture);
  }
  if (frame_texture.name == 0) frame_texture = create_texture(slot.rgba.data(), slot.width, slot.height);
  frame_texture_number = slot.mark.number;
  add_textured_rect(frame_texture, dest.smooth, map_frame_rect(dest, 0, 0, slot.width - 1, slot.height - 1),
                    0, 0, slot.width - 1, slot.height - 1);
  draw_quad_batch();
  // The bars beside the frame in full screen keep the clear colour, black.

  if (!flags.program_paused.load()) glutSwapBuffers();
}

void on_reshape(int width, int height) {
  note_window_size(width, height);
  forget_projection();
}
