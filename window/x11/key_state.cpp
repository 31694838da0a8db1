// The keyboard's lock and modifier state on X11, read on a connection of its own, opened on
// first use: start-up asks on the main thread, the housekeeping thread on every second pass,
// and a mutex keeps the two apart.
// The lock state that the housekeeping thread polls comes from the server's own reports: the
// connection asks XKB for a state notification whenever the locked modifiers change, and a
// poll only takes what has arrived, without a round trip that would put the thread to sleep
// until the reply. A server without XKB notifications is asked on every poll instead.
#include <mutex>

#include "runtime/front_end.h"
#include "window/x11/connections.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace front_end {

namespace {

// The connection of the key-state query and what it looks up once. Guarded by the mutex;
// used by start-up (main thread) and then the housekeeping thread.
struct key_state_connection {
  std::mutex lock;
  bool opened = false;
  Display* display = nullptr;    // nullptr: no display, every state reads as off
  int xkb_event_type = -1;       // the type of XKB's events; -1: the server sends no lock reports
  unsigned int locked_mods = 0;  // as the last lock report had them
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

  int opcode = 0, event_base = 0, error_base = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (XkbQueryExtension(c.display, &opcode, &event_base, &error_base, &major, &minor) &&
      XkbSelectEventDetails(c.display, XkbUseCoreKbd, XkbStateNotify, XkbModifierLockMask,
                            XkbModifierLockMask)) {
    // Reports from here on; the state before the first one is asked once.
    XkbStateRec state{};
    if (XkbGetState(c.display, XkbUseCoreKbd, &state) == Success) {
      c.locked_mods = state.locked_mods;
      c.xkb_event_type = event_base + XkbEventCode;
    }
  }
}

// Takes the lock reports that have arrived; reads without waiting for more.
void take_lock_reports(key_state_connection& c) {
  while (XPending(c.display) > 0) {
    XEvent event;
    XNextEvent(c.display, &event);
    if (event.type != c.xkb_event_type) continue;
    const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
    if (xkb.any.xkb_type == XkbStateNotify) c.locked_mods = xkb.state.locked_mods;
  }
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

lock_state query_lock_state() {
  std::lock_guard guard(state_connection.lock);
  key_state_connection& c = state_connection;
  if (!c.opened) open_state_connection(c);
  if (!c.display) return {};
  if (c.xkb_event_type >= 0) {
    take_lock_reports(c);
  } else {
    XkbStateRec state{};
    if (XkbGetState(c.display, XkbUseCoreKbd, &state) != Success) return {};
    c.locked_mods = state.locked_mods;
  }
  return {(c.locked_mods & LockMask) != 0, c.num_lock_mask != 0 && (c.locked_mods & c.num_lock_mask) != 0};
}

}  // namespace front_end
