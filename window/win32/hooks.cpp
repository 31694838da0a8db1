// The game window's hooks on Windows: a subclass of freeglut's window procedure, on the window
// thread, which takes what freeglut does not give before freeglut sees it:
// - WM_CLOSE: freeglut would destroy the window and end the process under the running
//   threads; it becomes the close request and the window stays open.
// - The key messages: the key watch (key_watch.cpp) takes them first.
// - The system menu's keyboard activation (SC_KEYMENU, after Alt or F10 alone): its modal
//   loop would hold the window thread, and with it every drawing, until another key.
// - The wake of wake_event_loop, a message posted to the window from any thread, which ends
//   freeglut's wait for messages and is reported from here. One is in the queue at a time:
//   wakes that come before it is taken are told with it, so a window thread held up (a modal
//   loop, a busy machine) finds one message, not one for each frame built meanwhile.
#include "window/win32/hooks.h"

// freeglut.h needs the types of windows.h.
#include <GL/freeglut.h>

#include <atomic>

namespace win32_hooks {

namespace {

constexpr UINT wake_message = WM_APP + 1;

// Written once on the window thread before the subclass is installed; read by it there.
WNDPROC freeglut_procedure = nullptr;
void (*report_close)() = nullptr;
void (*report_woken)() = nullptr;
// The game window once the subclass is in place, null before. Written: watch_current_window
// (window thread); read: wake_event_loop (any thread).
std::atomic<HWND> woken_window{nullptr};
// A wake message is in the window's queue. Written: wake_event_loop (any thread) sets it when it
// posts one; the window procedure (window thread) clears it as it takes the message, before it
// reports the wake, so that a wake during the report posts again.
std::atomic<bool> wake_posted{false};

LRESULT CALLBACK game_window_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_CLOSE) {
    report_close();
    return 0;
  }
  if (message == wake_message) {
    wake_posted = false;
    report_woken();
    return 0;
  }
  if (message == WM_SYSCOMMAND && (w & 0xFFF0) == SC_KEYMENU) return 0;
  LRESULT result = 0;
  if (take_key_message(window, message, w, l, result)) return result;
  return call_freeglut(window, message, w, l);
}

}  // namespace

LRESULT call_freeglut(HWND window, UINT message, WPARAM w, LPARAM l) {
  return CallWindowProcA(freeglut_procedure, window, message, w, l);
}

}  // namespace win32_hooks

void window_system::watch_display_connection() {
  // A Windows program has no connection to a display server that could break under it.
}

void window_system::watch_current_window(const window_reports& reports) {
  // freeglut has just made the window's GL context current; its device context leads to the
  // window.
  const HWND window = WindowFromDC(wglGetCurrentDC());
  if (!window) return;
  win32_hooks::report_close = reports.close_requested;
  win32_hooks::report_woken = reports.woken;
  win32_hooks::install_key_watch(reports);
  win32_hooks::freeglut_procedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(win32_hooks::game_window_procedure)));
  win32_hooks::woken_window = window;
}

void window_system::wake_event_loop() {
  const HWND window = win32_hooks::woken_window.load();
  if (!window || win32_hooks::wake_posted.exchange(true)) return;
  // A message that could not be posted (a full queue) leaves the next wake to post one.
  if (!PostMessageA(window, win32_hooks::wake_message, 0, 0)) win32_hooks::wake_posted = false;
}

void window_system::follow_keymap_changes() {
  // Windows gives the characters of the layout in force with each key; nothing to follow.
}
