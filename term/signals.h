// What wakes the terminal's loop (the page's and the plain mode's): signals, each a byte on a
// pipe that the loop polls beside its input, as a handler may do little else; a box asked
// for; and a new frame.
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

// The frame builder's waker (tell_of_new_frames): notes a new frame and wakes the loop. The
// building thread.
void note_new_frame();
// Whether a build made a new frame since the last call; true at the first, for what was built
// before the loop began. The loop's thread.
bool take_frame_news();
