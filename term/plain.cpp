// The plain line mode's loop: frames in, settled screens out as lines; lines in, keys out.
#include "term/plain.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "runtime/box_queue.h"
#include "runtime/front_end.h"
#include "runtime/transcript.h"
#include "screen/plain_lines.h"
#include "screen/settled_text.h"
#include "term/cells.h"
#include "term/plain_input.h"
#include "term/signals.h"

namespace {

// How often the loop looks while a screen is yet to settle (which time and the game's wait do,
// and neither wakes the loop), or when the wake pipe could not be made.
constexpr int loop_poll_ms = 16;

// Set by prepare_plain_mode before other threads start; read-only after.
bool chosen = false;
bool utf8 = false;               // the locale's characters are UTF-8
bool input_is_terminal = false;  // the terminal echoes what is typed; a pipe's lines we echo
// The terminal's mode before the plain mode changed it; put back once, by whichever thread
// ends the process.
termios mode_before{};
std::atomic<bool> mode_changed{false};

void restore_line_mode() {
  if (mode_changed.exchange(false)) tcsetattr(STDIN_FILENO, TCSADRAIN, &mode_before);
}

int64_t now_ms() {
  return platform::monotonic_ms();
}

game_wait game_now() {
  if (front_end::program_waits_in_paced_loop()) return game_wait::in_paced_loop;
  return front_end::program_waits_for_key() ? game_wait::for_key : game_wait::none;
}

// What the loop has shown and knows; the process's first thread only.
class plain_view {
 public:
  [[noreturn]] void run() {
    set_box_waker(wake_loop);
    tell_of_new_frames(note_new_frame);
    boxes_ready(true);
    for (;;) {
      pollfd watched[2] = {{input_.finished() ? -1 : STDIN_FILENO, POLLIN, 0}, {signal_fd(), POLLIN, 0}};
      // Input, and through the wake pipe signals, boxes and new frames, end the poll.
      poll(watched, 2, signal_fd() >= 0 && !screens_.settling() ? -1 : loop_poll_ms);
      if (watched[1].revents & POLLIN) serve_signals();
      if (watched[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) read_input();
      show_box();
      read_frame();
      tell_settled();
      give_line();
      close_at_end_of_input();
    }
  }

 private:
  // Writes to standard output; an output that went away (a closed pipe, a hung-up line) ends
  // the game as a close would.
  void put(const std::string& text) {
    if (output_gone_) return;
    for (size_t done = 0; done < text.size();) {
      const ssize_t written = write(STDOUT_FILENO, text.data() + done, text.size() - done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        output_gone_ = true;
        end_game(false);
        return;
      }
      done += static_cast<size_t>(written);
    }
  }

  // Code page 437 text as the locale writes it.
  void put_screen_text(const std::string& cp437) { put(readable_text(cp437, utf8)); }

  // Starts a line of its own when the output ends with a prompt that nothing was typed at.
  void close_open_line() {
    if (line_open_) put("\n");
    line_open_ = false;
  }

  // Ctrl+C as Ctrl+Break, the others as a close. A box that waits for its answer holds the
  // program where neither reaches it, so with a box open the process ends at once.
  void end_game(bool ctrl_break) {
    if (ctrl_break) {
      for (const key_event& event : translate_key(3, true, false).events)
        event.press ? static_cast<void>(press_key(event.code)) : release_key(event.code);
    } else {
      request_close();
    }
    ending_ = true;
    pending_box box;
    if (box_shown_ || box_waiting(box)) platform::exit_process(0);
  }

  void serve_signals() {
    for (const int number : take_signals()) {
      switch (number) {
        case SIGINT:
          end_game(true);
          break;
        case SIGTERM:
        case SIGHUP:
          end_game(false);
          break;
        case SIGQUIT:
          tell_time_left();
          break;
        default:
          break;
      }
    }
  }

  void read_input() {
    char bytes[4096];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      input_.add(std::string_view(bytes, static_cast<size_t>(count)));
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      input_.finish();
    }
  }

  // The time left on its own line; at a prompt, the prompt again after it, where the line
  // typed so far (which the terminal keeps) goes on.
  void tell_time_left() {
    const auto seconds = screens_.seconds_left(now_ms());
    const std::string told = seconds ? time_left_text(*seconds) : "[the clock has not started]";
    const bool at_prompt = line_open_ && awaiting_ && !prompt_.empty() && !box_shown_;
    close_open_line();
    if (at_prompt) {
      put_screen_text(told + " " + prompt_);
      line_open_ = true;
    } else {
      put(told + "\n");
      if (box_shown_) ask_for_answer();
    }
  }

  void show_box() {
    if (box_shown_) return;
    pending_box box;
    if (!box_waiting(box)) return;
    if (ending_) platform::exit_process(0);
    box_shown_ = true;
    box_ = box;
    close_open_line();
    put_screen_text(plain_box(box.caption, box.text, box.buttons));
    line_open_ = true;
  }

