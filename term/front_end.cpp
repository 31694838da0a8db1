// The terminal front end: the game's page as text in a terminal of 80 columns, keys from the
// terminal, message boxes drawn over the game. A terminal of fewer than 30 rows (but 12 at
// least) shows the page with blank rows left out. Runs on the process's first thread. Chooses
// the plain line mode (term/plain.h) where asked, or where the terminal cannot show the page.
#include "runtime/front_end.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/platform.h"
#include "runtime/transcript.h"
#include "term/box.h"
#include "term/cells.h"
#include "term/plain.h"
#include "term/row_fit.h"
#include "term/signals.h"
#include "term/term_keys.h"
#include "term/terminal.h"

namespace {

// How often the loop looks when nothing can wake it: without the wake pipe (which could not be
// made), after the terminal hung up, and while the transcript waits for a screen to settle.
constexpr int frame_poll_ms = 16;
constexpr int least_rows = 12, least_columns = 80;

constexpr const char* usage_text =
    "Usage: gloamfiend-term [--plain] [--transcript FILE] [--help | --version]\n"
    "The Gloamfiend in a terminal of at least 80 columns and 12 rows (30 show every row).\n"
    "Type commands at the > prompt and press Enter. Ctrl+S is Pause (any key goes on);\n"
    "Ctrl+C ends the game at once.\n"
    "\n"
    "  --plain            lines of text only, for screen readers, braille displays, pipes\n"
    "                     and any terminal: the new text of each screen, the time left with\n"
    "                     each prompt (\"[9:41 left] > \"); commands are read as lines, and an\n"
    "                     empty line is Enter. Ctrl+\\ tells the time left, keeping the line\n"
    "                     typed so far; the end of the input (Ctrl+D) ends the game. Chosen by\n"
    "                     itself when TERM is dumb or not set, or when standard input or\n"
    "                     output is not a terminal.\n"
    "  --transcript FILE  also writes the game's text, with each command, to FILE.\n";

void give_to_pipeline(const term_key& key) {
  for (const key_event& event : key.events) {
    if (event.press)
      press_key(event.code);
    else
      release_key(event.code);
  }
}

// What the loop shows and knows; front end's thread only.
class terminal_view {
 public:
  void run() {
    resize();
    for (;;) {
      pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_fd(), POLLIN, 0}};
      // Keys, and through the wake pipe signals, boxes and new frames, end the poll: nothing
      // else needs looking at, but a screen the transcript waits to see settle.
      const bool pipe_open = signal_fd() >= 0;
      poll(watched, pipe_open ? 2 : 1, pipe_open && !transcript_settling() ? -1 : frame_poll_ms);
      if (watched[1].revents & POLLIN) take_signals_now();
      // A terminal that went away (its connection dropped) ends the game as a close would.
      if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        end_game(false);
        platform::sleep_ms(frame_poll_ms);
      }
      std::lock_guard hold(terminal_lock());
      take_keys();
      show_box();
      show_frame();
      transcript_settle();
      if (dirty_) {
        place_cursor();
        refresh();
        dirty_ = false;
      }
    }
  }

 private:
  // The player or the system ends the game: Ctrl+C as Ctrl+Break, the others as a close. The
  // runtime ends the program at its next statement; a box that waits for an answer holds the
  // program there, so with a box on the screen (or asked for later) the process ends at once.
  void end_game(bool ctrl_break) {
    if (ctrl_break)
      give_to_pipeline(translate_key(3, true, false));
    else
      request_close();
    ending_ = true;
    end_if_held_by_box();
  }

  void end_if_held_by_box() {
    pending_box box;
    if (ending_ && (box_shown_ || box_waiting(box))) platform::exit_process(0);
  }

  void take_signals_now() {
    for (const int number : take_signals()) {
      switch (number) {
        case SIGINT:
          end_game(true);
          break;
        case SIGTERM:
        case SIGHUP:
          end_game(false);
          break;
        case SIGWINCH: {
          std::lock_guard hold(terminal_lock());
          winsize size{};
          if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) resizeterm(size.ws_row, size.ws_col);
          resize();
          break;
        }
        default:
          break;
      }
    }
  }

  // Every key that has come; an escape sequence is whole once ncurses has nothing more for now.
  void take_keys() {
    key_sequences sequences;
    for (;;) {
      wint_t key = 0;
      const int kind = get_wch(&key);
      if (kind == ERR) break;
      for (const reported_key& k : sequences.take(static_cast<int>(key), kind == OK)) handle_key(k);
    }
    for (const reported_key& k : sequences.flush()) handle_key(k);
  }

  void handle_key(const reported_key& key) {
    const term_key translated = translate_key(key.key, key.is_character, key.alt);
    if (translated.kind == term_key_kind::resize) {
      resize();
      return;
    }
    // Ctrl+C ends the game whatever the screen shows.
    if (translated.kind == term_key_kind::ctrl_break) {
      end_game(true);
      return;
    }
    if (box_shown_) {
      if (key.is_character && answer_box(key.key)) {
        box_shown_ = false;
        redraw_all();
      }
      return;
    }
    // While the terminal is too small for the game the player cannot see what a key would do.
    if (!fits_) return;
    give_to_pipeline(translated);
    if (!translated.events.empty()) transcript_key_pressed(translated.events.front().code);
  }

  void show_box() {
    end_if_held_by_box();
    if (box_shown_) return;
    pending_box box;
    if (!box_waiting(box)) return;
    box_shown_ = true;
    if (fits_) draw_box(box, LINES);
    box_ = box;
    dirty_ = true;
  }

  void show_frame() {
    // During a pause the terminal keeps the picture it has, as the window does.
    if (front_end::program_paused() || !take_frame_news()) return;
    const front_end::held_frame frame = front_end::take_frame();
    if (!frame.pixels || !frame.is_new) return;
    transcript_frame(frame);
    const int rows_before = cells_.rows();
    // After a frame it read, only the rows in which the two differ need reading.
    const row_band rows = frame.rows_since(read_number_).span();
    read_number_ = frame.number;
    const std::vector<int> changed =
        cells_.read(frame.indexes, frame.width, frame.height, rows.first, rows.last);
    if (!fits_) return;
    if (cells_.rows() != rows_before || lay_out_rows()) {
      redraw_all();
      return;
    }
    for (const int index : changed) {
      const int line = line_of_row_[static_cast<size_t>(index / cells_.columns())];
      if (line >= 0) put_cell(line, index % cells_.columns(), cells_.at(index));
    }
    if (box_shown_) draw_box(box_, LINES);
    dirty_ = true;
  }

  bool cell_is_blank(int row, int column) const {
    const text_cell& cell = cells_.at(row * cells_.columns() + column);
    return cell.ch == ' ' && cell.bg == 0;
  }

  // Chooses the page rows the terminal's lines show, and finds where the page's text ends;
  // true when the choice of rows changed.
  bool lay_out_rows() {
    std::vector<bool> blank;
    text_end_ = {};
    for (int row = 0; row < cells_.rows(); ++row) {
      int end = cells_.columns();
      while (end > 0 && cell_is_blank(row, end - 1)) --end;
      blank.push_back(end == 0);
      if (end > 0) text_end_ = {row, std::min(end, cells_.columns() - 1)};
    }
    // The rows around the last text above the end prompt's row win: the scene and the typed
    // line under it.
    int focus = static_cast<int>(blank.size()) - 2;
    while (focus > 0 && blank[static_cast<size_t>(focus)]) --focus;
    std::vector<int> lines = rows_shown(blank, LINES, focus);
    if (lines == lines_) return false;
    lines_ = std::move(lines);
    line_of_row_.assign(static_cast<size_t>(cells_.rows()), -1);
    for (size_t line = 0; line < lines_.size(); ++line)
      line_of_row_[static_cast<size_t>(lines_[line])] = static_cast<int>(line);
    return true;
  }

  // The terminal's cursor, hidden as the game's is (a pixel page never draws one), rests
  // just after the page's last text: the typed line during the command entry, the prompt that
  // waits for a key elsewhere. A screen reader or braille display follows it there, not among
  // the clock's digits.
  void place_cursor() {
    if (!fits_ || box_shown_ || static_cast<size_t>(text_end_.row) >= line_of_row_.size()) return;
    const int line = line_of_row_[static_cast<size_t>(text_end_.row)];
    if (line >= 0) move(line, text_end_.column);
  }

  // Everything again: after a resize, a box, or a frame of another size.
  void redraw_all() {
    erase();
    if (fits_) {
      lay_out_rows();
      for (size_t line = 0; line < lines_.size(); ++line) {
        for (int column = 0; column < cells_.columns(); ++column)
          put_cell(static_cast<int>(line), column, cells_.at(lines_[line] * cells_.columns() + column));
      }
      if (box_shown_) draw_box(box_, LINES);
    } else {
      const std::string message = "The Gloamfiend needs " + std::to_string(least_columns) + "x" +
                                  std::to_string(least_rows) + "; this terminal is " + std::to_string(COLS) +
                                  "x" + std::to_string(LINES) + ".";
      mvaddnstr(0, 0, message.c_str(), COLS);
    }
    clearok(curscr, TRUE);
    dirty_ = true;
  }

  void resize() {
    fits_ = LINES >= least_rows && COLS >= least_columns;
    lines_.clear();
    redraw_all();
  }

  struct text_place {
    int row = 0, column = 0;
  };

  cell_reader cells_;
  std::vector<int> lines_;        // the page row shown on each line of the terminal
  std::vector<int> line_of_row_;  // the line of each page row, -1 when not shown
  text_place text_end_;           // after the last text of the lowest row that has any
  int64_t read_number_ = 0;       // the number of the frame cells_ last read
  bool fits_ = false;
  bool dirty_ = false;
  bool box_shown_ = false;
  bool ending_ = false;
  pending_box box_;
};

}  // namespace

