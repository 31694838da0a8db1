// Presenting part of the window on Windows: WGL offers no copy of part of the back buffer that
// leaves the rest of it as it was, so the window always swaps whole.
#include "window/window_system.h"

bool window_system::window_presents_rows() {
  return false;
}

void window_system::present_window_rows(row_band, int32_t, int32_t) {}
