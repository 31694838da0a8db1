// The key watch's reports of key presses: each goes to the pipeline, and Alt+Enter switches
// full screen.
#include "input/keyboard.h"
#include "present/window_state.h"
#include "window/window.h"

void deliver_key_press(int32_t code) {
  if (press_key(code) == key_press_result::switch_full_screen) fullscreen_switch();
}
