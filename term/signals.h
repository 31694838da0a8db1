// Signals for the terminal's loop: each becomes a byte on a pipe that the loop polls beside its
// input, as a handler may do little else.
#pragma once

#include <initializer_list>
#include <vector>

// Routes these signals to the pipe (made on the first call). Before other threads start.
void watch_signals(std::initializer_list<int> numbers);
// The pipe's end the loop polls; -1 when it could not be made.
int signal_fd();
// Wakes the loop (a byte 0), from any thread: a box was asked for.
void wake_loop();
// The signals that have come since the last call, in order; 0 for a wake.
std::vector<int> take_signals();
