// The window front end (gloamfiend): freeglut and OpenGL, on X11 or Win32.
// Supports:
//   - the game's page as pixels, the window kept at the frame's size (or the frame drawn whole,
//     proportions kept, in a window the desktop holds at another size);
//   - Alt+Enter through two full-screen modes, each with sharp and smooth scaling;
//   - every PC key, Pause and Ctrl+Break among them, and the lock keys' state;
//   - message boxes as windows of their own above the game, drawn with the game's font;
//   - closing the window, which ends the game; the desktop's class name and icon.
// Does not support: mouse or sound; resizing by hand (the window goes back to the frame's
// size unless the desktop holds it maximised or tiled); a display without a double-buffered
// RGBA mode with depth (exit code 1).
//
// Its pieces: freeglut callbacks and the renderer's one start-up fact, all on every window
// system; what each window system fills is in window/window_system.h. Window thread only.
#pragma once

#include <cstdint>

// freeglut callbacks, all on the window thread.
void draw_window();
void on_reshape(int width, int height);
// The window thread's look at what is new: a frame, a full-screen request, a window size, the
// transcript's screen. Also the hooks' report of wake_event_loop.
void take_window_news();

// The window's waker for new frames (tell_of_new_frames): notes a new frame and wakes the window
// thread to draw it. Any thread.
void note_new_frame();

// Whether the GL_EXT_framebuffer_object extension was found at start-up.
bool window_has_framebuffer_object();
