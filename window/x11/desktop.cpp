/*
 * Answers questions about the desktop by asking the X server afresh on each call, over whichever
 * connection the caller passes; nothing is remembered between calls. Monitor lists come from a
 * chain of sources, each tried only when the one before gave nothing. Window manager support and
 * window states are read from properties, through two helpers that check a property's type and
 * format before trusting its bytes. Window positions are all brought to root coordinates, so that
 * callers can compare them with the monitor rectangles.
 */
#include "window/x11/desktop.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xinerama.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <initializer_list>

namespace x11_desktop {

namespace {

// Whether the atom list property name of window (such as _NET_SUPPORTED or _NET_WM_STATE)
// holds any of wanted; false when the property is absent or not a list of atoms.
bool atom_list_holds(Display* display, Window window, const char* name, std::initializer_list<Atom> wanted) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  // Reads at most 4096 atoms. Xlib hands format 32 items over as longs, eight bytes each on 64-bit
  // Linux, hence the unsigned long pointer below.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, XA_ATOM, &type,
                         &format, &count, &after, &data) == Success &&
      data && type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    for (const Atom atom : wanted) found = found || std::find(atoms, atoms + count, atom) != atoms + count;
  }
  // Xlib can allocate a buffer even when the type or format is not the one wanted, so it is freed
  // whatever the checks said.
  if (data) XFree(data);
  return found;
}

std::vector<screen_rect> randr_monitors(Display* display) {
  std::vector<screen_rect> found;
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  // XRRGetMonitors needs RandR 1.5: version 1.4 gives 104 and is turned away, 1.5 gives 105 and
  // passes.
  if (!XRRQueryExtension(display, &event_base, &error_base) || !XRRQueryVersion(display, &major, &minor) ||
      major * 100 + minor < 105)
    return found;
  int count = 0;
  XRRMonitorInfo* list = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  for (int i = 0; i < count; ++i) {
    const screen_rect rect{list[i].x, list[i].y, list[i].width, list[i].height};
    // The others keep the server's order: A, B (primary), C becomes B, A, C.
    if (list[i].primary)
      found.insert(found.begin(), rect);
    else
      found.push_back(rect);
  }
  if (list) XRRFreeMonitors(list);
  return found;
}

std::vector<screen_rect> xinerama_screens(Display* display) {
  std::vector<screen_rect> found;
  int event_base = 0, error_base = 0;
  if (!XineramaQueryExtension(display, &event_base, &error_base) || !XineramaIsActive(display)) return found;
  int count = 0;
  XineramaScreenInfo* list = XineramaQueryScreens(display, &count);
  for (int i = 0; i < count; ++i)
    found.push_back({list[i].x_org, list[i].y_org, list[i].width, list[i].height});
  if (list) XFree(list);
  return found;
}

// The window a property of type WINDOW names, or None.
Window window_property(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window value = None;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data && type == XA_WINDOW && format == 32 && count == 1)
    value = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return value;
}

}  // namespace

std::vector<screen_rect> monitors(Display* display) {
  std::vector<screen_rect> found = randr_monitors(display);
  if (found.empty()) found = xinerama_screens(display);
  // This last resort keeps the list from ever being empty; enter_full_screen indexes it without
  // checking.
  if (found.empty()) {
    const int screen = DefaultScreen(display);
    found.push_back({0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
  }
  return found;
}

bool manager_does_full_screen(Display* display) {
  const Window root = DefaultRootWindow(display);
  // A running manager names a window of its own on the root, and that window names itself;
  // a stale property left by a manager that has gone does not.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Window manager = window_property(display, root, check);
  // If the named window is gone, the request fails with a protocol error, which on_protocol_error
  // lets pass once installed; window_property then gives None and the comparison fails.
  if (manager == None || window_property(display, manager, check) != manager) return false;

  return atom_list_holds(display, root, "_NET_SUPPORTED",
                         {XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)});
}

screen_rect window_rect(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return {};
  int x = 0, y = 0;
  Window child = None;
  // The attributes' x and y are relative to the parent, which may be the manager's frame, so the
  // window's own corner (0, 0) is translated to the root instead.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

screen_rect frame_origin(Display* display, Window window) {
  const Window root = DefaultRootWindow(display);
  Window top = window;
  // Climbs one parent at a time until top is a child of the root: for a window inside a frame, the
  // second round stops at the frame. A parent of None means the root itself was passed in.
  for (;;) {
    Window root_found = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, top, &root_found, &parent, &children, &count)) return {};
    if (children) XFree(children);
    if (parent == root || parent == None) break;
    top = parent;
  }
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, top, &attributes)) return {};
  // x and y are the outside corner, relative to the root since the frame is the root's child.
  return {attributes.x + attributes.border_width, attributes.y + attributes.border_width, 0, 0};
}

bool maximised(Display* display, Window window) {
  return atom_list_holds(display, window, "_NET_WM_STATE",
                         {XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                          XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)});
}

// Reads the state set on the window, which may lag behind a request just sent.
bool in_full_screen(Display* display, Window window) {
  return atom_list_holds(display, window, "_NET_WM_STATE",
                         {XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False)});
}

}  // namespace x11_desktop
