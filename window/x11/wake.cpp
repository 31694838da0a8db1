// Waking the window thread from any thread. freeglut's loop sleeps in a wait on its X connection
// while it has nothing to do (no timer due, no redisplay asked for), so a wake is an event for
// the game window: a ClientMessage sent over the program's own connection (connections.h),
// which any thread may use under the wake's lock (freeglut's connection belongs to the window
// thread). The X server hands it to freeglut's connection, as it does every event sent to a
// window with no event mask.
//
// On freeglut's connection a wire-to-event hook knows the message as Xlib reads it and arms a
// freeglut timer of 0 ms, whose callback reports the wake: on the window thread, outside any
// hook, as the loop's next step. The message goes on to freeglut, which has nothing to do with
// a client message that is no close request; kept, it is an event the read found, so freeglut's
// loop goes on to its timers instead of back to its wait.
#include "window/x11/hooks.h"

#include <GL/freeglut.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "window/x11/connections.h"
// Xlibint.h (for XESetWireToEvent and the wire event type) defines min and max as macros;
// it comes after every C++ header.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace x11_hooks {

namespace {

struct wake_watch {
  // Written on the window thread by install_wake_watch, before the sender is set; read by the
  // hook there and, once the sender is set under the lock, by wake_event_loop on any thread.
  Window window = None;
  Atom message_type = None;
  void (*report)() = nullptr;
  Bool (*convert_client_message)(Display*, XEvent*, xEvent*) = nullptr;
  // The connection the wakes go over; null before the watch is installed or when it could not
  // be opened. Under lock.
  std::mutex lock;
  Display* sender = nullptr;
  // A wake was sent whose report has not yet begun: a wake until then is told by that one.
  // Written: wake_event_loop sets it (any thread), the report's timer clears it before it
  // reports (window thread), so whatever a waker noted before its wake is seen by a report.
  std::atomic<bool> pending{false};
  // The report's timer is armed. Window thread only.
  bool timer_armed = false;
};

wake_watch wake;

void report_wake(int) {
  wake.timer_armed = false;
  wake.pending = false;
  wake.report();
}

Bool on_client_message_from_wire(Display* display, XEvent* event, xEvent* wire) {
  const Bool keep = wake.convert_client_message(display, event, wire);
  if (keep && event->type == ClientMessage && event->xclient.window == wake.window &&
      event->xclient.message_type == wake.message_type && !wake.timer_armed) {
    wake.timer_armed = true;
    glutTimerFunc(0, report_wake, 0);
  }
  return keep;
}

}  // namespace

void install_wake_watch(Display* display, Window window, void (*report)()) {
  wake.window = window;
  wake.message_type = XInternAtom(display, "_GLOAMFIEND_WAKE", False);
  wake.report = report;
  wake.convert_client_message = XESetWireToEvent(display, ClientMessage, on_client_message_from_wire);
  Display* sender = own_connection();
  // freeglut takes a -display argument: the wakes go to the server its window is on.
  if (!sender || std::strcmp(DisplayString(sender), DisplayString(display)) != 0)
    sender = XOpenDisplay(DisplayString(display));
  std::lock_guard hold(wake.lock);
  wake.sender = sender;
}

}  // namespace x11_hooks

void window_system::wake_event_loop() {
  using x11_hooks::wake;
  if (wake.pending.exchange(true)) return;
  std::lock_guard hold(wake.lock);
  if (!wake.sender) {
    wake.pending = false;
    return;
  }
  XClientMessageEvent message{};
  message.type = ClientMessage;
  message.window = wake.window;
  message.message_type = wake.message_type;
  message.format = 32;
  XSendEvent(wake.sender, wake.window, False, NoEventMask, reinterpret_cast<XEvent*>(&message));
  XFlush(wake.sender);
}
