// The game window's hooks into its window system, for what freeglut does not give: the close
// request, which must leave the window open; the keys, in the order they come and with the
// ones freeglut has no callback for; the window's identity for the desktop; and the watch on
// the connection to the display. Each window system has its own (x11_*.cpp or win32_*.cpp,
// the one CMake builds). Window thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace window_hooks {

// What the hooks report, each on the window thread.
struct window_reports {
  void (*close_requested)();
  void (*key_down)(int32_t key_hit_code);
  void (*key_up)(int32_t key_hit_code);
  // Caps Lock or Num Lock changed (in the window, or where the window system tells of it, in
  // any other): query_lock_state has the new state.
  void (*locks_changed)();
};

// Makes a failed connection to the display end the process with the display-lost exit code
// rather than in the window system library's own exit under the running threads. Call it
// after glutInit and again once the window exists (making its GL context may add handlers).
void watch_display_connection();

// Installs the reports on the calling thread's current GL window: call it right after the
// window is created. Also makes a held key repeat as presses without releases.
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

// Follows a change of the keyboard layout since the last call. Called by the redraw tick,
// outside any event hook.
void follow_keymap_changes();

}  // namespace window_hooks
