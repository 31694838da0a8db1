// The X connections of the program's own, and what the program does when an X server fails
// it. Every X connection the program opens (the window's, the program's own one, each message
// box's) is covered: Xlib's handlers are per
// process, so installing them once covers every connection, and installing them again after
// a library put its own in place takes them back.
#pragma once

#include <X11/Xlib.h>

// Installs the handlers: a broken connection ends the process at once with
// platform::display_lost_exit_code (no atexit clean-up, which would run under the live threads); a
// protocol error is noted on standard error and the program goes on. Also makes a write to a
// closed connection fail with an error instead of killing the process with SIGPIPE, so that
// Xlib sees the broken connection and the handler decides. Any thread, any number of times.
void watch_x_connections();

// The program's own connection beside freeglut's, to the display freeglut opens: opened on the
// first call, kept for the life of the process, nullptr when it cannot be had. Start-up's
// key-state query uses it, then the wakes of the window thread (wake.cpp), one at a time.
// Keeping it open also spares freeglut's connection a wait: an X server with no other client
// (a bare Xvfb) starts over when its last client leaves, and a connection made meanwhile waits
// for that, about 40 ms. Any thread.
Display* own_connection();
