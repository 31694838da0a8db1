#include "present/full_screen.h"

#include <memory>

#include "present/frames.h"

full_screen_state full_screen;

void full_screen_start() {
  std::destroy_at(&full_screen);
  std::construct_at(&full_screen);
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

fullscreen_step next_fullscreen_toggle(int32_t request, int32_t mode, bool smooth) {
  const int32_t now = request == fullscreen_none ? mode : request;
  const fullscreen_step step = now == fullscreen_off ? fullscreen_step{fullscreen_kept, true}
                                                     : fullscreen_step{fullscreen_off, smooth};
  return {step.request == mode ? fullscreen_none : step.request, step.smooth};
}

namespace {

void take_step(const fullscreen_step& step) {
  full_screen.smooth_scaling = step.smooth;
  full_screen.request = step.request;
  ask_for_new_frame();
}

}  // namespace

void fullscreen_switch() {
  take_step(next_fullscreen_step(full_screen.request.load(), full_screen.mode.load(),
                                 full_screen.smooth_scaling.load()));
}

void fullscreen_toggle() {
  take_step(next_fullscreen_toggle(full_screen.request.load(), full_screen.mode.load(),
                                   full_screen.smooth_scaling.load()));
}

void carry_out_fullscreen_request() {
  const int32_t request = full_screen.request.exchange(fullscreen_none);
  if (request != fullscreen_none) full_screen.mode = request;
}
