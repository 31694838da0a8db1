// The game window's X11 hooks for what freeglut does not give: the close request, which must
// leave the window open, and the keys, which freeglut's callbacks would not all give. Window thread only.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>

namespace x11_hooks {

// What the hooks report, each on the window thread.
struct window_reports {
  void (*close_requested)();
  void (*key_down)(int32_t key_hit_code);
  void (*key_up)(int32_t key_hit_code);
};

// Installs the reports on the calling thread's current GL window: call it right after the
// window is created. Also makes a held key repeat as presses without releases.
void watch_current_window(const window_reports& reports);

// The game window being watched, or None before there is one. Any thread.
Window watched_window();

// The key watch on freeglut's display for the game window: reports every key of the window
// (Pause and Ctrl+Break among them) through reports.key_down/key_up, in the order the keys
// come, releases the keys held when the window loses the keyboard, and makes a held key repeat
// as presses without releases. Installed by watch_current_window.
void install_key_watch(Display* display, Window window, const window_reports& reports);

// Reads the keymap again when the layout changed since the last call. Window thread, outside
// any event hook (the hooks cannot call Xlib); the redraw tick calls it.
void follow_keymap_changes();

// Who the game window is, for the desktop: WM_CLASS (instance and class name), the icon in
// the _NET_WM_ICON layout (width, height, 0xAARRGGBB pixels; one run per size) and, from the
// process itself, _NET_WM_PID with WM_CLIENT_MACHINE.
struct window_identity {
  const char* instance;
  const char* class_name;
  const uint32_t* icon;
  size_t icon_items;
};

// Sets the identity on the calling thread's current GL window: call it right after the
// window is created.
void name_current_window(const window_identity& identity);

}  // namespace x11_hooks
