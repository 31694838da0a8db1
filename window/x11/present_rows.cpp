// Presenting part of the window under GLX: GLX_MESA_copy_sub_buffer copies a rectangle of the
// back buffer to the window and leaves the back buffer as it was. Mesa offers it for its
// software and DRI drivers; where the screen's GLX does not list it, nothing is copied this
// way and the window swaps whole.
#include <GL/glew.h>
// glew.h must come before the GL headers that glx.h pulls in.
#include <GL/glx.h>

#include <cstring>

#include "window/window_system.h"

namespace {

using copy_sub_buffer_function = void (*)(Display*, GLXDrawable, int, int, int, int);

// Looked up on first use; window thread only.
struct sub_buffer_copy {
  bool looked_up = false;
  copy_sub_buffer_function copy = nullptr;  // null: not offered
};

sub_buffer_copy sub_buffer;

// Whether the space-separated extension list names this extension.
bool lists(const char* extensions, const char* name) {
  const size_t length = std::strlen(name);
  for (const char* at = extensions; at && (at = std::strstr(at, name)) != nullptr; at += length) {
    const bool starts = at == extensions || at[-1] == ' ';
    const bool ends = at[length] == '\0' || at[length] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

}  // namespace

bool window_system::window_presents_rows() {
  if (!sub_buffer.looked_up) {
    sub_buffer.looked_up = true;
    Display* display = glXGetCurrentDisplay();
    GLXContext context = glXGetCurrentContext();
    int screen = 0;
    // The function exists in any Mesa GLX, but copies nothing unless the screen's driver has
    // the extension: only a listed extension is used.
    if (display && context && glXQueryContext(display, context, GLX_SCREEN, &screen) == Success &&
        lists(glXQueryExtensionsString(display, screen), "GLX_MESA_copy_sub_buffer")) {
      sub_buffer.copy = reinterpret_cast<copy_sub_buffer_function>(
          glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    }
  }
  return sub_buffer.copy != nullptr;
}

void window_system::present_window_rows(const row_set& rows, int32_t width, int32_t height) {
  if (!window_presents_rows()) return;
  Display* display = glXGetCurrentDisplay();
  const GLXDrawable drawable = glXGetCurrentDrawable();
  // GLX counts rows from the bottom of the window.
  for (const row_band& band : rows.within(height))
    sub_buffer.copy(display, drawable, 0, height - 1 - band.last, width, band.last - band.first + 1);
}
