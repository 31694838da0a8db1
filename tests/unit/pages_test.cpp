#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "present/frames.h"
#include "present/mode_switch.h"
#include "screen/font.h"
#include "tests/support/fresh_state.h"
#include "tests/unit/screen_fixture.h"

namespace {

using pages_test = screen_test;

// Every pixel of a surface equals color.
bool all_pixels(const surface& s, uint8_t color) {
  // One byte holds one pixel. The width is widened to size_t first, so the product is not computed
  // in a narrower type.
  return std::all_of(s.pixels, s.pixels + size_t{s.width} * s.height, [&](uint8_t p) { return p == color; });
}

TEST(screen_start_test, TheInitialPageIsABlack80By25TextPage) {
  // No fixture here: the reset leaves the text page in place, whereas the fixture would already
  // have switched to mode 12.
  reset_all_state();
  const surface& s = display_surface();
  EXPECT_EQ(&s, &write_surface());
  EXPECT_EQ(s.is_text, 1);
  EXPECT_EQ(s.mode, 0);
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.height, 400);
  EXPECT_EQ(s.bytes_per_pixel, 1);
  EXPECT_EQ(s.bits_per_pixel, 4);
  EXPECT_TRUE(all_pixels(s, 0));
  EXPECT_TRUE(std::equal(s.palette, s.palette + 16, master_palette.begin()));
  const screen_grid grid = decode_screen();
  // The grid follows from the pixels: 400 / 25 gives glyphs 16 pixels high, 640 / 80 gives them 8
  // wide.
  EXPECT_EQ(grid.rows, 25);
  EXPECT_EQ(grid.columns, 80);
  // The pool starts as one block of 4096 records; PoolGrowthLeavesNoStaleAddress shows it growing
  // by another.
  EXPECT_EQ(screen.surface_pool.size(), 4096u);
  EXPECT_EQ(screen.page_table.size(), 1u);
}

TEST(master_palette_test, HoldsTheVgaDefaultColours) {
  struct Case {
    int index;
    uint32_t color;
  };
  // Entries are alpha, red, green, blue from the top byte down: entry 1 is 0xFF0000AA, a blue, and
  // entry 4 is 0xFFAA0000, a red.
  const Case cases[] = {
      {0, 0xFF000000},  {1, 0xFF0000AA},  {2, 0xFF00AA00},  {3, 0xFF00AAAA},   {4, 0xFFAA0000},
      {5, 0xFFAA00AA},  {6, 0xFFAA5500},  {7, 0xFFAAAAAA},  {8, 0xFF555555},   {9, 0xFF5555FF},
      {10, 0xFF55FF55}, {11, 0xFF55FFFF}, {12, 0xFFFF5555}, {13, 0xFFFF55FF},  {14, 0xFFFFFF55},
      {15, 0xFFFFFFFF}, {16, 0xFF000000}, {31, 0xFFFFFFFF}, {32, 0xFF0000FF},  {40, 0xFFFF0000},
      {44, 0xFFFFFF00}, {48, 0xFF00FF00}, {52, 0xFF00FFFF}, {248, 0xFF000000}, {255, 0xFF000000},
  };
  for (const Case& c : cases) EXPECT_EQ(master_palette[c.index], c.color) << "entry " << c.index;
  // The shift leaves just the alpha byte, so entries the table above does not list must be opaque
  // too.
  for (uint32_t color : master_palette) EXPECT_EQ(color >> 24, 0xFFu);
}

TEST_F(pages_test, ModeTwelveMakesA640By480Page) {
  const surface& s = page();
  EXPECT_EQ(&s, &display_surface());
  EXPECT_EQ(screen.source_page, screen.write_page);
  EXPECT_EQ(s.in_use, 1);
  EXPECT_EQ(s.is_text, 0);
  EXPECT_EQ(s.mode, 12);
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.height, 480);
  // Mask 15 keeps the low four bits, so colours run from 0 to 15.
  EXPECT_EQ(s.color_mask, 15u);
  EXPECT_EQ(s.foreground, 15);
  EXPECT_EQ(s.background, 0u);
  EXPECT_EQ(s.font, 16);
  // The page has 480 / 16 = 30 rows, but the view that scrolls ends at row 29. Row 30 stays put,
  // which the scroll and clear tests depend on.
  EXPECT_EQ(s.view_top, 1);
  EXPECT_EQ(s.view_bottom, 29);
  EXPECT_EQ(s.print_mode, 3);
  EXPECT_EQ(s.transparent_color, -1);
  EXPECT_EQ(s.ownership, owns_palette | screen_page | owns_pixels);
  EXPECT_TRUE(all_pixels(s, 0));
  EXPECT_TRUE(std::equal(s.palette, s.palette + 16, master_palette.begin()));
  // A mode 12 page takes just the first 16 master colours; the other 240 entries stay zero and not
  // even opaque.
  EXPECT_TRUE(std::all_of(s.palette + 16, s.palette + 256, [](uint32_t c) { return c == 0; }));
  EXPECT_EQ(decode_screen().rows, 30);
}

