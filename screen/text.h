// Text output on the write page: the cursor rules as small pure functions, and the internal
// drawing steps that print_text is made of. Internal to the screen subsystem and its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screen/surface.h"

// What print_text does once a glyph has moved the cursor on to `column`.
enum class after_glyph_step {
  stay,        // the next cell still fits on the line
  new_line,    // the line is full: go on on the next one
  hold_at_end  // the line is full and the text ends here without a line end: stay in the last
               // column and let the next print start the new line (pending_wrap)
};
after_glyph_step step_after_glyph(int column, int columns, bool last_byte, bool end_line);

// Whether ensure_line_fits starts a new line for a text of `length` bytes.
bool text_needs_new_line(int column, int columns, size_t length, bool pending_wrap);

// The row that new_line moves the cursor to, and whether the view scrolls to make room.
struct line_feed {
  int row;
  bool scroll;
};
line_feed next_line(int row, int view_bottom);

// The cursor position that cursor_row and cursor_column report for a page's text state.
int reported_row(const surface& s);
int reported_column(const surface& s);

// Text rows and columns of a page.
int text_rows(const surface& s);
int text_columns(const surface& s);

// Moves the write page's cursor to column 1 of the next row, scrolling rows view_top to
// view_bottom up by one when it runs off the view.
void new_line();

// Paints one character cell at the write page's cursor without moving it.
void draw_glyph(uint8_t code);

// Paints the cells of `codes` from the cursor rightwards on the cursor's row, without moving
// it; the caller keeps the run inside the row.
void draw_glyph_run(std::string_view codes);

// The cursor moves of the control bytes 28 to 31 (right, left, up, down).
void move_cursor(surface& s, uint8_t control);
