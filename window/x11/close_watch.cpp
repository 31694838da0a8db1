// The close watch on the game window: the close request, which must leave the window open.
//
// freeglut destroys its window when the window manager's WM_DELETE_WINDOW message arrives,
// and has no option to keep it. We therefore take the message away before freeglut sees it:
// an Xlib wire-to-event hook for ClientMessage on freeglut's own connection runs as Xlib
// reads each event off the wire, on the window thread, so nothing races with freeglut's own
// reads. The hook runs with the display locked: it sets a flag and calls no Xlib.
#include "window/x11/hooks.h"
// Xlibint.h (for XESetWireToEvent and the wire event type) defines min and max as macros;
// it comes after every C++ header.
#include <X11/Xlibint.h>
#undef min
#undef max

#include <atomic>

namespace x11_hooks {

namespace {

// Written once on the window thread before the hook is installed; read by the hook on the
// same thread.
Atom wm_protocols = None;
Atom wm_delete_window = None;
Window game_window = None;
void (*report_close)() = nullptr;
// The same window for other threads (message boxes place themselves by it).
std::atomic<Window> shared_game_window{None};
Bool (*convert_client_message)(Display*, XEvent*, xEvent*) = nullptr;

bool is_close_request(const XEvent& event) {
  if (event.type != ClientMessage) return false;
  const XClientMessageEvent& message = event.xclient;
  return message.window == game_window && message.message_type == wm_protocols && message.format == 32 &&
         static_cast<Atom>(message.data.l[0]) == wm_delete_window;
}

Bool on_client_message_from_wire(Display* display, XEvent* event, xEvent* wire) {
  const Bool keep = convert_client_message(display, event, wire);
  if (!keep || !is_close_request(*event)) return keep;
  report_close();
  return False;  // dropped: freeglut never learns of it and keeps the window
}

Bool matches_close_request(Display*, XEvent* event, XPointer) {
  return is_close_request(*event);
}

}  // namespace

Window watched_window() {
  return shared_game_window.load();
}

void install_close_watch(Display* display, Window window, void (*report)()) {
  wm_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  wm_delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
  game_window = window;
  shared_game_window = window;
  report_close = report;
  convert_client_message = XESetWireToEvent(display, ClientMessage, on_client_message_from_wire);
  // A request that Xlib read before the hook was in place already waits in the queue, where
  // freeglut would find it and end the process; take it out and report it.
  XEvent queued;
  while (XCheckIfEvent(display, &queued, matches_close_request, nullptr)) report_close();
}

}  // namespace x11_hooks