TEST_F(pages_test, ModeTwelveAgainChangesNothing) {
  set_color(7, 1, 0, 3);
  print_text("keep me", false);
  const int32_t index = screen.page_table[0];
  // Asking for the mode already in force must leave the page record, its text, the cursor and the
  // colours as they were. "keep me" has 7 characters, hence column 8 below.
  set_screen_mode(12, 0, 0, 0, 0, 1);
  EXPECT_EQ(flags.pending_error.load(), 0);
  EXPECT_EQ(screen.page_table[0], index);
  EXPECT_EQ(row_text(1), "keep me");
  expect_cursor(1, 8, "after the second mode 12");
  EXPECT_EQ(page().foreground, 7);
  EXPECT_EQ(page().background, 1u);
}

TEST(set_screen_mode_test, ModesOtherThanTwelveAreRefusedBeforeAnyChange) {
  struct Case {
    int mode, given, write_page, display_page;
  };
  // In given, bit 1 marks the mode as passed, 4 the write page and 8 the display page. The last
  // three cases name mode 12 and still fail: one does not mark it as given, the others ask for a
  // page other than 0.
  const Case cases[] = {{3, 1, 0, 0},  {4, 1, 0, 0},   {5, 1, 0, 0},      {6, 1, 0, 0},
                        {14, 1, 0, 0}, {100, 1, 0, 0}, {0, 1, 0, 0},      {13, 1, 0, 0},
                        {-1, 1, 0, 0}, {12, 0, 0, 0},  {12, 1 | 4, 1, 0}, {12, 1 | 8, 0, 2}};
  for (const Case& c : cases) {
    // Needed for each case: the error left by the case before would make this call do nothing, and
    // the test would pass for the wrong reason.
    reset_all_state();
    set_screen_mode(c.mode, 0, c.write_page, c.display_page, 0, c.given);
    EXPECT_EQ(flags.pending_error.load(), 5) << "mode " << c.mode << " given " << c.given;
    EXPECT_EQ(write_surface().mode, 0) << "mode " << c.mode << " given " << c.given;
  }
}

TEST(set_screen_mode_test, TheSwitchReusesPage0sRecordAndDropsOtherPages) {
  reset_all_state();
  const int32_t text_page = screen.page_table[0];
  set_screen_mode(12, 0, 0, 0, 0, 1);
  EXPECT_EQ(screen.page_table[0], text_page) << "the last freed record is reused first";
  // Making page 3 stretches the table to four slots, 0 to 3, so the next switch has something to
  // drop.
  copy_page(0, 3);
  EXPECT_EQ(screen.page_table.size(), 4u);
  write_surface().mode = 0;  // forces a new switch
  set_screen_mode(12, 0, 0, 0, 0, 1);
  EXPECT_EQ(screen.page_table.size(), 1u);
  // Freed records are reused last freed first, so getting the same index back means page 0's
  // record was freed after page 3's.
  EXPECT_EQ(screen.page_table[0], text_page);
}

// The frame builder's side of the pause handshake, played by a test thread.
class builder_stand_in {
 public:
  // The thread starts inside the constructor and polls until told to stop. It answers a pause
  // request as a builder would, noting on the way whether the old page was still there.
  builder_stand_in()
      : thread_([this] {
          while (!stop_.load()) {
            if (hand_off.frame_pause_state.load() == frame_pause_requested) {
              {
                // Taken from a second thread, so a mode switch that held page_lock while waiting
                // for the answer would never get it. The inner block releases the lock before the
                // answer is given.
                std::lock_guard lock(page_lock);
                saw_text_page_ = find_page(0) && find_page(0)->mode == 0;
              }
              // Both notes are stored before the state turns to paused. Once set_screen_mode sees
              // the pause, the test can read them without a further wait.
              acknowledged_ = true;
              hand_off.frame_pause_state = frame_pause_paused;
            }
            std::this_thread::yield();
          }
        }) {}
  // Joins before the members go away, because the loop reads and writes them until it sees stop_.
  ~builder_stand_in() {
    stop_ = true;
    thread_.join();
  }
  bool acknowledged() const { return acknowledged_.load(); }
  bool saw_text_page() const { return saw_text_page_.load(); }

