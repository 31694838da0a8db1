// The Win32 side of the game window's hooks (window/window_system.h): a subclass of freeglut's
// window procedure (hooks.cpp) takes the close request and hands the key messages to the key
// watch (key_watch.cpp) before freeglut. Window thread only.
#pragma once

#include <windows.h>

#include "window/window_system.h"

namespace win32_hooks {

using window_system::window_reports;

// Hands a message on to freeglut's own window procedure.
LRESULT call_freeglut(HWND window, UINT message, WPARAM w, LPARAM l);

// The key watch: freeglut's key callbacks, mended, report every key of the game window through
// reports.key_down/key_up.
void install_key_watch(const window_reports& reports);

// The key watch's part of the window procedure: true, with the message's result, when it took
// a key, character or focus message itself; false to hand the message on to freeglut.
bool take_key_message(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT& result);

}  // namespace win32_hooks
