// What the desktop around the game window looks like on X11: its monitors, whether a window
// manager takes full-screen requests, and where a window lies. Any thread, on the connection
// it is given.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "window/x11/monitors.h"

namespace x11_desktop {

// The monitors of the screen, the primary first: RandR's monitors, Xinerama's screens where
// RandR gives none, and the whole screen where neither does.
std::vector<screen_rect> monitors(Display* display);

// Whether a running window manager declares EWMH full screen (_NET_WM_STATE_FULLSCREEN).
bool manager_does_full_screen(Display* display);

// The window's rectangle in root coordinates; an empty rectangle when the window is gone.
screen_rect window_rect(Display* display, Window window);

// The inside top-left corner (within its border) of the window's frame, in root coordinates:
// the window manager's frame around it (the top-level window the window lies in), or the
// window itself where no manager has framed it. A position asked for the window puts the
// frame's inside corner there under a manager without full-screen support (twm), so this is
// where to ask for to put the window back.
screen_rect frame_origin(Display* display, Window window);

// Whether the window manager keeps the window maximised (either way: tiling managers mark a
// window tiled beside another as maximised vertically).
bool maximised(Display* display, Window window);
// Whether the window manager holds the window in full screen (_NET_WM_STATE_FULLSCREEN).
bool in_full_screen(Display* display, Window window);

}  // namespace x11_desktop