 private:
  std::atomic<bool> stop_{false};           // written by the test thread, read by the stand-in
  std::atomic<bool> acknowledged_{false};   // written by the stand-in, read by the test thread
  std::atomic<bool> saw_text_page_{false};  // written by the stand-in, read by the test thread
  // Declared last so that the three atomics are initialised before the thread that uses them
  // starts, as members are built in order of declaration.
  std::thread thread_;
};

TEST(set_screen_mode_test, ParksTheFrameBuilderBeforeReplacingThePages) {
  reset_all_state();
  // A started frame thread together with automatic presentation is what makes the switch ask for a
  // pause. The two tests below change one condition each and expect no wait.
  flags.frame_thread_started = 1;
  hand_off.auto_present_state = auto_present_automatic;
  // Set by hand so that the zero expected after the switch shows that frames of the old page were
  // invalidated.
  hand_off.frame_valid = 1;
  {
    // Must be running before the switch, which otherwise has nobody to answer it.
    builder_stand_in builder;
    set_screen_mode(12, 0, 0, 0, 0, 1);
    EXPECT_TRUE(builder.acknowledged());
    EXPECT_TRUE(builder.saw_text_page()) << "the builder was parked while the old page still stood";
  }
  EXPECT_EQ(hand_off.frame_pause_state.load(), frame_pause_idle);
  EXPECT_EQ(hand_off.frame_valid.load(), 0);
  EXPECT_EQ(write_surface().mode, 12);
}

TEST(set_screen_mode_test, DoesNotWaitForAStoppedBuilderOnceTheProgramIsEnding) {
  reset_all_state();
  flags.frame_thread_started = 1;
  hand_off.auto_present_state = auto_present_automatic;
  flags.program_exiting = 1;
  set_screen_mode(12, 0, 0, 0, 0, 1);  // no builder answers: must return all the same
  // Idle here means no request is left behind that a builder could still act on.
  EXPECT_EQ(hand_off.frame_pause_state.load(), frame_pause_idle);
  EXPECT_EQ(write_surface().mode, 12);
}

TEST(set_screen_mode_test, ManualPresentationNeedsNoParking) {
  reset_all_state();
  flags.frame_thread_started = 1;
  hand_off.auto_present_state = auto_present_manual;
  set_screen_mode(12, 0, 0, 0, 0, 1);  // no builder runs: must not wait
  EXPECT_EQ(hand_off.frame_pause_state.load(), frame_pause_idle);
  EXPECT_EQ(write_surface().mode, 12);
}

TEST_F(pages_test, SetColor) {
  struct Case {
    const char* name;
    uint32_t foreground, background, border;
    // Bit 1 marks the foreground as passed, 2 the background and 4 the border. An argument whose
    // bit is clear is ignored, whatever its value.
    int given;
    int error;
    int foreground_after;
    uint32_t background_after;
  };
  // Each case starts from foreground 2 on background 1. "background only" passes 0 and 4 with
  // given 2, so the foreground stays 2 and the background becomes 4. Refused cases end at 2 and 1
  // again: a valid foreground is not applied when the background or border is refused.
  const Case cases[] = {
      {"both", 7, 0, 0, 3, 0, 7, 0},
      {"background only keeps the foreground", 0, 4, 0, 2, 0, 2, 4},
      {"foreground only keeps the background", 12, 0, 0, 1, 0, 12, 1},
      {"nothing given", 9, 9, 0, 0, 0, 2, 1},
      {"foreground 16", 16, 0, 0, 3, 5, 2, 1},
      {"foreground -1", static_cast<uint32_t>(-1), 0, 0, 3, 5, 2, 1},
      {"background 16", 0, 16, 0, 3, 5, 2, 1},
      {"a border", 7, 0, 0, 7, 5, 2, 1},
  };
  for (const Case& c : cases) {
    // Gives each case a new page and no pending error, as the refused cases leave error 5 behind.
    SetUp();
    set_color(2, 1, 0, 3);
    set_color(c.foreground, c.background, c.border, c.given);
    EXPECT_EQ(flags.pending_error.load(), c.error) << c.name;
    EXPECT_EQ(page().foreground, c.foreground_after) << c.name;
    EXPECT_EQ(page().background, c.background_after) << c.name;
  }
}

