/*
 * Prints text on a mode 12 page and checks the glyphs, cursor and wrap state that result, mostly
 * by decoding the pixels back into a grid of characters and colours. Much turns on pending_wrap: a
 * glyph in column 80 may leave the cursor there, and a later print or line end then moves on. Rows
 * 1 to 29 scroll as the view, while row 30 stays outside it. Table tests call SetUp for each case
 * to get a clean page, and the last two tests check the wrap and line rules as plain functions.
 */
#include <string>
#include <vector>

#include "screen/text.h"
#include "tests/unit/screen_fixture.h"

namespace {

using print_test = screen_test;

// Neighbouring letters differ, so a lost, doubled or shifted byte shows in the decoded row.
std::string letters(size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += static_cast<char>('A' + i % 26);
  return text;
}

// Prints "row N" on each of the rows 1 to 30 without scrolling.
void label_every_row() {
  for (int row = 1; row <= 30; ++row) {
    // Placing the cursor for each row and printing without a line end keeps row 30 from scrolling
    // the others.
    locate_cursor(row, 1, 0, 0, 0, 3);
    print_text("row " + std::to_string(row), false);
  }
}

TEST_F(print_test, EightyBytesHoldTheLastColumnAndTheNextLineEndAddsNoBlankRow) {
  print_text(letters(80), false);
  EXPECT_EQ(page().pending_wrap, 1);
  expect_cursor(1, 80, "after 80 bytes");
  // The queries report where the next glyph will go, row 2 column 1, although the stored cursor
  // still stands at row 1 column 80.
  EXPECT_EQ(cursor_row(), 2);
  EXPECT_EQ(cursor_column(), 1);

  // The line end uses up the pending wrap and moves down once. Moving for both would leave row 2
  // blank.
  print_text("", true);
  EXPECT_EQ(page().pending_wrap, 0);
  expect_cursor(2, 1, "after the line end");
  print_text("next", true);

  const screen_grid grid = decode_screen();
  EXPECT_EQ(row_text(grid, 1), letters(80)) << grid.dump();
  EXPECT_EQ(row_text(grid, 2), "next") << grid.dump();
}

TEST_F(print_test, TheEightyFirstByteWrapsToTheNextRow) {
  print_text(letters(81), true);
  const screen_grid grid = decode_screen();
  EXPECT_EQ(row_text(grid, 1), letters(80)) << grid.dump();
  EXPECT_EQ(row_text(grid, 2), "C") << grid.dump();  // byte 81 is the 81st letter: 'C'
  expect_cursor(3, 1, "after the line end");
}

TEST_F(print_test, LineEndRules) {
  struct Case {
    const char* name;
    std::string text;
    bool end_line;
    int row, column;  // cursor afterwards, from row 1 column 1
    uint8_t pending_wrap;
  };
  // With 160 bytes, byte 81 wraps to row 2 and byte 160 lands in its column 80 as the last one, so
  // the wrap is held there. In "ab\n" with a line end, the line feed goes to row 2 and the line
  // end to row 3.
  const std::vector<Case> cases = {
      {"a glyph in column 80 with a line end ends the line once", letters(80), true, 2, 1, 0},
      {"a line feed with a line end ends two lines", "ab\n", true, 3, 1, 0},
      {"a carriage return with a line end ends two lines", "ab\r", true, 3, 1, 0},
      {"a short text without line end stays on the row", "abc", false, 1, 4, 0},
      {"160 bytes without line end hold column 80 of row 2", letters(160), false, 2, 80, 1},
      {"an empty text without a line end changes nothing", "", false, 1, 1, 0},
      {"an empty text with a line end ends the line", "", true, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    print_text(c.text, c.end_line);
    expect_cursor(c.row, c.column, c.name);
    EXPECT_EQ(page().pending_wrap, c.pending_wrap) << c.name;
  }
}

TEST_F(print_test, AnEmptyTextWithoutLineEndKeepsPendingWrap) {
  print_text(letters(80), false);
  // An empty print is not a next glyph, so it must not use up the wrap; the "x" does.
  print_text("", false);
  EXPECT_EQ(page().pending_wrap, 1);
  print_text("x", false);
  EXPECT_EQ(page().pending_wrap, 0);
  EXPECT_EQ(row_text(2), "x");
}

TEST_F(print_test, EnsureLineFits) {
  struct Case {
    const char* name;
    int column;
    size_t length;
    bool pending_wrap;
    int row_after;
  };
  // The text fits when column + length - 1 is at most 80: 41 + 40 - 1 = 80 stays, 41 + 41 - 1 = 81
  // moves. From column 1 a new line would gain nothing, so even 200 bytes stay.
  const Case cases[] = {
      {"40 bytes from column 41 end in column 80", 41, 40, false, 1},
      {"41 bytes from column 41 do not fit", 41, 41, false, 2},
      {"at column 1 nothing moves, however long the text", 1, 200, false, 1},
      {"with pending_wrap the next print moves anyway", 80, 10, true, 1},
  };
  for (const Case& c : cases) {
    SetUp();
    locate(1, c.column);
    // Set directly, as locate_cursor clears the flag when it accepts a position.
    page().pending_wrap = c.pending_wrap;
    ensure_line_fits(std::string(c.length, 'x'));
    EXPECT_EQ(page().text_row, c.row_after) << c.name;
    // A move to the next row starts at column 1; otherwise the column is untouched.
    EXPECT_EQ(page().text_column, c.row_after == 1 ? c.column : 1) << c.name;
    EXPECT_EQ(row_text(1), "") << c.name << ": draws nothing";
  }
}

TEST_F(print_test, ALineEndOnRow29ScrollsTheViewAndKeepsRow30) {
  label_every_row();
  locate(29, 1);
  print_text("", true);
  const screen_grid grid = decode_screen();
  // Each row of the view now shows the label of the row below it, and row 29 is the one freed.
  for (int row = 1; row <= 28; ++row)
    EXPECT_EQ(row_text(grid, row), "row " + std::to_string(row + 1)) << grid.dump();
  EXPECT_EQ(row_text(grid, 29), "") << grid.dump();
  EXPECT_EQ(grid.at(29, 1).bg, 0);
  EXPECT_EQ(row_text(grid, 30), "row 30") << grid.dump();
  expect_cursor(29, 1, "after the scroll");
}

TEST_F(print_test, ALineEndOnRow30ScrollsRows1To29AndMovesUpToRow29) {
  label_every_row();
  set_color(7, 4, 0, 3);
  // Row 30 lies below the view, yet a line end there scrolls the view and brings the cursor back
  // up into row 29.
  locate(30, 1);
  print_text("", true);
  const screen_grid grid = decode_screen();
  EXPECT_EQ(row_text(grid, 1), "row 2") << grid.dump();
  EXPECT_EQ(row_text(grid, 28), "row 29") << grid.dump();
  EXPECT_EQ(grid.at(29, 40).bg, 4) << "the freed row takes the background colour";
  EXPECT_EQ(row_text(grid, 30), "row 30") << grid.dump();
  expect_cursor(29, 1, "after the scroll");
}

TEST_F(print_test, AOneRowViewScrollClearsJustThatRow) {
  label_every_row();
  // With top and bottom both at row 30 there is no row to move up, so the scroll comes down to
  // clearing that row.
  page().view_top = 30;
  page().view_bottom = 30;
  locate(30, 1);
  print_text("", true);
  const screen_grid grid = decode_screen();
  EXPECT_EQ(row_text(grid, 29), "row 29") << grid.dump();
  EXPECT_EQ(row_text(grid, 30), "") << grid.dump();
  expect_cursor(30, 1, "after the scroll");
}

TEST_F(print_test, TabsDrawSpacesToTheColumnAfterAMultipleOfEight) {
  struct Case {
    int column;
    int spaces;
    int column_after;
    uint8_t pending_wrap;
  };
  // From column 9 the tab draws 8 spaces, up to column 16, and the cursor stands at 17. From 73
  // the 8 spaces reach column 80, where the cursor is held with the wrap pending.
  const Case cases[] = {{1, 8, 9, 0}, {8, 1, 9, 0}, {9, 8, 17, 0}, {73, 8, 80, 1}};
  for (const Case& c : cases) {
    SetUp();
    // A full row of '#' makes the spaces visible: a tab overwrites what it passes instead of just
    // moving the cursor.
    print_text(std::string(80, '#'), false);
    locate(1, c.column);
    print_text("\t", false);
    const std::string name = "tab from column " + std::to_string(c.column);
    expect_cursor(1, c.column_after, name);
    EXPECT_EQ(page().pending_wrap, c.pending_wrap) << name;
    // For column 9 this is 8 '#', then 8 spaces, then 64 '#', together 80.
    const std::string expected = std::string(c.column - 1, '#') + std::string(c.spaces, ' ') +
                                 std::string(80 - (c.column - 1) - c.spaces, '#');
    EXPECT_EQ(decode_screen().row_text(1), expected) << name;
  }
}

TEST_F(print_test, ControlBytesMoveTheCursorWithoutDrawing) {
  struct Case {
    const char* name;
    int row, column;
    uint8_t control;
    int row_after, column_after;
  };
  // Codes 28 to 31 step right, left, up and down, and 11 goes home. Steps cross from row to row
  // inside the view but never enter or leave row 30, and they never scroll.
  const Case cases[] = {
      {"home", 7, 33, 11, 1, 1},
      {"right", 5, 10, 28, 5, 11},
      {"right from column 80 goes on to the next row", 5, 80, 28, 6, 1},
      {"right at the end of the view stays", 29, 80, 28, 29, 80},
      {"right on row 30 moves along the row", 30, 10, 28, 30, 11},
      {"right at the end of row 30 stays", 30, 80, 28, 30, 80},
      {"left", 5, 10, 29, 5, 9},
      {"left from column 1 goes back to the row above", 5, 1, 29, 4, 80},
      {"left from row 1 column 1 stays", 1, 1, 29, 1, 1},
      {"left from row 30 column 1 stays", 30, 1, 29, 30, 1},
      {"up", 5, 10, 30, 4, 10},
      {"up from row 1 stays", 1, 10, 30, 1, 10},
      {"up from row 30 stays", 30, 10, 30, 30, 10},
      {"down", 5, 10, 31, 6, 10},
      {"down from row 29 stays", 29, 10, 31, 29, 10},
  };
  for (const Case& c : cases) {
    SetUp();
    locate(c.row, c.column);
    print_text(std::string(1, static_cast<char>(c.control)), false);
    expect_cursor(c.row_after, c.column_after, c.name);
    const screen_grid grid = decode_screen();
    for (int row = 1; row <= 30; ++row) EXPECT_EQ(row_text(grid, row), "") << c.name;
  }
}

TEST_F(print_test, FormFeedClearsThePageAndHomesTheCursor) {
  label_every_row();
  set_color(7, 1, 0, 3);
  locate(12, 40);
  print_text("\f", false);
  expect_cursor(1, 1, "after the form feed");
  const screen_grid grid = decode_screen();
  // The form feed clears row 30 as well, which scrolling leaves alone.
  EXPECT_EQ(row_text(grid, 30), "") << grid.dump();
  EXPECT_EQ(grid.at(15, 15).bg, 1);
}

TEST_F(print_test, OtherLowBytesDrawTheirGlyphs) {
  // Just four bytes are control-like codes without a movement. Even 0x1B is drawn and starts no
  // escape sequence.
  print_text(std::string("\x08\x01\x1b\x0e", 4), false);
  const screen_grid grid = decode_screen();
  EXPECT_EQ(grid.at(1, 1).ch, 0x08) << "byte 8 draws the inverse bullet; it is no backspace";
  EXPECT_EQ(grid.at(1, 2).ch, 0x01);
  EXPECT_EQ(grid.at(1, 3).ch, 0x1B);
  EXPECT_EQ(grid.at(1, 4).ch, 0x0E);
  expect_cursor(1, 5, "after four glyphs");
}

TEST_F(print_test, TheBellWaitsAQuarterSecondAndDrawsNothing) {
  // A clock starting at 1000 makes the wait measurable: 1000 + 250 = 1250.
  fake::use_virtual_clock(1000);
  locate(3, 7);
  print_text("\a", false);
  EXPECT_EQ(platform::monotonic_ms(), 1250);
  expect_cursor(3, 7, "after the bell");
  EXPECT_EQ(row_text(3), "");
}

TEST_F(print_test, GlyphsTakeTheColoursInForce) {
  set_color(2, 0, 0, 3);
  print_text("green", false);
  // A change of colour affects later glyphs only; the cells of "green" keep 2 on 0.
  set_color(14, 1, 0, 3);
  print_text("Y", false);
  const screen_grid grid = decode_screen();
  EXPECT_EQ(row_text(grid, 1), "greenY");
  EXPECT_EQ(grid.at(1, 1).fg, 2);
  EXPECT_EQ(grid.at(1, 1).bg, 0);
  EXPECT_EQ(grid.at(1, 6).fg, 14);
  EXPECT_EQ(grid.at(1, 6).bg, 1);
}

TEST_F(print_test, EveryGlyphDecodesBackToItsCode) {
  for (int code = 0; code < 256; ++code) {
    // Lays the codes out 64 to a row over rows 1 to 4. Code 219 goes to row 1 + 3 = 4, column 1 +
    // 27 = 28.
    locate(1 + code / 64, 1 + code % 64);
    // Drawn directly, because print_text would act on codes such as 9, 12 or 28 instead of drawing
    // them.
    draw_glyph(static_cast<uint8_t>(code));
  }
  const screen_grid grid = decode_screen();
  for (int code = 0; code < 256; ++code) {
    const screen_cell& cell = grid.at(1 + code / 64, 1 + code % 64);
    const bool blank = code == 0x00 || code == 0x20 || code == 0xFF;
    if (blank || code == 0xDB) {  // one colour: decodes as a space
      EXPECT_EQ(cell.ch, ' ') << "code " << code;
      EXPECT_EQ(cell.fg, cell.bg) << "code " << code;
      // The colour tells the two kinds apart: a blank glyph is all background 0, the full block
      // 0xDB all foreground 15.
      EXPECT_EQ(cell.fg, blank ? 0 : 15) << "code " << code;
    } else {
      EXPECT_EQ(cell.ch, code) << "code " << code;
      EXPECT_EQ(cell.fg, 15) << "code " << code;
      EXPECT_EQ(cell.bg, 0) << "code " << code;
    }
  }
}

TEST_F(print_test, LocateCursor) {
  struct Case {
    const char* name;
    // Bit 1 marks the row as passed and 2 the column. The zeros in "row only" and "column only"
    // are therefore not range-checked.
    int row, column, given;
    bool accepted;
  };
  const Case cases[] = {
      {"row 30 column 1", 30, 1, 3, true}, {"row 29 column 80", 29, 80, 3, true},
      {"row only", 12, 0, 1, true},        {"column only", 0, 12, 2, true},
      {"row 0", 0, 1, 3, false},           {"row 31", 31, 1, 3, false},
      {"column 0", 1, 0, 3, false},        {"column 81", 1, 81, 3, false},
  };
  for (const Case& c : cases) {
    SetUp();
    locate(5, 6);
    // From column 6, 75 glyphs fill columns 6 to 80, so each case starts at row 5 column 80 with
    // the wrap pending.
    print_text(letters(75), false);  // holds column 80 with pending_wrap
    locate_cursor(c.row, c.column, 0, 0, 0, c.given);
    if (c.accepted) {
      EXPECT_EQ(flags.pending_error.load(), 0) << c.name;
      expect_cursor(c.given & 1 ? c.row : 5, c.given & 2 ? c.column : 80, c.name);
      // An accepted call drops the pending wrap even when just one coordinate was given; a refused
      // one leaves both cursor and wrap alone.
      EXPECT_EQ(page().pending_wrap, 0) << c.name;
    } else {
      EXPECT_EQ(flags.pending_error.load(), 5) << c.name;
      expect_cursor(5, 80, c.name);
      EXPECT_EQ(page().pending_wrap, 1) << c.name;
    }
  }
}

TEST_F(print_test, LocateCursorShapeGoesToEveryPage) {
  copy_page(0, 1);
  // Bits 4, 8 and 16 mark the visibility, start line and stop line as passed. Row and column are
  // not, so their zeros do no harm.
  locate_cursor(0, 0, 1, 4, 7, 4 | 8 | 16);
  EXPECT_EQ(flags.pending_error.load(), 0);
  for (int number : {0, 1}) {
    const surface* p = find_page(number);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->cursor_visible, 1) << "page " << number;
    EXPECT_EQ(p->cursor_start_line, 4) << "page " << number;
    EXPECT_EQ(p->cursor_stop_line, 7) << "page " << number;
  }
  for (auto [visible, start, stop] : {std::tuple{2, 0, 0}, {0, 32, 0}, {0, 0, -1}}) {
    flags.pending_error = 0;
    locate_cursor(0, 0, visible, start, stop, 4 | 8 | 16);
    EXPECT_EQ(flags.pending_error.load(), 5) << visible << " " << start << " " << stop;
  }
}

TEST_F(print_test, CursorQueriesWithPendingWrapOnTheLastViewRow) {
  locate(29, 1);
  print_text(letters(80), false);
  // On the last row of the view the next glyph scrolls first, so the answer is row 29 column 1 and
  // not row 30.
  EXPECT_EQ(cursor_row(), 29);
  EXPECT_EQ(cursor_column(), 1);
}

TEST_F(print_test, NothingHappensWhileAnErrorIsPending) {
  print_text("before", false);
  flags.pending_error = 5;
  print_text("after", true);
  locate(10, 10);
  // From column 7, 80 bytes would not fit and would move the cursor to row 2 if the pending error
  // did not stop the call.
  ensure_line_fits(letters(80));
  flags.pending_error = 0;
  EXPECT_EQ(row_text(1), "before");
  expect_cursor(1, 7, "after the ignored calls");
}

TEST(text_rules, StepAfterGlyph) {
  struct Case {
    int column;
    bool last_byte, end_line;
    after_glyph_step step;
  };
  // The column is the one after the glyph, so 81 means the row is full. The wrap is held only when
  // the glyph is the last byte and no line end follows; otherwise a new line starts.
  const Case cases[] = {
      {80, true, false, after_glyph_step::stay},        {81, false, false, after_glyph_step::new_line},
      {81, true, true, after_glyph_step::new_line},     {81, false, true, after_glyph_step::new_line},
      {81, true, false, after_glyph_step::hold_at_end},
  };
  for (const Case& c : cases)
    EXPECT_EQ(step_after_glyph(c.column, 80, c.last_byte, c.end_line), c.step)
        << "column " << c.column << " last " << c.last_byte << " end_line " << c.end_line;
}

TEST(text_rules, NextLine) {
  struct Case {
    int row, view_bottom, row_after;
    bool scroll;
  };
  // Moving down stops at the bottom of the view and asks for a scroll instead. Row 30 under a view
  // that ends at 29 is pulled up to 29, but stays at 30 when the view reaches that far.
  const Case cases[] = {
      {1, 29, 2, false}, {28, 29, 29, false}, {29, 29, 29, true}, {30, 29, 29, true}, {30, 30, 30, true}};
  for (const Case& c : cases) {
    const line_feed feed = next_line(c.row, c.view_bottom);
    EXPECT_EQ(feed.row, c.row_after) << "row " << c.row << " view to " << c.view_bottom;
    EXPECT_EQ(feed.scroll, c.scroll) << "row " << c.row << " view to " << c.view_bottom;
  }
}

}  // namespace
