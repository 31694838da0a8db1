// Presenting part of the window on Windows. WGL has no copy of part of the back buffer to the
// window that leaves the rest of it as it was; the rows are copied into the front buffer
// instead (glCopyPixels) and flushed to the window, once for all the rows of a frame. A swap
// may pass that front buffer by (Mesa's software drivers, under wine too, keep one of their
// own, which only drawing into the front buffer fills): the first rows presented after a swap
// are every row (draw.cpp), which makes it whole again.
#include <GL/glew.h>

#include "window/window_system.h"

bool window_system::window_presents_rows() {
  // glWindowPos places the copies in window pixels, whatever the projection (OpenGL 1.4).
  return GLEW_VERSION_1_4 != 0;
}

void window_system::present_window_rows(const row_set& rows, int32_t width, int32_t height) {
  if (!window_presents_rows()) return;
  // Copied pixels are fragments like any other: texturing, which the renderer leaves on, is off
  // for the copy.
  glDisable(GL_TEXTURE_2D);
  glReadBuffer(GL_BACK);
  glDrawBuffer(GL_FRONT);
  for (const row_band& band : rows.within(height)) {
    // GL counts rows from the bottom of the window.
    const GLint bottom = height - 1 - band.last;
    glWindowPos2i(0, bottom);
    glCopyPixels(0, bottom, width, band.last - band.first + 1, GL_COLOR);
  }
  glDrawBuffer(GL_BACK);
  glEnable(GL_TEXTURE_2D);
  glFlush();
}
