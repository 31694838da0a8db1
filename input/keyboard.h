// The keyboard pipeline: key events into key_hit_queue and key_buffer.
#pragma once

#include <cstdint>

#include "input/key_table.h"

// Key codes with a name of their own.
constexpr int32_t key_code_zero_char = 200013;
constexpr int32_t key_num_lock = 100300;
constexpr int32_t key_caps_lock = 100301;
constexpr int32_t key_scroll_lock = 100302;
constexpr int32_t key_right_shift = 100303;
constexpr int32_t key_left_shift = 100304;
constexpr int32_t key_right_ctrl = 100305;
constexpr int32_t key_left_ctrl = 100306;
constexpr int32_t key_right_alt = 100307;
constexpr int32_t key_left_alt = 100308;
constexpr int32_t key_pause = 100019;
constexpr int32_t key_break = 100318;

// What a press asks of the front end besides the queues: Alt+Enter reaches neither queue and
// asks for the next full-screen mode, which only the front end can carry out.
enum class key_press_result { none, switch_full_screen };

// The two entry points of the pipeline; they run one at a time (any thread). A press that asks
// for full screen goes on to the switch given to hand_full_screen_to.
key_press_result press_key(int32_t code);
void release_key(int32_t code);

// The front end's full-screen switch, which press_key calls (after the pipeline's lock is let
// go) for Alt+Enter. nullptr, as at the start: Alt+Enter does nothing.
void hand_full_screen_to(void (*switch_full_screen)());

// Toggle state of the lock keys and down state of the six modifier keys, as the front end
// knows them now. All false where it cannot know them.
struct key_state {
  bool caps_lock_on = false;
  bool num_lock_on = false;
  bool scroll_lock_down = false;
  bool shift_left = false, shift_right = false;
  bool ctrl_left = false, ctrl_right = false;
  bool alt_left = false, alt_right = false;
};
// Toggle state of Caps Lock and Num Lock now, for a poll on every other housekeeping pass.
// Where the window system reports lock changes it follows those reports and waits for nothing;
// elsewhere it asks.
struct lock_state {
  bool caps_lock_on = false;
  bool num_lock_on = false;
};
// Where keyboard_start and poll_lock_keys read the keyboard's state: the front end's
// (front_end::query_key_state and query_lock_state), which the runtime routes here at start-up.
// Before a route is set every key reads as up and every lock as off. One thread running.
void read_key_state_from(key_state (*keys_now)(), lock_state (*locks_now)());

// Whether code is in held_keys, the keys now held down in the order of pressing.
bool key_is_held(int32_t code);
// Shift, Ctrl and Alt as held_keys has them (either key of each pair).
key_modifiers held_modifiers();

// Start-up (and tests): puts the whole pipeline back to empty, then the keys held and locks on
// now go to held_keys, then both queues are emptied.
void keyboard_start();
// Turns lock state changes into presses and releases: the housekeeping thread on its even
// passes, and a front end's thread when the window system tells of a change. One at a time.
void poll_lock_keys();
