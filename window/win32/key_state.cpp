// The keyboard's lock and modifier state on Windows, from GetKeyState (high bit: down; low
// bit: toggled on). GetKeyState answers for the calling thread's input, as that thread has
// taken its key messages; the window's thread (the process's first, which asks at start-up)
// takes the game window's. The lock state is read there: at start-up, after each VK_CAPITAL
// and VK_NUMLOCK message, and when the window gets the keyboard back, which brings the locks
// switched in other programs meanwhile (key_watch.cpp). Other threads get what it last read.
#include <windows.h>

#include <atomic>

#include "runtime/front_end.h"

namespace front_end {

namespace {

// The thread whose input the lock state is read from, and what it read last.
std::atomic<DWORD> window_thread{0};
std::atomic<bool> caps_lock_on{false}, num_lock_on{false};

bool down(int virtual_key) {
  return (GetKeyState(virtual_key) & 0x8000) != 0;
}

bool toggled(int virtual_key) {
  return (GetKeyState(virtual_key) & 1) != 0;
}

void read_locks() {
  caps_lock_on = toggled(VK_CAPITAL);
  num_lock_on = toggled(VK_NUMLOCK);
}

}  // namespace

key_state query_key_state() {
  window_thread = GetCurrentThreadId();
  read_locks();
  key_state keys;
  keys.caps_lock_on = caps_lock_on.load();
  keys.num_lock_on = num_lock_on.load();
  keys.scroll_lock_down = down(VK_SCROLL);
  keys.shift_left = down(VK_LSHIFT);
  keys.shift_right = down(VK_RSHIFT);
  keys.ctrl_left = down(VK_LCONTROL);
  keys.ctrl_right = down(VK_RCONTROL);
  keys.alt_left = down(VK_LMENU);
  keys.alt_right = down(VK_RMENU);
  return keys;
}

lock_state query_lock_state() {
  if (GetCurrentThreadId() == window_thread.load()) read_locks();
  return {caps_lock_on.load(), num_lock_on.load()};
}

}  // namespace front_end
