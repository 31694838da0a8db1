// The game in a terminal: the real gloamfiend-term in a tmux pane, keys through send-keys, the
// pane read back through the pane decoder, the exit code and the terminal's mode as the pane's
// shell recorded them.
#pragma once

#include "tests/game_suite/driver.h"
#include "tests/game_suite/played_game.h"
#include "tests/term/tmux_pane.h"

class terminal_driver : public game_driver {
 public:
  explicit terminal_driver(const term_e2e::pane_options& options = {}) : pane_(options) {}

  term_e2e::tmux_pane& pane() { return pane_; }

  screen_grid screen() override { return pane_.screen(); }
  void key(game_key key) override;
  void type(std::string_view text) override { pane_.type(std::string(text)); }
  void answer(game_key key) override;
  std::optional<int> exit_code() override { return pane_.exit_code(); }
  // The terminal's mode (stty -a) after the game is the one it found.
  ::testing::AssertionResult left_as_found() override;

 private:
  term_e2e::tmux_pane pane_;
};

// A game played in a pane, for the terminal's own tests: the pane beside the played game.
class terminal_game : public played_game {
 public:
  explicit terminal_game(const term_e2e::pane_options& options = {})
      : terminal_game(new terminal_driver(options)) {}

  term_e2e::tmux_pane& pane() { return terminal_->pane(); }

 private:
  // Owns driver from here on.
  explicit terminal_game(terminal_driver* driver)
      : played_game(std::unique_ptr<game_driver>(driver)), terminal_(driver) {}
  terminal_driver* terminal_;
};

extern const driver_kind terminal_kind;
