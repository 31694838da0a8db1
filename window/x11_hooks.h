// Pieces of the X11 platform layer shared between its files.
#pragma once

#include <X11/Xlib.h>

#include "platform/platform.h"

namespace platform::x11 {

// Installs the key watch on freeglut's display for the game window: reports Pause, Ctrl+Break
// and Shift+Tab (which freeglut does not deliver) through reports.key_down/key_up, and makes a
// held key repeat as presses without releases. Window thread, after the window is created.
void install_key_watch(Display* display, Window window, const window_reports& reports);

}  // namespace platform::x11
