// Full screen as Alt+Enter cycles it, the same for every front end that has it: a window (or the
// page) -> stretched, sharp -> stretched, smooth -> proportions kept, sharp -> proportions kept,
// smooth -> a window; and a one-press button beside it, in and out. A press asks for a mode;
// the front end carries the request out when it can (the window once a size it asked for has
// come, the browser at once) and places the frame by the mode in force (present/placement.h).
//
// THREADING: the switch runs on the front end's thread (press_key, from its key handler; the
// button from the page's bar); the front end's thread carries requests out. Atomic because
// press_key may run on other threads for other keys.
#pragma once

#include <atomic>
#include <cstdint>

#include "present/placement.h"

struct full_screen_state {
  // Written: the switch, and the front end, which carries a request out and sets it back to
  // fullscreen_none.
  std::atomic<int32_t> request{fullscreen_none};
  std::atomic<int32_t> mode{fullscreen_off};  // the mode in force; written by the front end
  std::atomic<bool> smooth_scaling{false};    // linear filtering in full screen; written by the switch
};

extern full_screen_state full_screen;

// Puts the full-screen state back to its start: a window, sharp. Tests only, while no other
// thread runs.
void full_screen_start();

// One Alt+Enter step of the cycle from the pending request (or the mode in force when none is
// pending). request is fullscreen_none when the step lands on the mode in force.
struct fullscreen_step {
  int32_t request = fullscreen_none;
  bool smooth = false;
};
fullscreen_step next_fullscreen_step(int32_t request, int32_t mode, bool smooth);

// Alt+Enter: applies next_fullscreen_step to full_screen and asks the next build for a whole
// new frame.
void fullscreen_switch();

// A full-screen button in one press (the page's bar, on a phone): from a window, full screen in
// the frame's proportions, smooth (a phone's screen seldom holds a whole number of the frame's
// pixels); from any full screen, back to a window. From the pending request, as
// next_fullscreen_step.
fullscreen_step next_fullscreen_toggle(int32_t request, int32_t mode, bool smooth);

// The button: applies next_fullscreen_toggle to full_screen and asks for a whole new frame, as
// fullscreen_switch.
void fullscreen_toggle();

// Takes the pending request, if any, into the mode in force: for a front end that carries
// requests out at once.
void carry_out_fullscreen_request();
