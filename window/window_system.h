// What a window system fills for the window front end, beside freeglut and OpenGL, which do the
// rest alike everywhere: one folder per system (x11/, win32/), named by the platform
// (GLOAM_WINDOW_SYSTEM in platform/<name>.cmake), whose CMakeLists.txt adds its files. A new
// window system (Cocoa, Wayland) is one more folder that defines these. Each on the window
// thread unless noted; one line of duty each:
//
//   watch_display_connection  a broken display connection ends the process with the display-lost code
//   watch_current_window      reports the close request, every key in order (Pause, Ctrl+Break), lock changes
//   name_current_window       tells the desktop the window's class and icon
//   follow_keymap_changes     reads the keyboard layout again after it changed
//   enter_full_screen         covers the monitor that holds most of the window
//   leave_full_screen         back to a window of a size, where it was
//   window_held_by_manager    whether the desktop holds the window at its size (maximised, tiled)
//   window_presents_rows      whether rows of the back buffer can be shown without a swap
//   present_window_rows       shows rows of the back buffer without a swap
//   wake_event_loop           the event loop's wait ends and reports.woken runs (any thread)
// and three of the contract's (runtime/front_end.h), from any thread:
//   front_end::message_box       a box of the system's own, or one drawn with the game's font
//   front_end::query_key_state   the lock and modifier keys now (start-up)
//   front_end::query_lock_state  Caps Lock and Num Lock as last told, without waiting (any thread)
#pragma once

#include <cstddef>
#include <cstdint>

#include "present/row_set.h"

namespace window_system {

// Makes a failed connection to the display end the process with the display-lost exit code
// rather than in the window system library's own exit under the running threads. Call it
// after glutInit and again once the window exists (making its GL context may add handlers).
void watch_display_connection();

// What the hooks report, each on the window thread.
struct window_reports {
  void (*close_requested)();
  void (*key_down)(int32_t key_hit_code);
  void (*key_up)(int32_t key_hit_code);
  // Caps Lock or Num Lock changed (in the window, or where the window system tells of it, in
  // any other): query_lock_state has the new state.
  void (*locks_changed)();
  // wake_event_loop was called: soon after, outside any event hook, where freeglut and GL may
  // be called. Wakes that come close together may be told once.
  void (*woken)();
};

// Installs the reports on the calling thread's current GL window: call it right after the
// window is created. The close request leaves the window open; the keys come in the order they
// were typed, with the ones freeglut has no callback for, the keys held when the window loses
// the keyboard come up, a held key repeats as presses without releases, and each change of the
// lock state is told as it comes.
void watch_current_window(const window_reports& reports);

// Who the game window is, for the desktop: the instance and class names, and the icon in the
// _NET_WM_ICON layout (width, height, 0xAARRGGBB pixels; one run per size).
struct window_identity {
  const char* instance;
  const char* class_name;
  const uint32_t* icon;
  size_t icon_items;
};

// Sets the identity on the calling thread's current GL window: call it right after the
// window is created.
void name_current_window(const window_identity& identity);

// Follows a change of the keyboard layout since the last call. Called by the window thread's
// look at what is new (which a change wakes), outside any event hook.
void follow_keymap_changes();

// Full screen on the monitor that holds most of the window: through the window manager where
// one takes full-screen requests, by moving and resizing the window to the monitor otherwise.
void enter_full_screen();
// Back to a window of width x height, where it was before full screen. Called again for each
// size asked for until the window has it, so that a full screen that still holds the window is
// left again.
void leave_full_screen(int width, int height);
// Whether the window system keeps the window at its size: maximised (or tiled) by the window
// manager, so that a size asked for would not be taken.
bool window_held_by_manager();

// Presenting part of the window: copying rows of the back buffer to the front buffer without a
// swap, which leaves the back buffer as it was. Only where the window system offers it
// (GLX_MESA_copy_sub_buffer on X11; on Windows a copy into the front buffer, glCopyPixels),
// looked up once the window's GL context is current. With the game window's context current.
bool window_presents_rows();
// Copies the rows (top-left origin, inclusive) of a width x height window's back buffer to the
// front buffer and shows them. Only when window_presents_rows(). After a swap, the first rows
// presented are all of them: on Windows the front buffer they are copied into may not be what
// the swap showed (Mesa's software drivers keep one of their own that a swap passes by).
void present_window_rows(const row_set& rows, int32_t width, int32_t height);

// Ends the window thread's wait for events, which freeglut's loop otherwise keeps until an
// event of the window system or a timer of its own is due, and has reports.woken run there.
// Any thread, also the window thread inside an event hook; before watch_current_window it
// does nothing.
void wake_event_loop();

}  // namespace window_system