namespace front_end {

const char* usage() {
  return usage_text;
}

void prepare(int argc, char** argv) {
  // Lines when asked for, without a terminal type, or where the terminal cannot show the page.
  const char* type = std::getenv("TERM");
  bool plain = plain_mode_asked(argc, argv) || !type || !*type;
  if (!plain) {
    watch_signals({SIGINT, SIGTERM, SIGHUP, SIGWINCH});
    switch (open_terminal()) {
      case terminal_refusal::none:
        break;
      case terminal_refusal::not_a_terminal:
      case terminal_refusal::no_cursor_addressing:
        plain = true;
        break;
      case terminal_refusal::unknown_type:
        std::fprintf(stderr,
                     "gloamfiend-term: the terminal type \"%s\" is not known here; try TERM=xterm-256color "
                     "or --plain\n",
                     type);
        platform::exit_process(1);
    }
  }
  if (plain) prepare_plain_mode();
}

// A box is drawn by the terminal's thread, the one that faulted: the text goes to standard
// error once the terminal is as it was (the last step before the exit).
void end_on_fault(int code, const char* caption, const char* text) {
  platform::end_on_fault(code, caption, text);
}

void run(int, char**) {
  if (plain_mode_prepared()) run_plain_mode();
  // Alt+Enter's full screen means nothing in a terminal: no switch is handed over.
  set_box_waker(wake_loop);
  tell_of_new_frames(note_new_frame);
  boxes_ready(true);
  terminal_view view;
  view.run();
}

}  // namespace front_end
