// The X11 side of the game window's hooks (window/window_system.h), each an Xlib hook on
// freeglut's connection: the close request is taken in close_watch.cpp, the keys in
// key_watch.cpp; hooks.cpp installs both.
#pragma once

#include <X11/Xlib.h>

#include "window/window_system.h"

namespace x11_hooks {

using window_system::window_reports;

// The game window being watched, or None before there is one. Any thread.
Window watched_window();

// The close watch on freeglut's display for the game window: a close request from the window
// manager reaches report and never freeglut, so the window stays open.
void install_close_watch(Display* display, Window window, void (*report)());

// The key watch on freeglut's display for the game window: reports every key of the window
// (Pause and Ctrl+Break among them) through reports.key_down/key_up, in the order the keys
// come, releases the keys held when the window loses the keyboard, and makes a held key repeat
// as presses without releases.
void install_key_watch(Display* display, Window window, const window_reports& reports);

}  // namespace x11_hooks
