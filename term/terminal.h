// The terminal front end (gloamfiend-term): ncurses, on a POSIX terminal; where the terminal
// cannot show the page, or with --plain, lines of text instead (term/plain.h).
// Supports:
//   - the game's page as text: 80 columns of cells in the nearest of the terminal's colours, in
//     30 rows, or at least 12 with blank rows left out; a message to a terminal too small;
//   - keys as the terminal types them: characters, Enter, Backspace, arrows and function keys,
//     Alt with a key; Ctrl+S as Pause, Ctrl+C as Ctrl+Break;
//   - message boxes drawn over the game (the box queue), answered with Y, N, Enter or Escape;
//   - a hang-up or SIGTERM as a close; the terminal put back as it was at every ending;
//   - --transcript FILE (runtime/transcript.h).
// Does not support: the lock and modifier keys' state (a terminal sends characters, not keys),
// key releases as they happen, full screen (Alt+Enter does nothing), pixels, mouse, sound.
//
// The terminal itself, through ncurses: opening it in raw mode, writing cells in colour,
// and putting it back as it was. Every ncurses call is made under terminal_lock, so the
// restore at the process's end cannot interleave with drawing on the front end's thread.
#pragma once

#include <mutex>
#include <string_view>

#include "term/cells.h"

// Held around every use of ncurses. Recursive: the front end's thread may end the process
// while it holds the lock.
std::recursive_timed_mutex& terminal_lock();

// Why the terminal could not be opened.
enum class terminal_refusal {
  none,                  // it is open
  not_a_terminal,        // standard input or output is not a terminal
  unknown_type,          // TERM names a type the terminal database does not know
  no_cursor_addressing,  // the type cannot place the cursor (TERM=dumb)
};

// Opens the terminal on standard input and output: the locale's character type, raw mode, no
// echo, the keypad decoded, no cursor, colours. Also arranges for restore_terminal to run
// when the process ends. Before any other thread starts: it sets the locale.
terminal_refusal open_terminal();

// Puts the terminal back as it was (mode, cursor, colours, the shell's screen) and keeps
// terminal_lock for good, so nothing draws after it. Any thread; once.
void restore_terminal();

// Writes a cell at (row, column), 0-based, in the terminal's colours nearest to the VGA ones.
void put_cell(int row, int column, const text_cell& cell);
// Writes text from (row, column) in the given VGA colours, code page 437 bytes.
void put_text(int row, int column, std::string_view text, uint8_t fg, uint8_t bg);
