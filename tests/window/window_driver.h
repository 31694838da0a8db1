// The game in its window: the real gloamfiend on the harness's Xvfb, real key events through
// XTest, the window's pixels read back through the screen decoder, its exit code.
#pragma once

// Before Xlib, whose macros None and Bool would rename gtest's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game_suite/driver.h"
#include "tests/game_suite/played_game.h"
#include "tests/window/harness.h"

class window_driver : public game_driver {
 public:
  // Starts the game with the environment's NAME=value entries of extra_environment added and
  // waits for its window.
  explicit window_driver(const std::vector<std::string>& extra_environment = {});

  e2e::program& program() { return program_; }
  // The game's window; None when it never came.
  Window window() const { return window_; }

  screen_grid screen() override;
  void key(game_key key) override;
  void type(std::string_view text) override;
  void answer(game_key key) override;
  std::optional<int> exit_code() override;

 private:
  e2e::program program_;
  Window window_;
};

// A game played in its window, for the window's own tests: the window and the program beside
// the played game.
class window_game : public played_game {
 public:
  explicit window_game(const std::vector<std::string>& extra_environment = {})
      : window_game(new window_driver(extra_environment)) {}

  e2e::program& program() { return window_->program(); }
  Window window() const { return window_->window(); }

 private:
  // Owns driver from here on.
  explicit window_game(window_driver* driver)
      : played_game(std::unique_ptr<game_driver>(driver)), window_(driver) {}
  window_driver* window_;
};

extern const driver_kind window_kind;
