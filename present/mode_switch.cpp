#include "present/mode_switch.h"

#include "base/flags.h"
#include "platform/platform.h"
#include "present/frames.h"
#include "screen/screen.h"

namespace {

// Parks the frame builder before the pages are replaced. Gives up when the program is ending,
// so a shutdown never waits here for a builder that has stopped. Returns whether the state
// was moved to requested.
bool park_frame_builder() {
  if (hand_off.auto_present_state.load() == auto_present_manual || !flags.frame_thread_started.load())
    return false;
  int32_t expected = frame_pause_idle;
  const bool requested = hand_off.frame_pause_state.compare_exchange_strong(expected, frame_pause_requested);
  // The housekeeping thread may be resting on a still page.
  platform::wake_sleepers();
  while (hand_off.frame_pause_state.load() != frame_pause_paused && !flags.program_exiting.load())
    platform::sleep_ms(0);
  return requested;
}

}  // namespace

void set_screen_mode(int32_t mode, int32_t, int32_t write_page_number, int32_t display_page_number, int32_t,
                     int32_t given) {
  if (!screen_mode_switch_needed(mode, write_page_number, display_page_number, given)) return;
  const bool requested = park_frame_builder();
  hand_off.frame_valid = 0;
  replace_screen_pages();
  // The mode switch hands the state back to idle only if it asked, so it never unparks a
  // request it did not make.
  if (requested) hand_off.frame_pause_state = frame_pause_idle;
}
