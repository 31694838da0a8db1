// What the program does when an X server fails it. Every X connection the program opens (the
// window's, the key-state query's, each message box's) is covered: Xlib's handlers are per
// process, so installing them once covers every connection, and installing them again after
// a library put its own in place takes them back.
#pragma once

// Installs the handlers: a broken connection ends the process at once with
// platform::display_lost_exit_code (no atexit clean-up, which would run under the live threads); a
// protocol error is noted on standard error and the program goes on. Also makes a write to a
// closed connection fail with an error instead of killing the process with SIGPIPE, so that
// Xlib sees the broken connection and the handler decides. Any thread, any number of times.
void watch_x_connections();
