// The terminal front end: the game's page as text in any terminal of 80x30 or more, keys
// from the terminal, message boxes drawn over the game. Runs on the process's first thread.
#include "runtime/front_end.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "input/keyboard.h"
#include "platform/platform.h"
#include "present/frames.h"
#include "term/box.h"
#include "term/cells.h"
#include "term/term_keys.h"
#include "term/terminal.h"

namespace {

// How long the loop sleeps when neither a key, a signal nor a box wakes it: the longest a new
// frame waits before it is shown.
constexpr int frame_poll_ms = 16;
constexpr int least_rows = 30, least_columns = 80;

constexpr const char* usage_text =
    "Usage: gloamfiend-term [--help | --version]\n"
    "The Gloamfiend in a terminal of at least 80 columns and 30 rows.\n"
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

void watch_signals() {
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = on_signal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) sigaction(number, &action, nullptr);
}

void give_to_pipeline(const term_key& key) {
  // Alt+Enter's answer, the next full-screen mode, means nothing in a terminal.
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
      poll(watched, signal_pipe[0] >= 0 ? 2 : 1, frame_poll_ms);
      if (watched[1].revents & POLLIN) take_signals();
      // A terminal that went away (its connection dropped) ends the game as a close would.
      if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        request_close();
        platform::sleep_ms(frame_poll_ms);
      }
      std::lock_guard hold(terminal_lock());
      take_keys();
      show_box();
      show_frame();
      if (dirty_) {
        refresh();
        dirty_ = false;
      }
    }
  }

 private:
  void take_signals() {
    char bytes[64];
    ssize_t count;
    while ((count = read(signal_pipe[0], bytes, sizeof bytes)) > 0) {
      for (ssize_t i = 0; i < count; ++i) {
        switch (bytes[i]) {
          case SIGINT:
            give_to_pipeline(translate_key(3, true, false));
            break;
          case SIGTERM:
          case SIGHUP:
            request_close();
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

  void take_keys() {
    bool after_escape = false;
    for (;;) {
      wint_t key = 0;
      const int kind = get_wch(&key);
      if (kind == ERR) break;
      const bool is_character = kind == OK;
      if (is_character && key == 27 && !after_escape) {
        after_escape = true;  // Alt+key, or Escape alone when nothing follows at once
        continue;
      }
      handle_key(static_cast<int>(key), is_character, after_escape);
      after_escape = false;
    }
    if (after_escape) handle_key(27, true, false);
  }

  void handle_key(int key, bool is_character, bool alt) {
    if (box_shown_) {
      if (is_character && answer_box(key)) {
        box_shown_ = false;
        redraw_all();
      }
      return;
    }
    const term_key translated = translate_key(key, is_character, alt);
    if (translated.kind == term_key_kind::resize) {
      resize();
      return;
    }
    give_to_pipeline(translated);
  }

  void show_box() {
    if (box_shown_) return;
    pending_box box;
    if (!box_waiting(box)) return;
    box_shown_ = true;
    if (fits_) draw_box(box);
    box_ = box;
    dirty_ = true;
  }

  void show_frame() {
    const int64_t built = hand_off.last_built_number.load();
    if (built == last_built_) return;
    last_built_ = built;
    const window_take take = take_frame_for_window();
    if (take.taken < 0 || !take.newly_taken) return;
    const frame_slot& slot = hand_off.frame_slots[static_cast<size_t>(take.taken)];
    const int rows_before = cells_.rows();
    const std::vector<int> changed = cells_.read(slot.rgba.data(), slot.width, slot.height);
    if (!fits_) return;
    if (cells_.rows() != rows_before) {
      redraw_all();
      return;
    }
    for (const int index : changed)
      put_cell(index / cells_.columns(), index % cells_.columns(), cells_.at(index));
    if (box_shown_) draw_box(box_);
    dirty_ = dirty_ || !changed.empty();
  }

  // Everything again: after a resize, a box, or a frame of another size.
  void redraw_all() {
    erase();
    if (fits_) {
      const int count = cells_.rows() * cells_.columns();
      for (int index = 0; index < count; ++index) {
        put_cell(index / cells_.columns(), index % cells_.columns(), cells_.at(index));
      }
      if (box_shown_) draw_box(box_);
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
    redraw_all();
  }

  cell_reader cells_;
  int64_t last_built_ = -1;
  bool fits_ = false;
  bool dirty_ = false;
  bool box_shown_ = false;
  pending_box box_;
};

}  // namespace

namespace front_end {

const char* usage() {
  return usage_text;
}

void run(int, char**) {
  watch_signals();
  if (!open_terminal()) {
    std::fputs("gloamfiend-term: standard input and output must be a terminal\n", stderr);
    platform::exit_process(1);
  }
  set_box_waker(wake_loop);
  boxes_ready(true);
  terminal_view view;
  view.run();
}

}  // namespace front_end