TEST_F(pages_test, ClearScreen) {
  struct Case {
    const char* name;
    int region;
    uint32_t fill;
    // Bit 1 marks the region as passed, 2 the fill colour. Without a fill the background colour is
    // used.
    int given;
    int error;
    uint8_t upper_color;  // rows 1 to 29 afterwards
    uint8_t row_30_color;
  };
  const Case cases[] = {
      {"no arguments: background everywhere", 0, 0, 0, 0, 6, 6},
      {"region 0", 0, 0, 1, 0, 6, 6},
      {"region 1", 1, 0, 1, 0, 6, 6},
      {"region 2 keeps row 30", 2, 0, 1, 0, 6, 9},
      {"a fill colour", 0, 3, 2, 0, 3, 3},
      {"region 2 with a fill colour", 2, 5, 3, 0, 5, 9},
      {"region 3", 3, 0, 1, 5, 9, 9},
      {"region -1", -1, 0, 1, 5, 9, 9},
      {"fill 16", 0, 16, 2, 5, 9, 9},
  };
  for (const Case& c : cases) {
    SetUp();
    // Colour 9 is neither the background 6 nor one of the fills 3 and 5, so a pixel still at 9 was
    // not cleared.
    std::fill(page().pixels, page().pixels + 640 * 480, 9);
    set_color(7, 6, 0, 3);
    locate(20, 20);
    clear_screen(c.region, c.fill, c.given);
    EXPECT_EQ(flags.pending_error.load(), c.error) << c.name;
    const screen_grid grid = decode_screen();
    for (int row = 1; row <= 30; ++row) {
      const uint8_t expected = row == 30 ? c.row_30_color : c.upper_color;
      for (int column = 1; column <= 80; ++column) {
        const screen_cell& cell = grid.at(row, column);
        // A cell of a single colour decodes as a space whose foreground equals its background.
        // ASSERT leaves at the first wrong cell, instead of reporting up to 2400 of them.
        ASSERT_TRUE(cell.ch == ' ' && cell.fg == expected && cell.bg == expected)
            << c.name << ": row " << row << " column " << column;
      }
    }
    // A clear that succeeds homes the cursor; a refused one must not move it.
    if (c.error == 0)
      expect_cursor(1, 1, c.name);
    else
      expect_cursor(20, 20, c.name);
  }
}

TEST_F(pages_test, ClearScreenKeepsPendingWrapSoTheNextPrintStartsOnRow2) {
  // Exactly 80 glyphs fill the row and leave the wrap pending instead of moving to row 2.
  print_text(std::string(80, 'x'), false);
  clear_screen(0, 0, 0);
  // Clearing homes the cursor but leaves the wrap pending, so the next glyph first moves on from
  // row 1.
  EXPECT_EQ(page().pending_wrap, 1);
  print_text("here", true);
  const screen_grid grid = decode_screen();
  EXPECT_EQ(row_text(grid, 1), "") << grid.dump();
  EXPECT_EQ(row_text(grid, 2), "here") << grid.dump();
}

TEST_F(pages_test, CopyPageSavesAndRestoresThePictureButNotTheCursor) {
  print_text("saved line", true);
  print_text("second", false);
  // Page 1 does not exist until copy_page needs it as a destination.
  EXPECT_EQ(find_page(1), nullptr);
  copy_page(0, 1);
  const surface* saved = find_page(1);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->width, 640);
  EXPECT_EQ(saved->height, 480);
  // The mask picks out two bits: page 1 is a screen page but does not own its palette, which
  // belongs to page 0.
  EXPECT_EQ(saved->ownership & (owns_palette | screen_page), screen_page);
  EXPECT_EQ(saved->palette, page().palette) << "page 1 shares page 0's palette";
  // The new page has a cursor of its own on row 1, while page 0's stands on row 2 after the two
  // prints.
  EXPECT_EQ(saved->text_row, 1);
  EXPECT_EQ(decode_pixels(saved->pixels, 640, 480).row_text(1).substr(0, 10), "saved line");

  clear_screen(0, 0, 0);
  print_text("scribble", false);
  copy_page(1, 0);
  EXPECT_EQ(flags.pending_error.load(), 0);
  const screen_grid grid = decode_screen();
  EXPECT_EQ(row_text(grid, 1), "saved line") << grid.dump();
  EXPECT_EQ(row_text(grid, 2), "second") << grid.dump();
  // "scribble" has 8 characters, so column 9. Had the copy brought a cursor along, it would not be
  // here.
  expect_cursor(1, 9, "the cursor stays where the scribble left it");
}

TEST_F(pages_test, CopyingAPageOntoItselfMakesItAndCopiesNothing) {
  // The page is made although there is nothing to copy. The table grows to three slots, and slot 1
  // stays without a page.
  copy_page(2, 2);
  EXPECT_EQ(flags.pending_error.load(), 0);
  ASSERT_NE(find_page(2), nullptr);
  EXPECT_EQ(find_page(1), nullptr);
  EXPECT_EQ(screen.page_table.size(), 3u);
  EXPECT_TRUE(all_pixels(*find_page(2), 0));
}

