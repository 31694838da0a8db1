// The keyboard's lock and modifier state on Windows, from GetKeyState (high bit: down; low
// bit: toggled on).
#include <windows.h>

#include "runtime/front_end.h"

namespace front_end {

namespace {

bool down(int virtual_key) {
  return (GetKeyState(virtual_key) & 0x8000) != 0;
}

bool toggled(int virtual_key) {
  return (GetKeyState(virtual_key) & 1) != 0;
}

}  // namespace

key_state query_key_state() {
  key_state keys;
  keys.caps_lock_on = toggled(VK_CAPITAL);
  keys.num_lock_on = toggled(VK_NUMLOCK);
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
  return {toggled(VK_CAPITAL), toggled(VK_NUMLOCK)};
}

}  // namespace front_end
