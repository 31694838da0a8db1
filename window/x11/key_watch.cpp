// The key watch on the game window: every key event of the window becomes a key_hit_code here.
//
// The key watch is an Xlib wire-to-event hook on freeglut's connection for KeyPress,
// KeyRelease and the focus events. It runs on the window thread as Xlib reads each event off
// the wire, with the display locked, so it calls no Xlib: the keymap and the key numbers it
// needs are read before it is installed. Reporting every key here, in the order of the wire, keeps each
// modifier's press and release in their place among the other keys; freeglut's own key
// callbacks could not: they drop a modifier key whose keysym changes under other modifiers
// (Alt gives Meta under Shift, Right Alt is ISO_Level3_Shift on many layouts), give nothing for
// the letters of a non-Latin layout, and hand on X's control characters (Ctrl+3 as Escape).
//
// A key's code comes from the keysym the layout gives it without Ctrl; the six modifier keys
// are known by their place on the keyboard (their Xkb key names), so each goes down once and
// comes up once whatever keysym it has at the moment. Pause and Ctrl+Break are reported as
// well. When the window loses the keyboard the keys held in it come up, since their releases
// go to another window; a key that was already down when the keyboard came back is not
// reported when it comes up.
//
// Caps Lock and Num Lock are not keys here but the lock state: XKB reports every change of
// the locked modifiers to the connection, made in this window or in any other, and the watch
// hands each report on (follow_locked_modifiers, then locks_changed).
#include <cstring>

#include "runtime/front_end.h"
#include "window/x11/hooks.h"
#include "window/x11/keysym_codes.h"
// Xlibint.h (for XESetWireToEvent and the wire event type) defines min and max as macros;
// it comes after every C++ header.
#include <X11/XKBlib.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#undef min
#undef max

