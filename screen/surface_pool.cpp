// The surface pool: records handed out by index, a free list reused last-freed first, and
// the making and freeing of page surfaces.
#include <algorithm>
#include <cassert>
#include <new>

#include "base/checkpoint.h"
#include "screen/font.h"
#include "screen/pages.h"

namespace {

// Grows the pool by one block of zero records, and the free list's capacity with it so that
// freeing can never fail. Returns 0, or the critical error number when memory ran out.
int grow_pool() {
  const size_t size = screen.surface_pool.size() + pool_block;
  try {
    screen.surface_pool.resize(size);
  } catch (const std::bad_alloc&) {
    return error_pool_out_of_memory;
  }
  try {
    screen.free_list.reserve(size);
  } catch (const std::bad_alloc&) {
    return error_free_list_out_of_memory;
  }
  return 0;
}

// A zero record for a new surface: the last freed one, else the next never used one. Returns
// 0 when memory ran out (out_error set).
int32_t take_record(int& out_error) {
  if (!screen.free_list.empty()) {
    const int32_t index = screen.free_list.back();
    screen.free_list.pop_back();
    return index;
  }
  if (screen.next_unused >= static_cast<int32_t>(screen.surface_pool.size())) {
    out_error = grow_pool();
    if (out_error != 0) return 0;
  }
  return screen.next_unused++;
}

}  // namespace

surface& pool_record(int32_t index) {
  assert(index >= reserved_records && index < static_cast<int32_t>(screen.surface_pool.size()));
  return screen.surface_pool[index];
}

int32_t create_surface(int width, int height, int mode, int& out_error) {
  const int32_t index = take_record(out_error);
  if (index == 0) return 0;
  constexpr int bits = 4;  // 16 colours, in the text page as in mode 12
  uint8_t* pixels = new (std::nothrow) uint8_t[static_cast<size_t>(width) * height]();
  uint32_t* palette = new (std::nothrow) uint32_t[256]();
  if (!pixels || !palette) {
    delete[] pixels;
    delete[] palette;
    screen.free_list.push_back(index);
    out_error = error_pool_out_of_memory;
    return 0;
  }
  std::copy_n(master_palette.begin(), 1 << bits, palette);

  surface& s = pool_record(index);
  s = surface{};
  s.in_use = 1;
  s.is_text = mode == text_mode;
  s.width = static_cast<uint16_t>(width);
  s.height = static_cast<uint16_t>(height);
  s.bytes_per_pixel = 1;
  s.bits_per_pixel = bits;
  s.color_mask = (1u << bits) - 1;
  s.mode = static_cast<uint16_t>(mode);
  s.foreground = 15;
  s.background = 0;
  s.draw_color = 15;
  s.font = font_handle_8x16;
  s.view_top = 1;
  s.view_bottom = static_cast<int16_t>(std::max(1, height / glyph_height - 1));
  s.text_column = 1;
  s.text_row = 1;
  s.pixels = pixels;
  s.ownership = owns_palette | owns_pixels;
  s.palette = palette;
  s.transparent_color = -1;
  s.print_mode = 3;
  return index;
}

void free_surface(int32_t index) {
  surface& s = pool_record(index);
  if (s.ownership & owns_pixels) delete[] s.pixels;
  if (s.ownership & owns_palette) delete[] s.palette;
  s = surface{};
  screen.free_list.push_back(index);  // capacity reserved with the pool: never allocates
}
