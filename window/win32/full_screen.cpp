// Full screen and back on Windows: freeglut covers the monitor that holds most of the window
// and remembers where the window was, and a window size asked for leaves its full screen and
// puts the window back there.
#include <windows.h>
// freeglut.h needs the types of windows.h.
#include <GL/freeglut.h>

#include "window/window_system.h"

void window_system::enter_full_screen() {
  glutFullScreen();
}

void window_system::leave_full_screen(int width, int height) {
  glutReshapeWindow(width, height);
}

bool window_system::window_held_by_manager() {
  const HWND window = WindowFromDC(wglGetCurrentDC());
  return window && IsZoomed(window);
}
