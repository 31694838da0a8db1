// The keyboard's lock and modifier state on X11, read on a connection of its own, opened on
// first use: start-up asks on the main thread, the housekeeping thread on every second pass,
// and a mutex keeps the two apart.
#include <mutex>

#include "platform/platform.h"
#include "platform/x11_connections.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace platform {

namespace {

// The connection of the key-state query and what it looks up once. Guarded by the mutex;
// used by start-up (main thread) and then the housekeeping thread.
struct key_state_connection {
  std::mutex lock;
  bool opened = false;
  Display* display = nullptr;  // nullptr: no display, every state reads as off
  unsigned int num_lock_mask = 0;
  KeyCode scroll_lock = 0;
  KeyCode shift_left = 0, shift_right = 0, ctrl_left = 0, ctrl_right = 0, alt_left = 0, alt_right = 0;
};

key_state_connection state_connection;

bool is_down(const char (&keymap)[32], KeyCode code) {
  return code != 0 && (keymap[code / 8] & (1 << (code % 8))) != 0;
}

void open_state_connection(key_state_connection& c) {
  c.opened = true;
  watch_x_connections();
  c.display = XOpenDisplay(nullptr);
  if (!c.display) return;
  c.num_lock_mask = XkbKeysymToModifiers(c.display, XK_Num_Lock);
  c.scroll_lock = XKeysymToKeycode(c.display, XK_Scroll_Lock);
  c.shift_left = XKeysymToKeycode(c.display, XK_Shift_L);
  c.shift_right = XKeysymToKeycode(c.display, XK_Shift_R);
  c.ctrl_left = XKeysymToKeycode(c.display, XK_Control_L);
  c.ctrl_right = XKeysymToKeycode(c.display, XK_Control_R);
  c.alt_left = XKeysymToKeycode(c.display, XK_Alt_L);
  c.alt_right = XKeysymToKeycode(c.display, XK_Alt_R);
}

}  // namespace

key_state query_key_state() {
  std::lock_guard guard(state_connection.lock);
  key_state_connection& c = state_connection;
  if (!c.opened) open_state_connection(c);
  if (!c.display) return {};
  key_state keys;
  XkbStateRec state{};
  if (XkbGetState(c.display, XkbUseCoreKbd, &state) == Success) {
    keys.caps_lock_on = (state.locked_mods & LockMask) != 0;
    keys.num_lock_on = c.num_lock_mask != 0 && (state.locked_mods & c.num_lock_mask) != 0;
  }
  char keymap[32] = {};
  XQueryKeymap(c.display, keymap);
  keys.scroll_lock_down = is_down(keymap, c.scroll_lock);
  keys.shift_left = is_down(keymap, c.shift_left);
  keys.shift_right = is_down(keymap, c.shift_right);
  keys.ctrl_left = is_down(keymap, c.ctrl_left);
  keys.ctrl_right = is_down(keymap, c.ctrl_right);
  keys.alt_left = is_down(keymap, c.alt_left);
  keys.alt_right = is_down(keymap, c.alt_right);
  return keys;
}

}  // namespace platform
