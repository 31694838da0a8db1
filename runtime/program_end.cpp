#include "runtime/program_end.h"

#include "base/checkpoint.h"
#include "base/flags.h"
#include "input/key_reads.h"
#include "platform/platform.h"
#include "present/frames.h"
#include "screen/screen.h"
#include "screen/surface.h"

namespace {

constexpr int font_height = 16;
// The prompt reads a key every 100 ms, and at once when a key press wakes its sleep; the
// shutdown wakes it too, so a close request while the prompt waits ends the program as quickly
// as anywhere else.
constexpr int key_poll_ms = 100;

}  // namespace

void end_program() {
  // Printing goes to the write page, which in this program is always the display page, so
  // the prompt is drawn where the player sees it.
  surface& page = display_surface();
  const auto bottom_row = static_cast<int16_t>(page.height / font_height);
  // A text view of the bottom row alone: its line end clears that row and nothing above.
  page.view_top = bottom_row;
  page.view_bottom = bottom_row;
  page.text_row = bottom_row;
  page.text_column = 1;
  page.pending_wrap = 0;
  print_text("", true);
  print_text("Press any key to continue", false);

  while (!read_key().empty()) {
  }
  // The time-out ending leaves presentation manual; the prompt must still be shown.
  auto_present();
  note_wait_for_key();

  for (uint32_t mark = platform::wake_mark();;) {
    platform::sleep_until_woken(mark, key_poll_ms);
    mark = platform::wake_mark();
    if (flags.program_exiting.load()) park_program_thread();
    if (!read_key().empty()) break;
  }
  stop_program();
}
