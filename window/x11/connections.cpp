// Xlib's error handlers for every connection of the process. Xlib ends the process with exit()
// when an I/O error handler returns, and its default protocol-error handler does the same; both
// would run atexit clean-ups and C++ destructors while the program, timer-event and housekeeping
// threads still use what those destroy. Ours end the process with _exit or let it go on.
#include "window/x11/connections.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include <X11/Xlib.h>

#include "platform/platform.h"

namespace {

int on_io_error(Display*) {
  platform::end_on_display_lost("the X display connection was lost");
}

// A protocol error (for example focus given to a box that a window manager has not yet made
// viewable) is a failed request, not a failed program: note it and go on.
int on_protocol_error(Display*, XErrorEvent* error) {
  // write(2) alone: the handler may run while another thread holds stdio's lock.
  char line[96];
  const int length = std::snprintf(line, sizeof line, "gloamfiend: X error %u on request %u.%u ignored\n",
                                   error->error_code, error->request_code, error->minor_code);
  const ssize_t written = write(STDERR_FILENO, line, static_cast<size_t>(length));
  (void)written;
  return 0;
}

}  // namespace

void watch_x_connections() {
  signal(SIGPIPE, SIG_IGN);
  XSetIOErrorHandler(on_io_error);
  XSetErrorHandler(on_protocol_error);
}

Display* own_connection() {
  static Display* const display = [] {
    watch_x_connections();
    return XOpenDisplay(nullptr);
  }();
  return display;
}
