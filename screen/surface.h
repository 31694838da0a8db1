// One screen page: an indexed-colour pixel page with its palette and its own text state.
// The screen subsystem owns the pool of these records; the frame builder reads the display
// page through display_surface() while holding page_lock.
#pragma once

#include <cstdint>
#include <mutex>

struct surface {
  uint8_t in_use = 0;
  uint8_t is_text = 0;
  uint8_t is_console = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t bytes_per_pixel = 0;
  uint8_t bits_per_pixel = 0;
  uint32_t color_mask = 0;
  uint16_t mode = 0;
  int32_t foreground = 0;
  uint32_t background = 0;
  int32_t draw_color = 0;
  int32_t font = 0;
  int16_t view_top = 0;
  int16_t view_bottom = 0;
  int16_t text_column = 0;
  int16_t text_row = 0;
  uint8_t cursor_visible = 0;
  uint8_t cursor_start_line = 0;
  uint8_t cursor_stop_line = 0;
  uint8_t* pixels = nullptr;    // width x height colour indices, row after row
  uint32_t ownership = 0;       // bit 0 palette owned, bit 1 screen page, bit 2 pixels owned
  uint32_t* palette = nullptr;  // 256 entries 0xAARRGGBB
  int32_t transparent_color = -1;
  uint8_t no_blend = 0;
  uint8_t pending_wrap = 0;
  uint8_t print_mode = 0;
};

// Held by every operation that writes a page's pixels (glyphs, clears, copies, scrolls) and
// by the frame builder while it compares and copies the display page: the builder reads the
// page on another thread, and the lock makes that read well-defined. It is held for one
// short block of work at a time, never across a wait, so a frame may show a line half
// printed but never a torn byte.
extern std::mutex page_lock;

// page_lock for a write to a page: once the write is done and the lock let go, the write is
// counted in flags.page_writes, and a housekeeping thread resting on a page it had already
// built is woken to build it again.
class page_write_lock {
 public:
  page_write_lock() : hold_(page_lock) {}
  ~page_write_lock();
  page_write_lock(const page_write_lock&) = delete;
  page_write_lock& operator=(const page_write_lock&) = delete;

 private:
  std::unique_lock<std::mutex> hold_;
};

// The surface that frames are built from (page 0 in this program).
surface& display_surface();
// The surface that printing, clearing and colour changes act on (page 0 in this program).
surface& write_surface();
