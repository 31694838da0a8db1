// The window front end's pieces: freeglut callbacks and the renderer's one start-up fact.
// Supported: the window kept at the frame's size, Alt+Enter through two full-screen modes with
// sharp and smooth scaling, every PC key including Pause and Ctrl+Break, message boxes as
// windows of their own drawn with the game's font. Window thread only.
#pragma once

#include <cstdint>

// freeglut callbacks, all on the window thread.
void draw_window();
void redraw_tick(int value);
void on_reshape(int width, int height);

// Presses a key (the key watch's report) and carries out the full-screen switch that Alt+Enter asks for.
void deliver_key_press(int32_t code);

// Full screen on the monitor that holds most of the window: through the window manager where
// one takes full-screen requests, by moving and resizing the window to the monitor otherwise.
void enter_full_screen();
// Back to a window of width x height, where it was before full screen.
void leave_full_screen(int width, int height);
// Whether the window system keeps the window at its size: maximised (or tiled) by the window
// manager, so that a size asked for would not be taken.
bool window_held_by_manager();

// Whether the GL_EXT_framebuffer_object extension was found at start-up.
bool window_has_framebuffer_object();
