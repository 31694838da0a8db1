// The known page of the presentation test program, shared with the test as its oracle.
#pragma once

#include <cstdint>
#include <string>

// Colour index of page pixel (x, y): bands of all 16 colours with a one-pixel grain, so a
// picture shifted or scaled by a single pixel no longer matches.
inline uint8_t presentation_color(int x, int y) {
  return uint8_t((x / 8 + (y / 16) * 3 + (x + y) % 3) % 16);
}

// The text printed on row 1 over the pattern, white on blue.
constexpr const char* presentation_title = "Presentation test page";
constexpr int presentation_title_foreground = 15;
constexpr int presentation_title_background = 1;

// The rows page: a line of text on every row, some of which change as the timed command
// entry's do. Every pass the clock row counts the passes on; each letter typed is added to the
// typed line and rewrites the marked rows, which lie apart from each other and from the
// clock and the typed line (more separate rows than a frame's set of changed rows has bands
// for). Enter stops the clock.
constexpr int rows_clock_row = 2;
constexpr int rows_typed_row = 22;
constexpr int rows_marked_rows[] = {5, 9, 14, 18, 27};
constexpr int rows_line_length = 60;  // the rest of each row stays blank

// The text of a row other than the clock's once these letters are typed, rows_line_length long.
inline std::string rows_page_line(int row, const std::string& typed) {
  std::string line = "row " + std::to_string(row) + " stays";
  if (row == rows_typed_row) line = "> " + typed;
  for (const int marked : rows_marked_rows) {
    if (row == marked)
      line = "row " + std::to_string(row) + " after " + std::to_string(typed.size()) + " letters";
  }
  line.resize(rows_line_length, ' ');
  return line;
}

// The clock row's text after this many passes.
inline std::string rows_clock_line(uint32_t passes) {
  std::string line = "clock " + std::to_string(passes);
  line.resize(rows_line_length, ' ');
  return line;
}

// Each row's text colour, on black.
inline int rows_page_foreground(int row) {
  return 1 + row % 15;
}
