// The program thread draws while the housekeeping thread builds frames from the same page.
#include <atomic>
#include <string>
#include <thread>

#include "present/frames.h"
#include "present/mode_switch.h"
#include "tests/support/fresh_state.h"
#include "tests/support/headless_runtime.h"
#include "tests/support/poll_until.h"
#include "tests/unit/screen_fixture.h"

namespace {

TEST(screen_concurrency_test, DrawingWhileFramesAreBuiltKeepsEveryPageWhole) {
  reset_all_state();
  flags.frame_thread_started = 1;
  hand_off.auto_present_state = auto_present_automatic;

  std::atomic<bool> stop{false};  // written by the test thread, read by the builder stand-in
  std::thread housekeeping([&] {
    while (!stop.load()) build_frame();
  });
  const int64_t builds_before = hand_off.last_built_number.load();
  set_screen_mode(12, 0, 0, 0, 0, 1);  // parks the builder while page 0 is replaced
  for (int line = 1; line <= 60; ++line) {
    ensure_line_fits("line " + std::to_string(line));
    print_text("line " + std::to_string(line) + "\t.", true);  // scrolls from line 30 on
    if (line % 20 == 0) {  // save, clear and restore, as the command entry does
      const int32_t row = cursor_row(), column = cursor_column();
      copy_page(0, 1);
      clear_screen(0, 0, 0);
      copy_page(1, 0);
      locate_cursor(row, column, 0, 0, 0, 3);
    }
  }
  const bool built = poll_until([&] { return hand_off.last_built_number.load() > builds_before + 2; }, 10000);
  stop = true;
  housekeeping.join();
  flags.frame_thread_started = 0;

  EXPECT_TRUE(built) << "the builder kept building frames";
  const screen_grid grid = decode_screen();
  // Each line end after row 28 scrolls: line 60 ends on row 28, row 29 is the empty new line.
  EXPECT_EQ(grid.row_text(28).substr(0, 9), "line 60 .") << grid.dump();
  EXPECT_EQ(grid.row_text(1).substr(0, 9), "line 33 .") << grid.dump();
  EXPECT_EQ(grid.row_text(29), std::string(80, ' ')) << grid.dump();
}

}  // namespace