namespace x11_hooks {

namespace {

struct modifier_key {
  const char* xkb_name;  // the key's place on the keyboard
  KeySym keysym;         // its usual keysym, where the keymap has no key names
  int32_t code;
};

constexpr modifier_key modifier_keys[] = {
    {"LFSH", XK_Shift_L, key_left_shift},  {"RTSH", XK_Shift_R, key_right_shift},
    {"LCTL", XK_Control_L, key_left_ctrl}, {"RCTL", XK_Control_R, key_right_ctrl},
    {"LALT", XK_Alt_L, key_left_alt},      {"RALT", XK_Alt_R, key_right_alt},
};
constexpr int modifier_count = sizeof(modifier_keys) / sizeof(modifier_keys[0]);

// What the key watch knows. Written on the window thread by install_key_watch before the
// hooks go in; read and (down, pause_press) written by the hooks, on the same thread.
struct key_watch {
  window_reports reports{};
  Window window = None;
  XkbDescPtr keymap = nullptr;
  KeyCode pause = 0, separate_break = 0;
  KeyCode modifiers[modifier_count] = {};
  keys_down down;
  int32_t pause_press = 0;  // what the Pause key's press reported, so its release matches
  Bool (*convert_press)(Display*, XEvent*, xEvent*) = nullptr;
  Bool (*convert_release)(Display*, XEvent*, xEvent*) = nullptr;
  Bool (*convert_focus_in)(Display*, XEvent*, xEvent*) = nullptr;
  Bool (*convert_focus_out)(Display*, XEvent*, xEvent*) = nullptr;
  bool focus_selected_here = false;  // the window's focus events were selected for the watch alone
  // The keymap changed (another layout was set): follow_keymap_changes reads it again.
  Display* display = nullptr;
  int xkb_event_type = -1;
  bool keymap_stale = false;
  unsigned int num_lock_mask = 0;  // the modifier Num Lock locks, in the keymap in force
  Bool (*convert_xkb)(Display*, XEvent*, xEvent*) = nullptr;
};

key_watch watch;

bool is_key(KeyCode code, KeyCode wanted) {
  return wanted != 0 && code == wanted;
}

// The code to report for Pause or Ctrl+Break, or 0. The Pause key is Break when Ctrl is down
// as it goes down, and its release reports what its press did.
int32_t pause_or_break(const XKeyEvent& key, bool press) {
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

// The modifier code of a modifier key, or 0.
int32_t modifier_code(KeyCode code) {
  for (int i = 0; i < modifier_count; ++i) {
    if (is_key(code, watch.modifiers[i])) return modifier_keys[i].code;
  }
  return 0;
}

// The code of an ordinary key in the state of its event: the keysym of its level without Ctrl,
// with Caps Lock turning a letter capital where the key's type leaves that to the client. Ctrl
// with a letter gives the small letter unless Shift is down: Caps Lock is not Shift there.
int32_t ordinary_code(const XKeyEvent& key) {
  if (!watch.keymap) return 0;
  const unsigned int ignored = (key.state & ControlMask) != 0 ? ControlMask | LockMask : 0;
  const unsigned int state = key.state & ~ignored;
  unsigned int consumed = 0;
  KeySym keysym = NoSymbol;
  if (!XkbTranslateKeyCode(watch.keymap, static_cast<KeyCode>(key.keycode), state, &consumed, &keysym))
    return 0;
  if ((state & LockMask) != 0 && (consumed & LockMask) == 0) {
    KeySym lower = NoSymbol, upper = NoSymbol;
    XConvertCase(keysym, &lower, &upper);
    keysym = upper;
  }
  return keysym_key_code(static_cast<uint32_t>(keysym));
}

void on_key(const XKeyEvent& key, bool press) {
  if (const int32_t code = pause_or_break(key, press)) {
    (press ? watch.reports.key_down : watch.reports.key_up)(code);
    return;
  }
  const KeyCode keycode = static_cast<KeyCode>(key.keycode);
  const int32_t modifier = modifier_code(keycode);
  if (press) {
    const int32_t code = modifier != 0 ? modifier : ordinary_code(key);
    if (code != 0 && watch.down.press(keycode, code, modifier != 0)) watch.reports.key_down(code);
    return;
  }
  const int32_t pressed = watch.down.release(keycode);
  if (pressed == 0) return;
  // A key that comes up reports the character it gives at that moment (a letter after Shift
  // came up is small again); the code it went down with when it gives none now.
  const int32_t now = modifier != 0 ? modifier : ordinary_code(key);
  watch.reports.key_up(now != 0 ? now : pressed);
}

Bool on_key_from_wire(Display* display, XEvent* event, xEvent* wire) {
  const bool press = (wire->u.u.type & 0x7f) == KeyPress;
  const Bool keep = (press ? watch.convert_press : watch.convert_release)(display, event, wire);
  if (!keep || (event->type != KeyPress && event->type != KeyRelease)) return keep;
  if (event->xkey.window != watch.window) return keep;
  on_key(event->xkey, press);
  return False;  // reported here; freeglut has nothing to do with it
}

Bool on_focus_from_wire(Display* display, XEvent* event, xEvent* wire) {
  const bool out = (wire->u.u.type & 0x7f) == FocusOut;
  const Bool keep = (out ? watch.convert_focus_out : watch.convert_focus_in)(display, event, wire);
  if (!keep || (event->type != FocusIn && event->type != FocusOut) || event->xfocus.window != watch.window)
    return keep;
  if (out && event->xfocus.detail != NotifyInferior) watch.down.release_all(watch.reports.key_up);
  return watch.focus_selected_here ? False : keep;  // freeglut never asked for them
}

Bool on_xkb_from_wire(Display* display, XEvent* event, xEvent* wire) {
  const Bool keep = watch.convert_xkb(display, event, wire);
  if (!keep || event->type != watch.xkb_event_type) return keep;
  const auto& xkb = *reinterpret_cast<const XkbEvent*>(event);
  if (xkb.any.xkb_type == XkbStateNotify && (xkb.state.changed & XkbModifierLockMask) != 0) {
    follow_locked_modifiers(xkb.state.locked_mods, watch.num_lock_mask);
    watch.reports.locks_changed();
    return False;  // selected for the key watch alone
  }
  if (xkb.any.xkb_type != XkbNewKeyboardNotify && xkb.any.xkb_type != XkbMapNotify) return keep;
  // Read again outside the hook, by the window thread's next look (follow_keymap_changes).
  watch.keymap_stale = true;
  window_system::wake_event_loop();
  return False;
}

// Reads the keymap and its key names; nullptr when the server will not give them.
XkbDescPtr read_keymap(Display* display) {
  const XkbDescPtr keymap = XkbGetMap(display, XkbAllClientInfoMask, XkbUseCoreKbd);
  if (keymap) XkbGetNames(display, XkbKeyNamesMask, keymap);
  return keymap;
}

// The key numbers of the six modifier keys, by their Xkb key names where the keymap has them.
void find_modifier_keys(Display* display) {
  for (int i = 0; i < modifier_count; ++i) {
    KeyCode found = 0;
    const XkbDescPtr keymap = watch.keymap;
    if (keymap && keymap->names && keymap->names->keys) {
      for (int code = keymap->min_key_code; code <= keymap->max_key_code && found == 0; ++code) {
        if (std::strncmp(keymap->names->keys[code].name, modifier_keys[i].xkb_name, XkbKeyNameLength) == 0)
          found = static_cast<KeyCode>(code);
      }
    }
    watch.modifiers[i] = found != 0 ? found : XKeysymToKeycode(display, modifier_keys[i].keysym);
  }
}

}  // namespace

void install_key_watch(Display* display, Window window, const window_reports& reports) {
  // A held key repeats as presses without the release that X puts before each repeat.
  Bool detectable = False;
  XkbSetDetectableAutoRepeat(display, True, &detectable);

  watch.reports = reports;
  watch.window = window;
  watch.display = display;
  watch.keymap = read_keymap(display);
  find_modifier_keys(display);
  watch.pause = XKeysymToKeycode(display, XK_Pause);
  const KeyCode break_key = XKeysymToKeycode(display, XK_Break);
  watch.separate_break = break_key != watch.pause ? break_key : 0;
  watch.pause_press = 0;

  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) &&
      (attributes.your_event_mask & FocusChangeMask) == 0) {
    watch.focus_selected_here = true;
    XSelectInput(display, window, attributes.your_event_mask | FocusChangeMask);
  }
  watch.convert_press = XESetWireToEvent(display, KeyPress, on_key_from_wire);
  watch.convert_release = XESetWireToEvent(display, KeyRelease, on_key_from_wire);
  watch.convert_focus_in = XESetWireToEvent(display, FocusIn, on_focus_from_wire);
  watch.convert_focus_out = XESetWireToEvent(display, FocusOut, on_focus_from_wire);

