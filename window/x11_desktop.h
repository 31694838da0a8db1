// What the desktop around the game window looks like on X11: its monitors, whether a window
// manager takes full-screen requests, and where a window lies. Any thread, on the connection
// it is given.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "present/monitors.h"

namespace x11_desktop {

// The monitors of the screen, the primary first: RandR's monitors, Xinerama's screens where
// RandR gives none, and the whole screen where neither does.
std::vector<screen_rect> monitors(Display* display);

// Whether a running window manager declares EWMH full screen (_NET_WM_STATE_FULLSCREEN).
bool manager_does_full_screen(Display* display);

// The window's rectangle in root coordinates; an empty rectangle when the window is gone.
screen_rect window_rect(Display* display, Window window);

}  // namespace x11_desktop
