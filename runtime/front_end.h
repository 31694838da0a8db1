// The front-end seam: what runtime_main needs from a front end, the folder that shows the
// game and takes its keys (window/: freeglut and OpenGL; term/: a terminal). Each front end
// defines front_end::run and front_end::message_box, and the executable links one of them;
// no front end includes another, and nothing below runtime/ includes a front end.
//
// Duties of a front end, each on its own thread (the process's first) unless noted:
//   prepare   prepare() below, while the process still has one thread.
//   start     run() below, after the runtime's threads have started.
//   close     the user's request to close calls request_close().
//   keys      press_key / release_key (input/keyboard.h) with PC key codes; a press that answers
//             key_press_result::switch_full_screen is the front end's to carry out.
//   frames    take_frame_for_window (present/frames.h) for the newest frame, plan_window and
//             fullscreen_switch (present/window_state.h) for its size and full-screen requests.
//   boxes     message_box (base/message_box.h), from any thread.
#pragma once

#include "base/message_box.h"

namespace front_end {

// Settles what must be settled before other threads run (process-wide settings such as the
// locale, which threads read without a lock) and checks that the front end can show the game
// at all; ends the process with exit code 1, after a one-line reason, when it cannot.
void prepare(int argc, char** argv);

// Opens the front end and serves it until the process ends: events, keys and frames. Ends the
// process with exit code 1 when the display cannot show the game.
void run(int argc, char** argv);

// The text of --help: how to start and play the game with this front end.
const char* usage();

}  // namespace front_end

// The user asked to close the game: the housekeeping thread ends the program at once.
void request_close();
