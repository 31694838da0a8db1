// The game window's hooks on X11, each on freeglut's own connection: the close watch, the key
// watch and the wake watch on the window, and the handlers of a failed display connection.
#include "window/x11/hooks.h"

#include <GL/glx.h>

#include "window/x11/connections.h"

void window_system::watch_current_window(const window_reports& reports) {
  Display* display = glXGetCurrentDisplay();
  const Window window = glXGetCurrentDrawable();
  if (!display || window == None) return;
  x11_hooks::install_close_watch(display, window, reports.close_requested);
  x11_hooks::install_key_watch(display, window, reports);
  x11_hooks::install_wake_watch(display, window, reports.woken);
}

void window_system::watch_display_connection() {
  watch_x_connections();
}
