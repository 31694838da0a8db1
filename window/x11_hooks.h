// The game window's X11 hooks for what freeglut does not give: the close request, which must
// leave the window open, and the keys, which freeglut's callbacks would not all give. Window thread only.
#pragma once

#include <X11/Xlib.h>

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

// The key watch on freeglut's display for the game window: reports every key of the window
// (Pause and Ctrl+Break among them) through reports.key_down/key_up, in the order the keys
// come, releases the keys held when the window loses the keyboard, and makes a held key repeat
// as presses without releases. Installed by watch_current_window.
void install_key_watch(Display* display, Window window, const window_reports& reports);

// Reads the keymap again when the layout changed since the last call. Window thread, outside
// any event hook (the hooks cannot call Xlib); the redraw tick calls it.
void follow_keymap_changes();

}  // namespace x11_hooks
