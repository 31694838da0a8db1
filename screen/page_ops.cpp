// Colours, clearing and page copies on the write page.
#include <cstring>
#include <mutex>

#include "base/checkpoint.h"
#include "screen/font.h"
#include "screen/pages.h"
#include "screen/screen.h"

void set_color(uint32_t foreground, uint32_t background, uint32_t, int32_t given) {
  // With no argument given, the call changes nothing and raises no error.
  if (flags.pending_error.load() || given == 0) return;
  constexpr uint32_t last_color = 15;
  // A third argument is refused whatever its value. Both colours are checked before either is
  // stored, so a bad background leaves the foreground unchanged too.
  if ((given & 4) || ((given & 1) && foreground > last_color) || ((given & 2) && background > last_color)) {
    raise_error(error_illegal_function_call);
    return;
  }
  surface& s = write_surface();
  if (given & 1) s.foreground = static_cast<int32_t>(foreground);
  if (given & 2) s.background = background;
}

void clear_screen(int32_t region, uint32_t fill, int32_t given) {
  if (flags.pending_error.load()) return;
  surface& s = write_surface();
  // Without a fill argument the page's own background is used, and the range check below does not
  // apply to it.
  const uint32_t color = (given & 2) ? fill : s.background;
  if (((given & 2) && fill > s.color_mask) || ((given & 1) && (region < 0 || region > 2))) {
    raise_error(error_illegal_function_call);
    return;
  }
  // The cursor goes to the top of the view even when the whole page is cleared.
  s.text_row = s.view_top;
  s.text_column = 1;
  const size_t row_bytes = static_cast<size_t>(s.width) * s.bytes_per_pixel;
  size_t first = 0;
  size_t count = row_bytes * s.height;
  if ((given & 1) && region == 2) {  // the text view's rows only
    // Text rows count from 1. For a view of rows 3 to 5 on a page 640 bytes wide, this skips 640 x
    // 16 x 2 = 20,480 bytes and clears 30,720.
    first = row_bytes * glyph_height * (s.view_top - 1);
    count = row_bytes * glyph_height * (s.view_bottom - s.view_top + 1);
  }
  page_write_lock lock;
  std::memset(s.pixels + first, static_cast<int>(color), count);
}

void copy_page(int32_t source, int32_t destination) {
  if (flags.pending_error.load()) return;
  if (source < 0 || destination < 0) {  // negative numbers name images, and there are none
    raise_error(error_illegal_function_call);
    return;
  }
  int error = 0;
  {
    page_write_lock lock;
    const int32_t from_index = page_surface(source, error);
    // The destination is not looked up when the source failed, so the source's error is the one
    // raised.
    const int32_t to_index = from_index == 0 ? 0 : page_surface(destination, error);
    if (error == 0) {
      if (from_index == to_index) return;
      // Both looked up after any growth of the pool.
      const surface& from = pool_record(from_index);
      surface& to = pool_record(to_index);
      // With one byte per pixel, the destination's colour mask must be at least the source's, so
      // that the copied values stay within its range.
      const bool same_shape = from.bytes_per_pixel == to.bytes_per_pixel && from.height == to.height &&
                              from.width == to.width &&
                              (from.bytes_per_pixel != 1 || to.color_mask >= from.color_mask);
      if (same_shape) {
        std::memcpy(to.pixels, from.pixels,
                    static_cast<size_t>(from.width) * from.height * from.bytes_per_pixel);
        return;
      }
      error = error_illegal_function_call;
    }
  }
  // Reached only with an error set, and after the lock's scope has ended.
  raise_error(error);
}
