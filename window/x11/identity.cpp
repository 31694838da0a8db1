// The game window's identity for the desktop: a taskbar groups the window under the menu
// entry whose StartupWMClass matches WM_CLASS, shows _NET_WM_ICON, and can tie the window to
// its process through _NET_WM_PID, which is only meaningful with WM_CLIENT_MACHINE beside it.
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <limits.h>
#include <unistd.h>

#include <vector>

#include "window/x11/hooks.h"

void window_system::name_current_window(const window_identity& identity) {
  Display* display = glXGetCurrentDisplay();
  const Window window = glXGetCurrentDrawable();
  if (!display || window == None) return;

  XClassHint class_hint;
  class_hint.res_name = const_cast<char*>(identity.instance);
  class_hint.res_class = const_cast<char*>(identity.class_name);
  XSetClassHint(display, window, &class_hint);

  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    char* names[] = {host};
    XTextProperty machine;
    if (XStringListToTextProperty(names, 1, &machine)) {
      XSetWMClientMachine(display, window, &machine);
      XFree(machine.value);
      const long pid = getpid();
      XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                      PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    }
  }

  // Xlib takes 32-bit property items as longs.
  const std::vector<long> icon(identity.icon, identity.icon + identity.icon_items);
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(icon.data()),
                  static_cast<int>(icon.size()));
  XFlush(display);
}