TEST_F(pages_test, CopyPageRefusesImagesAndMismatchedPages) {
  for (auto [source, destination] : {std::pair{-1, 0}, {0, -5}}) {
    // The error of the first pair would otherwise still stand and hide a second pair that was
    // accepted.
    flags.pending_error = 0;
    copy_page(source, destination);
    EXPECT_EQ(flags.pending_error.load(), 5) << source << " -> " << destination;
  }
  flags.pending_error = 0;
  copy_page(0, 1);
  find_page(1)->color_mask = 1;  // a page of fewer colours cannot take page 0's pixels
  // Makes page 0 differ from the blank page 1, so that a copy made despite the mismatch would
  // show.
  print_text("x", false);
  copy_page(0, 1);
  EXPECT_EQ(flags.pending_error.load(), 5);
  EXPECT_TRUE(all_pixels(*find_page(1), 0));
}

TEST_F(pages_test, NothingChangesWhileAnErrorIsPending) {
  print_text("before", false);
  copy_page(0, 1);
  // Each call would leave a visible trace if it ran: a new page, other colours, an overwritten
  // text, or a third slot in the page table.
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"set_screen_mode",
       [] {
         // With mode 12 in force the call would change nothing anyway; mode 0 makes it a real
         // switch that the pending error has to stop.
         write_surface().mode = 0;
         set_screen_mode(12, 0, 0, 0, 0, 1);
         write_surface().mode = 12;
       }},
      {"set_color", [] { set_color(3, 4, 0, 3); }},
      {"clear_screen", [] { clear_screen(0, 5, 2); }},
      {"copy_page", [] { copy_page(2, 0); }},
  };
  for (const auto& [name, operation] : operations) {
    // Error 7 rather than 5, so that a call which reported its own refusal over the pending error
    // would be noticed.
    flags.pending_error = 7;
    operation();
    EXPECT_EQ(flags.pending_error.load(), 7) << name;
    flags.pending_error = 0;
    EXPECT_EQ(row_text(1), "before") << name;
    EXPECT_EQ(page().foreground, 15) << name;
    EXPECT_EQ(screen.page_table.size(), 2u) << name;
    expect_cursor(1, 7, name);
  }
}

TEST_F(pages_test, PoolGrowthLeavesNoStaleAddress) {
  print_text("still here", false);
  const size_t before = screen.surface_pool.size();
  std::vector<int32_t> made;
  int error = 0;
  {
    std::lock_guard lock(page_lock);
    // More surfaces than one block of 4096 records can hold, so the pool must grow while page 0 is
    // in use. Both creating and freeing are done here under page_lock.
    for (int i = 0; i < 4100; ++i) made.push_back(create_surface(8, 16, 12, error));
  }
  EXPECT_EQ(error, 0);
  EXPECT_EQ(screen.surface_pool.size(), before + 4096) << "the pool grows by one block";
  // Index 0 is reserved and holds no surface, so none of the 4100 may be 0.
  EXPECT_EQ(std::count(made.begin(), made.end(), 0), 0);
  // Printing and copying after the growth go through page 0's record again. An address kept from
  // before would now point at the old storage.
  print_text(" and here", false);
  EXPECT_EQ(row_text(1), "still here and here");
  copy_page(0, 1);
  EXPECT_EQ(decode_pixels(find_page(1)->pixels, 640, 480).row_text(1).substr(0, 19), "still here and here");
  std::lock_guard lock(page_lock);
  for (int32_t index : made) free_surface(index);
}

TEST_F(pages_test, FreedRecordsAreClearedAndReusedLastFreedFirst) {
  std::lock_guard lock(page_lock);
  int error = 0;
  const int32_t a = create_surface(8, 16, 12, error);
  const int32_t b = create_surface(8, 16, 12, error);
  EXPECT_GE(std::min(a, b), reserved_records) << "records 0 and 1 hold no surface";
  free_surface(a);
  free_surface(b);
  EXPECT_EQ(pool_record(a).in_use, 0);
  EXPECT_EQ(pool_record(a).pixels, nullptr);
  EXPECT_EQ(pool_record(b).palette, nullptr);
  // Freed in the order a, b, so b comes back first and then a. The two indexes are valid again,
  // which is why they are freed once more below.
  EXPECT_EQ(create_surface(8, 16, 12, error), b);
  EXPECT_EQ(create_surface(8, 16, 12, error), a);
  free_surface(a);
  free_surface(b);
}

}  // namespace
