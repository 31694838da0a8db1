// The keyboard on X11: the state of the lock and modifier keys, and the key watch on the game
// window for the keys that freeglut does not deliver.
//
// The key state is read on a connection of its own, opened on first use: start-up asks on the
// main thread, the housekeeping thread on every second pass, and a mutex keeps the two apart.
// The lock state that the housekeeping thread polls comes from the server's own reports: the
// connection asks XKB for a state notification whenever the locked modifiers change, and a
// poll only takes what has arrived, without a round trip that would put the thread to sleep
// until the reply. A server without XKB notifications is asked on every poll instead.
//
// The key watch is an Xlib wire-to-event hook on freeglut's connection for KeyPress and
// KeyRelease. It runs on the window thread as Xlib reads each event off the wire, with the
// display locked, so it calls no Xlib: every keycode it needs is looked up before it is
// installed. It reports Pause and Ctrl+Break, for which freeglut has no callback, and drops
// those events. Other keys it hands on to freeglut, which delivers them in their order with
// the modifier keys; it only takes the modifiers out of the state of a few keys whose
// characters X does not give as the keys themselves: Ctrl out of Enter, Backspace and Tab
// (X would give their usual characters, which stand for Ctrl+M, Ctrl+H and Ctrl+I), and
// Shift out of Tab (X would give ISO_Left_Tab, which has no character and no callback). The
// pipeline still sees those modifiers held, as freeglut reports their own keys.
#include <mutex>

#include "platform/platform.h"
#include "platform/x11_internal.h"
// Xlibint.h (for XESetWireToEvent and the wire event type) defines min and max as macros;
// it comes after every C++ header.
#include <X11/XKBlib.h>
#include <X11/Xlibint.h>
#include <X11/keysym.h>
#undef min
#undef max

namespace platform {

namespace {

constexpr int32_t code_pause = 100019;
constexpr int32_t code_break = 100318;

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

// What the key watch knows. Written on the window thread by install_key_watch before the
// hooks go in; read and (pause_press) written by the hooks, on the same thread.
struct key_watch {
  window_reports reports{};
  Window window = None;
  KeyCode pause = 0, separate_break = 0, tab = 0;
  KeyCode enter = 0, keypad_enter = 0, backspace = 0;
  int32_t pause_press = 0;  // what the Pause key's press reported, so its release matches
  Bool (*convert_press)(Display*, XEvent*, xEvent*) = nullptr;
  Bool (*convert_release)(Display*, XEvent*, xEvent*) = nullptr;
};

key_watch watch;

bool is_key(KeyCode code, KeyCode wanted) {
  return wanted != 0 && code == wanted;
}

// The code to report for a key event that freeglut would not deliver, or 0. The Pause key
// is Break when Ctrl is down as it goes down, and its release reports what its press did.
int32_t watched_code(const XKeyEvent& key, bool press) {
  const KeyCode code = static_cast<KeyCode>(key.keycode);
  if (is_key(code, watch.separate_break)) return code_break;
  if (is_key(code, watch.pause)) {
    if (press) {
      watch.pause_press = (key.state & ControlMask) != 0 ? code_break : code_pause;
      return watch.pause_press;
    }
    const int32_t released = watch.pause_press != 0 ? watch.pause_press : code_pause;
    watch.pause_press = 0;
    return released;
  }
  return 0;
}

Bool on_key_from_wire(Display* display, XEvent* event, xEvent* wire) {
  const bool press = (wire->u.u.type & 0x7f) == KeyPress;
  const Bool keep = (press ? watch.convert_press : watch.convert_release)(display, event, wire);
  if (!keep || (event->type != KeyPress && event->type != KeyRelease)) return keep;
  XKeyEvent& key = event->xkey;
  if (key.window != watch.window) return keep;
  if (const int32_t code = watched_code(key, press)) {
    (press ? watch.reports.key_down : watch.reports.key_up)(code);
    return False;  // reported here; freeglut has nothing to do with it
  }
  const KeyCode code = static_cast<KeyCode>(key.keycode);
  if (is_key(code, watch.tab))
    key.state &= ~static_cast<unsigned int>(ControlMask | ShiftMask);
  else if (is_key(code, watch.enter) || is_key(code, watch.keypad_enter) || is_key(code, watch.backspace))
    key.state &= ~static_cast<unsigned int>(ControlMask);
  return keep;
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

namespace x11 {

void install_key_watch(Display* display, Window window, const window_reports& reports) {
  // A held key repeats as presses without the release that X puts before each repeat.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(display, True, &detectable);

  watch.reports = reports;
  watch.window = window;
  watch.pause = XKeysymToKeycode(display, XK_Pause);
  const KeyCode break_key = XKeysymToKeycode(display, XK_Break);
  watch.separate_break = break_key != watch.pause ? break_key : 0;
  watch.tab = XKeysymToKeycode(display, XK_Tab);
  watch.enter = XKeysymToKeycode(display, XK_Return);
  watch.keypad_enter = XKeysymToKeycode(display, XK_KP_Enter);
  watch.backspace = XKeysymToKeycode(display, XK_BackSpace);
  watch.pause_press = 0;
  watch.convert_press = XESetWireToEvent(display, KeyPress, on_key_from_wire);
  watch.convert_release = XESetWireToEvent(display, KeyRelease, on_key_from_wire);
}

}  // namespace x11

}  // namespace platform