  int opcode = 0, event_base = 0, error_base = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (XkbQueryExtension(display, &opcode, &event_base, &error_base, &major, &minor)) {
    watch.xkb_event_type = event_base;
    watch.num_lock_mask = XkbKeysymToModifiers(display, XK_Num_Lock);
    watch.convert_xkb = XESetWireToEvent(display, event_base, on_xkb_from_wire);
    constexpr unsigned int changes = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
    XkbSelectEvents(display, XkbUseCoreKbd, changes, changes);
    XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbModifierLockMask, XkbModifierLockMask);
    // The reports tell of changes from here on; one made since start-up read the state is
    // taken now.
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) {
      follow_locked_modifiers(state.locked_mods, watch.num_lock_mask);
      watch.reports.locks_changed();
    }
  }
}

}  // namespace x11_hooks

void window_system::follow_keymap_changes() {
  using namespace x11_hooks;
  if (!watch.keymap_stale || !watch.display) return;
  watch.keymap_stale = false;
  const XkbDescPtr fresh = read_keymap(watch.display);
  if (!fresh) return;
  if (watch.keymap) XkbFreeKeyboard(watch.keymap, 0, True);
  watch.keymap = fresh;
  find_modifier_keys(watch.display);
  watch.num_lock_mask = XkbKeysymToModifiers(watch.display, XK_Num_Lock);
}
