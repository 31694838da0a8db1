// The window thread: freeglut window, its callbacks and the process entry.
#pragma once

#include "runtime/lifecycle.h"

// The process entry: prepares the runtime, starts the threads, creates the window and runs
// freeglut's event loop. Does not return while the program runs.
int runtime_main(int argc, char** argv, game_script script);

// freeglut callbacks, all on the window thread.
void draw_window();
void redraw_tick(int value);
void on_reshape(int width, int height);
void on_character_key(unsigned char key, bool down);
void on_special_key(int key, bool down);

// Whether the GL_EXT_framebuffer_object extension was found at start-up.
bool window_has_framebuffer_object();
