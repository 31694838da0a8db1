// The page table, the page selectors, the mode switch and the screen's start state.
#include "screen/pages.h"

#include <cassert>
#include <new>

#include "base/checkpoint.h"
#include "base/flags.h"
#include "platform/platform.h"
#include "screen/screen.h"

// The program thread takes page_lock for each short block of pixel writes (a glyph run, a
// clear, a copy, a scroll) and for every change of the pool, the page table or the selectors;
// the frame builder takes it around its compare-and-copy of the display page. So the builder
// never reads a byte while it is written, nor a page while it is made or freed, and a frame
// may at worst show a line half printed. The lock is never held across a wait or a message
// box; the mode switch (set_screen_mode, present/) additionally parks the builder first.
std::mutex page_lock;

page_write_lock::~page_write_lock() {
  hold_.unlock();
  ++flags.page_writes;
  if (flags.housekeeping_resting.load() != 0) platform::wake_sleepers();
}

screen_state& screen = *new screen_state;

surface& display_surface() {
  return pool_record(screen.display_page);
}
surface& write_surface() {
  return pool_record(screen.write_page);
}

surface* find_page(int32_t page) {
  if (page < 0 || page >= static_cast<int32_t>(screen.page_table.size())) return nullptr;
  const int32_t index = screen.page_table[page];
  return index == 0 ? nullptr : &pool_record(index);
}

int32_t page_surface(int32_t page, int& out_error) {
  assert(page >= 0 && !screen.page_table.empty() && screen.page_table[0] != 0);
  if (page >= static_cast<int32_t>(screen.page_table.size())) {
    try {
      screen.page_table.resize(static_cast<size_t>(page) + 1, 0);
    } catch (const std::bad_alloc&) {
      out_error = error_pool_out_of_memory;
      return 0;
    }
  }
  if (screen.page_table[page] != 0) return screen.page_table[page];

  const surface& first = pool_record(screen.page_table[0]);
  const int32_t index = create_surface(first.width, first.height, first.mode, out_error);
  if (index == 0) return 0;
  // The pool may have grown: find page 0 again before reading it.
  const surface& page_0 = pool_record(screen.page_table[0]);
  surface& s = pool_record(index);
  if (s.bytes_per_pixel != 4) {
    delete[] s.palette;
    s.ownership &= ~owns_palette;
    s.palette = page_0.palette;
  }
  s.ownership |= screen_page;
  // Page 0's font; with it the cursor is at home and the view is all rows but the last, as
  // create_surface left them.
  s.font = page_0.font;
  screen.page_table[page] = index;
  return index;
}

namespace {

// Frees every page (page 0 last, so that its record is the first to be reused) and leaves
// the page table with page 0 absent. page_lock held.
void free_all_pages() {
  for (size_t page = 1; page < screen.page_table.size(); ++page)
    if (screen.page_table[page] != 0) free_surface(screen.page_table[page]);
  if (!screen.page_table.empty() && screen.page_table[0] != 0) free_surface(screen.page_table[0]);
  screen.page_table.assign(1, 0);
}

// Makes a new page 0 of the mode and points the three selectors at it. page_lock held.
// Returns 0, or the critical error number when memory ran out.
int make_page_0(int width, int height, int mode) {
  int error = 0;
  const int32_t index = create_surface(width, height, mode, error);
  if (index == 0) return error;
  pool_record(index).ownership |= screen_page;
  screen.page_table[0] = index;
  screen.write_page = index;
  screen.source_page = index;
  screen.display_page = index;
  return 0;
}

}  // namespace

bool screen_mode_switch_needed(int32_t mode, int32_t write_page_number, int32_t display_page_number,
                               int32_t given) {
  if (flags.pending_error.load()) return false;
  // Only mode 12 exists here; choosing other write or display pages than page 0 is not offered.
  if (!(given & 1) || mode != mode_12 || ((given & 4) && write_page_number != 0) ||
      ((given & 8) && display_page_number != 0)) {
    raise_error(error_illegal_function_call);
    return false;
  }
  const surface* page_0 = find_page(0);
  return !page_0 || page_0->mode != mode_12;
}

void replace_screen_pages() {
  int error = 0;
  {
    page_write_lock lock;
    free_all_pages();
    error = make_page_0(640, 480, mode_12);
  }
  if (error != 0) raise_error(error);
}

void screen_start() {
  int error = 0;
  {
    page_write_lock lock;
    free_all_pages();
    screen = screen_state{};
    screen.page_table.assign(1, 0);
    // The runtime's initial 80 by 25 text page, kept as a black 640 by 400 pixel page so that
    // frames are built from it like from any other page.
    error = make_page_0(640, 400, text_mode);
  }
  if (error != 0) raise_error(error);
}
