// The key watch on the game window for the keys that freeglut does not deliver.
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
#include "input/keyboard.h"
#include "window/x11_hooks.h"
// Xlibint.h (for XESetWireToEvent and the wire event type) defines min and max as macros;
// it comes after every C++ header.
#include <X11/XKBlib.h>
#include <X11/Xlibint.h>
#include <X11/keysym.h>
#undef min
#undef max

namespace x11_hooks {

namespace {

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
  if (is_key(code, watch.separate_break)) return key_break;
  if (is_key(code, watch.pause)) {
    if (press) {
      watch.pause_press = (key.state & ControlMask) != 0 ? key_break : key_pause;
      return watch.pause_press;
    }
    const int32_t released = watch.pause_press != 0 ? watch.pause_press : key_pause;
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

}  // namespace x11_hooks
