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

// The two entry points of the pipeline; they run one at a time (any thread).
key_press_result press_key(int32_t code);
void release_key(int32_t code);

// Whether code is in held_keys, the keys now held down in the order of pressing.
bool key_is_held(int32_t code);
// Shift, Ctrl and Alt as held_keys has them (either key of each pair).
key_modifiers held_modifiers();

// Start-up (and tests): puts the whole pipeline back to empty, then the keys held and locks on
// now go to held_keys, then both queues are emptied.
void keyboard_start();
// Housekeeping thread, even passes: turns lock state changes into presses and releases.
void poll_lock_keys();
