// Presenting part of the window on Windows: WGL offers no copy of part of the back buffer that
// leaves the rest of it as it was, so the window always swaps whole.
#include "window/renderer.h"

bool window_presents_rows() {
  return false;
}

void present_window_rows(row_band, int32_t, int32_t) {}
