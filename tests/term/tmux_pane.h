// The terminal game end to end: the real gloamfiend-term in a tmux pane of its own (a private
// tmux server on a socket in a fresh folder), keys through send-keys, the pane read back with
// capture-pane. A shell in the pane records `stty -a` before and after the game, and the
// game's pid, exit code and standard error, in the same folder.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/pane_decoder.h"
#include "tests/support/poll_until.h"

namespace term_e2e {

struct pane_options {
  int columns = 80, rows = 30;
  std::string environment;  // extra NAME=value words before the game
};

class tmux_pane {
 public:
  explicit tmux_pane(const pane_options& options = {});
  ~tmux_pane();  // ends the tmux server and everything in it
  tmux_pane(const tmux_pane&) = delete;
  tmux_pane& operator=(const tmux_pane&) = delete;

  // The pane as text with colours, and as the grid of the screen decoder.
  std::string capture() const;
  screen_grid screen() const;

  // send-keys: named keys ("Enter", "C-c", "Escape") or, literal, text as typed.
  void keys(const std::vector<std::string>& names) const;
  void type(const std::string& text) const;
  void resize(int columns, int rows) const;

  // The game's pid once it has started, 0 before.
  pid_t game_pid() const;
  // The game's exit code once the shell has recorded it.
  std::optional<int> exit_code() const;
  // `stty -a` of the pane's terminal before the game started and after it ended.
  std::string mode_before() const;
  std::string mode_after() const;
  // Where the terminal's cursor is (1-based row and column) and whether it is shown.
  struct cursor_state {
    int row = 0, column = 0;
    bool shown = false;
    friend bool operator==(const cursor_state&, const cursor_state&) = default;
  };
  cursor_state cursor() const;
  // What the game wrote to standard error.
  std::string standard_error() const;
  // Closes the pane, as closing a terminal window does: the game's terminal hangs up.
  void close() const;

 private:
  std::string tmux(const std::string& arguments) const;
  std::string read_file(const std::string& name) const;
  int rows_;
  std::string folder_, socket_;
};

using ::poll_until;

}  // namespace term_e2e
