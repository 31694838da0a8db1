// The X11 side of the game window's hooks (window/window_hooks.h): the close request is taken
// on freeglut's connection in x11_close_watch.cpp, the keys in x11_key_watch.cpp, the identity
// in x11_identity.cpp.
#pragma once

#include <X11/Xlib.h>

#include "window/window_hooks.h"

namespace x11_hooks {

using window_hooks::window_reports;

// The game window being watched, or None before there is one. Any thread.
Window watched_window();

// The key watch on freeglut's display for the game window: reports every key of the window
// (Pause and Ctrl+Break among them) through reports.key_down/key_up, in the order the keys
// come, releases the keys held when the window loses the keyboard, and makes a held key repeat
// as presses without releases. Installed by watch_current_window.
void install_key_watch(Display* display, Window window, const window_reports& reports);

}  // namespace x11_hooks
