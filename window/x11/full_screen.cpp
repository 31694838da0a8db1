// Full screen and back. A window manager that takes EWMH full-screen requests gets one, and
// chooses the monitor, and puts the window back where it was afterwards. The request names the
// state it asks for (add, remove), not freeglut's toggle: a leave soon after an enter, which a
// manager on a loaded machine may take while still busy with the enter, would otherwise be
// turned into a second enter, leaving the window in full screen for good. Without such a
// manager, freeglut would cover the whole X screen, which spans every monitor; we cover the
// monitor that holds most of the window ourselves and remember where the window was. Such a
// manager (twm) places a window's frame, not the window, where a position is asked for: the
// window is moved by its frame's corner, so that it covers the monitor with its title bar above
// it, and comes back where its frame was, not lower by the title bar at each full screen.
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

// What the manager was asked for last; window thread only. A manager on a loaded machine may
// let a leave go by (metacity, soon after its enter): while the window's state still holds
// full screen, each window size asked for asks for the leave again.
enum class manager_full_screen { none, asked, leaving };
manager_full_screen asked_of_manager = manager_full_screen::none;

// Asks the manager to add the window's full-screen state, or to remove it (_NET_WM_STATE).
void ask_manager_for_full_screen(Display* display, Window window, bool on) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XFlush(display);
}

}  // namespace

void window_system::enter_full_screen() {
  Display* display = glXGetCurrentDisplay();
  const Window window = glXGetCurrentDrawable();
  if (!display || window == None) {
    // No window of the GL's to ask for: freeglut's own full screen, which a window size ends.
    before_full_screen.saved = false;
    glutFullScreen();
    return;
  }
  if (x11_desktop::manager_does_full_screen(display)) {
    before_full_screen.saved = false;
    ask_manager_for_full_screen(display, window, true);
    asked_of_manager = manager_full_screen::asked;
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
  Display* display = glXGetCurrentDisplay();
  const Window window = glXGetCurrentDrawable();
  if (display && window != None && asked_of_manager != manager_full_screen::none) {
    // The first leave goes whatever the state shows now: an enter not yet taken comes before it.
    if (asked_of_manager == manager_full_screen::asked || x11_desktop::in_full_screen(display, window)) {
      ask_manager_for_full_screen(display, window, false);
      asked_of_manager = manager_full_screen::leaving;
    } else {
      asked_of_manager = manager_full_screen::none;
    }
  }
  glutReshapeWindow(width, height);
  if (before_full_screen.saved) glutPositionWindow(before_full_screen.x, before_full_screen.y);
  before_full_screen.saved = false;
}
