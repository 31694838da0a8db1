// STUB: placeholders until the screen subsystem lands; delete when implementing.
#include "screen/screen.h"
void set_screen_mode(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void set_color(uint32_t, uint32_t, uint32_t, int32_t) {}
void clear_screen(int32_t, uint32_t, int32_t) {}
void copy_page(int32_t, int32_t) {}
void print_text(std::string_view, bool) {}
void ensure_line_fits(std::string_view) {}
void locate_cursor(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
// Text positions count from 1, so a fixed 1 here and in cursor_column() reports the top left cell,
// whatever was printed or located before.
int32_t cursor_row() { return 1; }
int32_t cursor_column() { return 1; }
int32_t format_using(std::string_view, float, int32_t, std::string&) { return 0; }
void screen_start() {}
#include "screen/surface.h"
std::mutex page_lock;
// One static record serves every call, write_surface() included; its pixels and palette start out
// null.
surface& display_surface() {
  static surface s;
  return s;
}
surface& write_surface() { return display_surface(); }
