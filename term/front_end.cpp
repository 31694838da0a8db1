// The terminal front end: the game's page as text in a terminal of 80 columns, keys from the
// terminal, message boxes drawn over the game. A terminal of fewer than 30 rows (but 12 at
// least) shows the page with blank rows left out. Runs on the process's first thread.
#include "runtime/front_end.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "platform/platform.h"
#include "term/box.h"
#include "term/cells.h"
#include "term/row_fit.h"
#include "term/term_keys.h"
#include "term/terminal.h"

namespace {

// How often the loop looks when nothing can wake it: without the wake pipe (which could not be
// made), and after the terminal hung up.
constexpr int frame_poll_ms = 16;
constexpr int least_rows = 12, least_columns = 80;

constexpr const char* usage_text =
    "Usage: gloamfiend-term [--help | --version]\n"
    "The Gloamfiend in a terminal of at least 80 columns and 24 rows (30 show every row).\n"
    "Type commands at the > prompt and press Enter. Ctrl+S is Pause (any key goes on);\n"
    "Ctrl+C ends the game at once.\n";

// Signals become bytes on a pipe, read by the loop: a handler may do little else.
int signal_pipe[2] = {-1, -1};

void on_signal(int number) {
  const int saved = errno;
  const char byte = static_cast<char>(number);
  [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
  errno = saved;
}

void wake_loop() {
  on_signal(0);
}

// A build made a new frame since the loop last looked. Written: note_new_frame (the building
// thread) sets it and wakes the loop, the loop takes it. It starts set, for what was built
// before the loop began.
std::atomic<bool> frame_news{true};

void note_new_frame() {
  frame_news = true;
  wake_loop();
}

void watch_signals() {
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) sigaction(number, &action, nullptr);
}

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
      pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
      // Keys, and through the wake pipe signals, boxes and new frames, end the poll: nothing
      // else needs looking at.
      const bool pipe_open = signal_pipe[0] >= 0;
      poll(watched, pipe_open ? 2 : 1, pipe_open ? -1 : frame_poll_ms);
      if (watched[1].revents & POLLIN) take_signals();
      // A terminal that went away (its connection dropped) ends the game as a close would.
      if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        end_game(false);
        platform::sleep_ms(frame_poll_ms);
      }
      std::lock_guard hold(terminal_lock());
      take_keys();
      show_box();
      show_frame();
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

  void take_signals() {
    char bytes[64];
    ssize_t count;
    while ((count = read(signal_pipe[0], bytes, sizeof bytes)) > 0) {
      for (ssize_t i = 0; i < count; ++i) {
        switch (bytes[i]) {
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
    if (front_end::program_paused() || !frame_news.exchange(false)) return;
    const front_end::held_frame frame = front_end::take_frame();
    if (!frame.pixels || !frame.is_new) return;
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

void prepare(int, char**) {
  watch_signals();
  const char* type = std::getenv("TERM");
  const std::string named = type && *type ? std::string("\"") + type + "\"" : "(TERM is not set)";
  switch (open_terminal()) {
    case terminal_refusal::none:
      break;
    case terminal_refusal::not_a_terminal:
      std::fputs("gloamfiend-term: standard input and output must be a terminal\n", stderr);
      platform::exit_process(1);
    case terminal_refusal::unknown_type:
      std::fprintf(stderr,
                   "gloamfiend-term: the terminal type %s is not known here; try TERM=xterm-256color\n",
                   named.c_str());
      platform::exit_process(1);
    case terminal_refusal::no_cursor_addressing:
      std::fprintf(stderr,
                   "gloamfiend-term: the terminal type %s cannot place the cursor; try TERM=xterm-256color\n",
                   named.c_str());
      platform::exit_process(1);
  }
}

void run(int, char**) {
  // Alt+Enter's full screen means nothing in a terminal: no switch is handed over.
  set_box_waker(wake_loop);
  tell_of_new_frames(note_new_frame);
  boxes_ready(true);
  terminal_view view;
  view.run();
}

}  // namespace front_end
