// The text cursor: its rules, locate_cursor and the cursor queries.
#include "base/checkpoint.h"
#include "screen/font.h"
#include "screen/pages.h"
#include "screen/screen.h"
#include "screen/text.h"

// Integer division drops a partial row: a page 200 pixels high has 12 text rows, with 8 pixel
// lines left below them.
int text_rows(const surface& s) {
  return s.height / glyph_height;
}
int text_columns(const surface& s) {
  return s.width / glyph_width;
}

// The column is the one after the glyph just drawn. With 80 columns, 81 means the row is full: the
// text goes on to a new line if more bytes or a line end follow, and otherwise the wrap is held
// back.
after_glyph_step step_after_glyph(int column, int columns, bool last_byte, bool end_line) {
  if (column <= columns) return after_glyph_step::stay;
  if (end_line || !last_byte) return after_glyph_step::new_line;
  return after_glyph_step::hold_at_end;
}

// Tells whether text that does not fit the rest of the row should start on a new one. At column 75
// of 80, 74 cells are taken, so 6 bytes fit and 7 do not. From column 1 the answer is no, however
// long the text, since a new row would offer no more room.
bool text_needs_new_line(int column, int columns, size_t length, bool pending_wrap) {
  if (pending_wrap || column == 1) return false;
  return static_cast<size_t>(column - 1) + length > static_cast<size_t>(columns);
}

// At the view's last row the row number stays put, and the true flag tells the caller that there
// was no row to advance to.
line_feed next_line(int row, int view_bottom) {
  if (row + 1 <= view_bottom) return {row + 1, false};
  return {view_bottom, true};
}

// A held wrap is reported as if already carried out: held on row 5, it gives row 6 and, from
// reported_column, column 1. On the view's last row the row stays the same.
int reported_row(const surface& s) {
  if (!s.pending_wrap) return s.text_row;
  return s.text_row < s.view_bottom ? s.text_row + 1 : s.view_bottom;
}

int reported_column(const surface& s) {
  return s.pending_wrap ? 1 : s.text_column;
}

void move_cursor(surface& s, uint8_t control) {
  const int columns = text_columns(s);
  switch (control) {
    case 28:  // right, on to the next row after the last column; never past the view's end
      // Below the view's last row the cursor can still move right, but it stops at the last column
      // instead of wrapping.
      if (s.text_row < s.view_bottom || s.text_column < columns) {
        if (++s.text_column > columns) {
          ++s.text_row;
          s.text_column = 1;
        }
      }
      break;
    case 29:  // left, back to the end of the row above from column 1
      if (s.text_column > 1) {
        --s.text_column;
      } else if (s.text_row > s.view_top && s.text_row <= s.view_bottom) {
        --s.text_row;
        s.text_column = static_cast<int16_t>(columns);
      }
      break;
    case 30:  // up
      // A cursor outside the view's rows does not move up, so it cannot enter the view from below.
      if (s.view_top < s.text_row && s.text_row <= s.view_bottom) --s.text_row;
      break;
    case 31:  // down
      if (s.view_top <= s.text_row && s.text_row < s.view_bottom) ++s.text_row;
      break;
  }
}

void locate_cursor(int32_t row, int32_t column, int32_t visible, int32_t start_line, int32_t stop_line,
                   int32_t given) {
  if (flags.pending_error.load()) return;
  surface& s = write_surface();
  const bool row_given = given & 1, column_given = given & 2;
  const bool visible_given = given & 4, start_given = given & 8, stop_given = given & 16;
  // The page's last row is accepted even below the view: with a view of rows 1 to 24 on a 25-row
  // page, row 25 is valid.
  const bool bad_row = row_given && (row < s.view_top || (row > s.view_bottom && row != text_rows(s)));
  const bool bad_column = column_given && (column < 1 || column > text_columns(s));
  const bool bad_shape = (visible_given && (visible < 0 || visible > 1)) ||
                         (start_given && (start_line < 0 || start_line > 31)) ||
                         (stop_given && (stop_line < 0 || stop_line > 31));
  // Every check comes before the first store, so a refused call leaves position and shape as they
  // were.
  if (bad_row || bad_column || bad_shape) {
    raise_error(error_illegal_function_call);
    return;
  }
  if (row_given) s.text_row = static_cast<int16_t>(row);
  if (column_given) s.text_column = static_cast<int16_t>(column);
  // An explicit position cancels a held wrap. Without one, the wrap stays pending as 2, which
  // still counts as true in the reported position.
  if (row_given || column_given)
    s.pending_wrap = 0;
  else if (s.pending_wrap)
    s.pending_wrap = 2;

  // The cursor's shape is stored only (it is never drawn on a pixel page); set on a screen
  // page, it applies to every page.
  auto set_shape = [&](surface& page) {
    if (visible_given) page.cursor_visible = visible != 0;
    if (start_given) page.cursor_start_line = static_cast<uint8_t>(start_line);
    if (stop_given) page.cursor_stop_line = static_cast<uint8_t>(stop_line);
  };
  set_shape(s);
  if (s.ownership & screen_page)
    for (int32_t index : screen.page_table)
      if (index != 0) set_shape(pool_record(index));
}

int32_t cursor_row() {
  return reported_row(write_surface());
}
int32_t cursor_column() {
  return reported_column(write_surface());
}
