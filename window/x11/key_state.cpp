// The keyboard's lock and modifier state on X11.
// Start-up reads the whole state on the program's own connection (the window, and freeglut's
// connection, do not exist yet). From then on the lock state is the one
// the key watch follows on freeglut's connection, from XKB's reports of every change of the
// locked modifiers, wherever on the desktop the lock was switched: the housekeeping thread's
// poll only reads what the last report said.
#include <atomic>

#include "runtime/front_end.h"
#include "window/x11/connections.h"
#include "window/x11/hooks.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

// Caps Lock and Num Lock as last known: from start-up's query, then from the key watch's
// reports (window thread). Read by the housekeeping thread.
std::atomic<bool> caps_lock_on{false}, num_lock_on{false};

bool is_down(Display* display, const char (&keymap)[32], KeySym key) {
  const KeyCode code = XKeysymToKeycode(display, key);
  return code != 0 && (keymap[code / 8] & (1 << (code % 8))) != 0;
}

}  // namespace

void x11_hooks::follow_locked_modifiers(unsigned int locked_mods, unsigned int num_lock_mask) {
  caps_lock_on = (locked_mods & LockMask) != 0;
  num_lock_on = num_lock_mask != 0 && (locked_mods & num_lock_mask) != 0;
}

namespace front_end {

key_state query_key_state() {
  Display* display = own_connection();
  if (!display) return {};
  key_state keys;
  XkbStateRec state{};
  if (XkbGetState(display, XkbUseCoreKbd, &state) == Success)
    x11_hooks::follow_locked_modifiers(state.locked_mods, XkbKeysymToModifiers(display, XK_Num_Lock));
  keys.caps_lock_on = caps_lock_on.load();
  keys.num_lock_on = num_lock_on.load();
  char keymap[32] = {};
  XQueryKeymap(display, keymap);
  keys.scroll_lock_down = is_down(display, keymap, XK_Scroll_Lock);
  keys.shift_left = is_down(display, keymap, XK_Shift_L);
  keys.shift_right = is_down(display, keymap, XK_Shift_R);
  keys.ctrl_left = is_down(display, keymap, XK_Control_L);
  keys.ctrl_right = is_down(display, keymap, XK_Control_R);
  keys.alt_left = is_down(display, keymap, XK_Alt_L);
  keys.alt_right = is_down(display, keymap, XK_Alt_R);
  return keys;
}

lock_state query_lock_state() {
  return {caps_lock_on.load(), num_lock_on.load()};
}

}  // namespace front_end
