// Full screen and back. A window manager that takes EWMH full-screen requests gets one (through
// freeglut) and chooses the monitor, and puts the window back where it was afterwards. Without
// one, freeglut would cover the whole X screen, which spans every monitor; we cover the monitor
// that holds most of the window ourselves and remember where the window was. Such a manager
// (twm) places a window's frame, not the window, where a position is asked for: the window
// is moved by its frame's corner, so that it covers the monitor with its title bar above it,
// and comes back where its frame was, not lower by the title bar at each full screen.
#include <GL/freeglut.h>
#include <GL/glx.h>

#include "window/window_system.h"
#include "window/x11/desktop.h"
#include "window/x11/monitors.h"

namespace {

// Where the window was before a full screen of our own; window thread only.
struct window_position {
  bool saved = false;
  int x = 0, y = 0;
};
window_position before_full_screen;

}  // namespace

void window_system::enter_full_screen() {
  Display* display = glXGetCurrentDisplay();
  const Window window = glXGetCurrentDrawable();
  if (!display || window == None || x11_desktop::manager_does_full_screen(display)) {
    before_full_screen.saved = false;
    glutFullScreen();
    return;
  }
  const screen_rect now = x11_desktop::window_rect(display, window);
  const screen_rect frame = x11_desktop::frame_origin(display, window);
  const std::vector<screen_rect> monitors = x11_desktop::monitors(display);
  const screen_rect& monitor = monitors[static_cast<size_t>(monitor_holding_most(monitors, now))];
  before_full_screen = {true, frame.x, frame.y};
  glutPositionWindow(monitor.x - (now.x - frame.x), monitor.y - (now.y - frame.y));
  glutReshapeWindow(monitor.width, monitor.height);
}

bool window_system::window_held_by_manager() {
  Display* display = glXGetCurrentDisplay();
  const Window window = glXGetCurrentDrawable();
  return display && window != None && x11_desktop::maximised(display, window);
}

void window_system::leave_full_screen(int width, int height) {
  // freeglut leaves its own full screen (the manager's) when asked for a window size.
  glutReshapeWindow(width, height);
  if (before_full_screen.saved) glutPositionWindow(before_full_screen.x, before_full_screen.y);
  before_full_screen.saved = false;
}
