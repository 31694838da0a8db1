// The frame hand-off between the display page and the window: three frame slots under one
// lock, the frame builder and manual/automatic presentation.
#pragma once

#include <atomic>
#include <cstdint>

// frame_pause_state values. Only set_screen_mode moves idle -> requested -> idle; only
// build_frame moves requested -> paused.
constexpr int32_t frame_pause_idle = 0;
constexpr int32_t frame_pause_requested = 1;
constexpr int32_t frame_pause_paused = 2;

// Shared presentation words (program, housekeeping and window threads).
// auto_present_state: 1 automatic; -1 one more automatic frame, then manual; 0 manual.
//   Written: present_frame and auto_present (program thread), build_frame clears -1.
// frame_valid: written by set_screen_mode (clear) and build_frame (set).
// force_new_frame: written by the full-screen switch (window thread, set), build_frame (clear).
extern std::atomic<int32_t> frame_pause_state;
extern std::atomic<int32_t> auto_present_state;
extern std::atomic<int32_t> frame_valid;
extern std::atomic<int32_t> force_new_frame;

// Builds a frame of the display page into a free (or the oldest ready) slot.
void build_frame();
// Presents the page as it is now and leaves presentation manual. Program thread.
void present_frame();
// Turns automatic presentation back on. Program thread.
void auto_present();

// Start-up: three free slots and every presentation value at its start value.
void frames_start();
