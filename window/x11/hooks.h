// The X11 side of the game window's hooks (window/window_system.h), each an Xlib hook on
// freeglut's connection: the close request is taken in close_watch.cpp, the keys and the lock
// state's changes in key_watch.cpp, the wakes of wake_event_loop in wake.cpp; hooks.cpp
// installs them.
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

// The wake watch on freeglut's display for the game window: each wake_event_loop (from any
// thread, over a connection of its own) makes the window thread call report soon after,
// outside any hook. After the close watch, whose hook it comes before.
void install_wake_watch(Display* display, Window window, void (*report)());

// Caps Lock and Num Lock from XKB's locked modifiers (num_lock_mask: the modifier Num Lock
// locks), which query_lock_state gives from now on. Start-up, then the key watch.
void follow_locked_modifiers(unsigned int locked_mods, unsigned int num_lock_mask);

}  // namespace x11_hooks
