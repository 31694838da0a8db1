/*
 * Resets the fakes first, so that the starts after it find the fake clock and keys at defaults.
 */
#include "tests/support/fresh_state.h"

#include "base/flags.h"
#include "input/keyboard.h"
#include "present/frames.h"
#include "present/full_screen.h"
#include "screen/screen.h"
#include "tests/support/fake_platform.h"

void reset_all_state() {
  fake::reset();
  reset_runtime_flags();
  frames_start();
  full_screen_start();
  keyboard_start();
  screen_start();
}
