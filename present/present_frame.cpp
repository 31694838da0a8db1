// Manual and automatic presentation: the program presents each frame itself, or the
// housekeeping thread builds them.
#include "present/frames.h"

#include "base/flags.h"
#include "platform/platform.h"

void present_frame() {
  if (hand_off.auto_present_state.load() == auto_present_manual) {
    build_frame();
    return;
  }
  hand_off.auto_present_state = auto_present_last_frame;
  // The housekeeping thread may be resting on a still page.
  platform::wake_sleepers();
  while (hand_off.auto_present_state.load() != auto_present_manual && !flags.program_exiting.load())
    platform::sleep_ms(1);
}

void auto_present() {
  hand_off.auto_present_state = auto_present_automatic;
  // The housekeeping thread may be asleep through a pass it had nothing to build for.
  platform::wake_sleepers();
}
