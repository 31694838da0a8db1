#include "input/keyboard.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "base/flags.h"
#include "input/key_queues.h"
#include "input/key_reads.h"
#include "platform/platform.h"

namespace {

struct keyboard_pipeline {
  // Makes press_key and release_key run one at a time. Taken by both of them (window
  // thread, housekeeping thread, start-up) and by key_is_held. Taken before the queues'
  // own lock, never after it.
  std::mutex lock;
  // The keys now held down, in the order of pressing, without duplicates. Guarded by lock.
  std::vector<int32_t> held_keys;
};

keyboard_pipeline pipeline;

// Makes poll_lock_keys run one at a time: the housekeeping thread polls, and a front end polls
// on its own thread when its window system tells of a change. Taken before the pipeline's lock.
std::mutex lock_poll;

// Set at start-up, before the threads that read them run; atomic all the same, as tests set them
// again between runs.
std::atomic<void (*)()> full_screen_switch{nullptr};
struct keyboard_state_source {
  std::atomic<key_state (*)()> keys_now{nullptr};
  std::atomic<lock_state (*)()> locks_now{nullptr};
};
keyboard_state_source key_source;

bool held_locked(int32_t code) {
  return std::find(pipeline.held_keys.begin(), pipeline.held_keys.end(), code) != pipeline.held_keys.end();
}

key_modifiers modifiers_locked() {
  return {held_locked(key_right_shift) || held_locked(key_left_shift),
          held_locked(key_right_ctrl) || held_locked(key_left_ctrl),
          held_locked(key_right_alt) || held_locked(key_left_alt)};
}

void add_held(int32_t code) {
  if (held_locked(code)) return;
  // One slot at a time, as the list only ever holds the few keys a hand can hold.
  if (pipeline.held_keys.size() == pipeline.held_keys.capacity())
    pipeline.held_keys.reserve(pipeline.held_keys.size() + 1);
  pipeline.held_keys.push_back(code);
}

void remove_held(int32_t code) {
  const auto found = std::find(pipeline.held_keys.begin(), pipeline.held_keys.end(), code);
  if (found != pipeline.held_keys.end()) pipeline.held_keys.erase(found);
}

int32_t normalised(int32_t code) {
  return code == 0 ? key_code_zero_char : code;
}

key_state read_keys() {
  const auto keys_now = key_source.keys_now.load();
  return keys_now ? keys_now() : key_state{};
}

lock_state read_locks() {
  const auto locks_now = key_source.locks_now.load();
  return locks_now ? locks_now() : lock_state{};
}

// Presses the lock key when its toggle is on and held_keys does not show it, releases it
// when it is off and held_keys does.
void follow_lock(int32_t code, bool on) {
  if (on == key_is_held(code)) return;
  if (on)
    press_key(code);
  else
    release_key(code);
}

}  // namespace

key_press_result press_key(int32_t code) {
  code = normalised(code);
  key_press_result result = key_press_result::none;
  {
    std::lock_guard guard(pipeline.lock);
    add_held(code);
    if (code == key_break) {
      flags.stop_requested = 1;
    } else if (code == key_pause || (code == key_num_lock && modifiers_locked().ctrl)) {
      // program_paused before checkpoint_pending: the checkpoint clears the one and then
      // tests the other.
      flags.program_paused = 1;
      flags.checkpoint_pending = 1;
    } else if (flags.program_paused.exchange(0) != 0) {
      // The key only ends the pause: it reaches neither queue.
    } else if (code == 13 && modifiers_locked().alt) {
      result = key_press_result::switch_full_screen;
    } else {
      append_key_hit(code);
      if (const auto pair = key_buffer_pair(code, modifiers_locked())) append_key_pair(*pair);
    }
  }
  // After the queues: a key read that finds them empty before this key came marks the game
  // as waiting at the count before it.
  flags.key_presses.fetch_add(1);
  flags.sleep_wake = 1;
  // The program thread's waits sleep until a key press: a key for read_key, sleep_wake for
  // wait_key, the pause or its end for the checkpoint.
  platform::wake_sleepers();
  if (result == key_press_result::switch_full_screen) {
    if (auto switch_full_screen = full_screen_switch.load()) switch_full_screen();
  }
  return result;
}

void hand_full_screen_to(void (*switch_full_screen)()) {
  full_screen_switch = switch_full_screen;
}

void read_key_state_from(key_state (*keys_now)(), lock_state (*locks_now)()) {
  key_source.keys_now = keys_now;
  key_source.locks_now = locks_now;
}

void release_key(int32_t code) {
  code = normalised(code);
  std::lock_guard guard(pipeline.lock);
  remove_held(code);
  append_key_hit(-code);
}

bool key_is_held(int32_t code) {
  std::lock_guard guard(pipeline.lock);
  return held_locked(code);
}

key_modifiers held_modifiers() {
  std::lock_guard guard(pipeline.lock);
  return modifiers_locked();
}

void keyboard_start() {
  {
    std::lock_guard guard(pipeline.lock);
    pipeline.held_keys.clear();
    pipeline.held_keys.reserve(8);
    key_queues_start();
  }
  key_reads_start();
  flags.program_paused = 0;
  flags.sleep_wake = 0;

  const key_state keys = read_keys();
  if (keys.scroll_lock_down) press_key(key_scroll_lock);
  const struct {
    bool down;
    int32_t code;
  } modifiers[] = {{keys.shift_left, key_left_shift}, {keys.shift_right, key_right_shift},
                   {keys.ctrl_left, key_left_ctrl},   {keys.ctrl_right, key_right_ctrl},
                   {keys.alt_left, key_left_alt},     {keys.alt_right, key_right_alt}};
  for (const auto& modifier : modifiers) {
    if (modifier.down) press_key(modifier.code);
  }
  if (keys.caps_lock_on) press_key(key_caps_lock);
  if (keys.num_lock_on) press_key(key_num_lock);
  empty_key_queues();

  // Num Lock found on while Ctrl is held is the state of the keyboard, not a Ctrl+Num Lock
  // press: it must not start the program paused.
  if (flags.program_paused.exchange(0) != 0) flags.checkpoint_pending = 0;
}

void poll_lock_keys() {
  std::lock_guard guard(lock_poll);
  const lock_state locks = read_locks();
  follow_lock(key_caps_lock, locks.caps_lock_on);
  follow_lock(key_num_lock, locks.num_lock_on);
}
