// The game window's hooks for what freeglut does not give: the close request, which must leave
// the window open, and the keys freeglut has no callback for or reports wrongly. Each window
// system has its own (x11_*.cpp or win32_*.cpp, the one CMake builds). Window thread only.
#pragma once

#include <cstdint>

namespace window_hooks {

// What the hooks report, each on the window thread.
struct window_reports {
  void (*close_requested)();
  void (*key_down)(int32_t key_hit_code);
  void (*key_up)(int32_t key_hit_code);
};

// Installs the reports on the calling thread's current GL window: call it right after the
// window is created. Also makes a held key repeat as presses without releases.
void watch_current_window(const window_reports& reports);

}  // namespace window_hooks
