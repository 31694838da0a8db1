// freeglut's keyboard callbacks: each key event becomes a key_hit_code for the pipeline.
#include <GL/freeglut.h>

#include "input/keyboard.h"
#include "present/window_state.h"
#include "window/window.h"
#include "window/window_keys.h"

void deliver_key_press(int32_t code) {
  if (press_key(code) == key_press_result::switch_full_screen) fullscreen_switch();
}

void on_character_key(unsigned char key, bool down) {
  const int reported = glutGetModifiers();
  const bool ctrl = (reported & GLUT_ACTIVE_CTRL) != 0;
  const bool shift = shift_for_character((reported & GLUT_ACTIVE_SHIFT) != 0, held_modifiers().shift,
                                         key_is_held(key_caps_lock));
  const int32_t code = character_key_code(key, ctrl, shift);
  if (down)
    deliver_key_press(code);
  else
    release_key(code);
}

void on_special_key(int key, bool down) {
  const int32_t code = special_key_code(key);
  if (code == 0) return;
  if (down)
    deliver_key_press(code);
  else
    release_key(code);
}
