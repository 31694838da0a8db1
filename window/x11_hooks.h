// The X11 side of the game window's hooks (window/window_hooks.h): the close request is taken
// on freeglut's connection in x11_close_watch.cpp, the keys in x11_key_watch.cpp.
#pragma once

#include <X11/Xlib.h>

#include "window/window_hooks.h"

namespace x11_hooks {

using window_hooks::window_reports;

// The key watch on freeglut's display for the game window: reports Pause and Ctrl+Break (which
// freeglut does not deliver) through reports.key_down/key_up, and makes a held key repeat as
// presses without releases. Installed by watch_current_window.
void install_key_watch(Display* display, Window window, const window_reports& reports);

}  // namespace x11_hooks
