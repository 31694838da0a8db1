// The frame hand-off between the display page and the front end: three frame slots under one
// lock, the frame builder (frame_builder.cpp) and manual or automatic presentation
// (present_frame.cpp).
//
// THREADING: build_frame runs on the housekeeping thread while auto_present_state is not 0
// and on the program thread (inside present_frame) while it is 0; the two never overlap.
// The front end's thread takes finished frames. Slot states and numbers change only under
// frame_slot_lock, held just while choosing and re-marking slots. A `filling` slot's pixels
// belong to the builder, a `shown` slot's to the front end's thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "present/frame_slots.h"

// frame_pause_state values. Only set_screen_mode moves idle -> requested -> idle; only
// build_frame moves requested -> paused.
constexpr int32_t frame_pause_idle = 0;
constexpr int32_t frame_pause_requested = 1;
constexpr int32_t frame_pause_paused = 2;

// auto_present_state values.
constexpr int32_t auto_present_manual = 0;       // the program presents with present_frame
constexpr int32_t auto_present_automatic = 1;    // the housekeeping thread builds frames
constexpr int32_t auto_present_last_frame = -1;  // one more automatic frame, then manual

// The hand-off's shared state (program, housekeeping and front end threads). Every field starts
// at the value its member gives it.
struct frame_hand_off {
  // Written: set_screen_mode (program thread) and build_frame; read by both.
  std::atomic<int32_t> frame_pause_state{frame_pause_idle};
  // Written: present_frame and auto_present (program thread); build_frame clears
  // auto_present_last_frame. Read: the housekeeping loop, present_frame, set_screen_mode.
  // Whatever turns manual back into automatic wakes the sleepers: the housekeeping thread may
  // be asleep through a pass that had nothing to build.
  std::atomic<int32_t> auto_present_state{auto_present_automatic};
  // Written: set_screen_mode (clear) and build_frame (set); read by build_frame.
  std::atomic<int32_t> frame_valid{0};
  // Written: ask_for_new_frame (the full-screen switch, set), build_frame (clear). The setter
  // wakes the sleepers: the housekeeping thread may be resting.
  std::atomic<int32_t> force_new_frame{0};
  // Number of the slot that build_frame last finished, whether it became a frame or was
  // dropped. Written: build_frame (under frame_slot_lock). Read: tests and benchmarks, which
  // count builds by it.
  std::atomic<int64_t> last_built_number{0};
  // Guards every slot's mark (and last_built_number's pairing with it).
  std::mutex frame_slot_lock;
  std::array<frame_slot, frame_slot_count> frame_slots;
};

extern frame_hand_off hand_off;

// The front end's take from the shared slots (take_newest_frame under the slot lock): the
// slot it now holds, marked shown, whose pixels are its own until its next take.
frame_take take_frame_from_slots();

// Builds a frame of the display page into a free (or the oldest ready) slot. True when it made
// a new frame, false when the page had not changed (or no frame could be built).
bool build_frame();
// Names what build_frame calls, on the building thread, each time it has made a new frame: how
// the front end learns of it (runtime/front_end.h). Any thread.
void tell_of_new_frames(void (*tell)());
// The next build makes a whole new frame even of an unchanged page (the front end's picture
// changed its size or place). Any thread.
void ask_for_new_frame();
// Presents the page as it is now and leaves presentation manual. Program thread.
void present_frame();
// Turns automatic presentation back on. Program thread.
void auto_present();

// Start-up (and tests, while no other thread runs): three free slots and every presentation
// value at its start value, including the builder's, and no front end told of new frames.
void frames_start();