  void ask_for_answer() {
    put(box_question(box_.buttons));
    line_open_ = true;
  }

  // The newest frame, read only where it differs from the last one read.
  void read_frame() {
    if (!take_frame_news()) return;
    const front_end::held_frame frame = front_end::take_frame();
    if (!frame.pixels || !frame.is_new) return;
    const row_band band = frame.rows_since(read_number_).span();
    read_number_ = frame.number;
    const size_t rows_before = rows_.size();
    const std::vector<int> changed =
        cells_.read(frame.indexes, frame.width, frame.height, band.first, band.last);
    const auto columns = static_cast<size_t>(cells_.columns());
    if (rows_before != static_cast<size_t>(cells_.rows()))
      rows_.assign(static_cast<size_t>(cells_.rows()), "");
    for (std::string& row : rows_) row.resize(columns, ' ');
    for (const int index : changed) {
      const uint8_t ch = cells_.at(index).ch;
      rows_[static_cast<size_t>(index) / columns][static_cast<size_t>(index) % columns] =
          ch == unreadable_char || ch == 0xFF ? ' ' : static_cast<char>(ch);
    }
    screens_.see(rows_, now_ms());
    transcript_frame(frame);
  }

  void tell_settled() {
    const auto screen = screens_.take(now_ms(), game_now());
    if (!screen) return;
    close_open_line();
    put_screen_text(plain_text(*screen));
    line_open_ = !screen->prompt.empty();
    prompt_ = screen->prompt;
    awaiting_ = true;
    transcript_write(*screen);
  }

  // The next line: to the box that waits for an answer, else to the game once it waits.
  void give_line() {
    if (ending_ || (!box_shown_ && !awaiting_)) return;
    const std::optional<std::string> line = input_.take();
    if (!line) return;
    // What a terminal would have echoed as it was typed.
    if (!input_is_terminal) put(*line + "\n");
    line_open_ = false;
    if (box_shown_) {
      answer(*line);
      return;
    }
    for (const key_event& event : line_keys(*line, utf8))
      event.press ? static_cast<void>(press_key(event.code)) : release_key(event.code);
    screens_.entered(*line, now_ms());
    awaiting_ = false;
  }

  // A box's answer: the line's first character (Y, N), or Enter for an empty line.
  void answer(const std::string& line) {
    const size_t first = line.find_first_not_of(' ');
    const int character = first == std::string::npos ? '\r' : static_cast<unsigned char>(line[first]);
    if (answer_box(character)) {
      box_shown_ = false;
    } else {
      ask_for_answer();
    }
  }

  // The input has ended: once the game waits for more, it is closed, as a window is.
  void close_at_end_of_input() {
    if (ending_ || !input_.finished() || !input_.empty()) return;
    if (box_shown_) platform::exit_process(0);
    if (awaiting_) end_game(false);
  }

  settled_text screens_;
  line_reader input_;
  cell_reader cells_;
  std::vector<std::string> rows_;  // the text of the last frame read
  int64_t read_number_ = 0;        // the number of the frame cells_ last read
  bool awaiting_ = false;          // a screen has settled since the last line was given
  bool line_open_ = false;         // the output ends where a line is typed (a prompt, a box's question)
  std::string prompt_;             // the last screen's prompt, empty when it had none
  bool box_shown_ = false;
  pending_box box_;
  bool ending_ = false;  // a close or Ctrl+Break is under way
  bool output_gone_ = false;
};

}  // namespace

bool plain_mode_asked(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plain") == 0) return true;
  }
  return false;
}

void prepare_plain_mode() {
  chosen = true;
  // The character type alone: how typed characters and the font's characters are encoded.
  std::setlocale(LC_CTYPE, "");
  utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  watch_signals({SIGINT, SIGTERM, SIGHUP, SIGQUIT});
  // A reader that went away shows as a failed write, not as the end of the process.
  signal(SIGPIPE, SIG_IGN);
  input_is_terminal = isatty(STDIN_FILENO) != 0;
  if (!input_is_terminal || tcgetattr(STDIN_FILENO, &mode_before) != 0) return;
  // Lines with the terminal's echo and editing, Ctrl+C and Ctrl+\ as signals, and the line
  // typed so far kept when Ctrl+\ asks for the time.
  termios mode = mode_before;
  mode.c_lflag |= ICANON | ECHO | ISIG | NOFLSH;
  if (mode.c_lflag == mode_before.c_lflag) return;
  platform::before_exit(restore_line_mode);
  mode_changed = true;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &mode);
}

bool plain_mode_prepared() {
  return chosen;
}

void run_plain_mode() {
  plain_view view;
  view.run();
}
