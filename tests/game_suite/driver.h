// The game's scenarios are written once and played through a driver, one per front end: the
// headless runtime (tests/headless/), the window (tests/window/: the real gloamfiend under its
// own Xvfb), the terminal (tests/term/: the real gloamfiend-term in tmux) and the browser
// (tests/web/: the game's page in headless Chromium). A driver starts the game as its front
// end runs it, presses keys as the player does, reads the screen back as the 80x30 grid of the
// screen decoder and reports the exit code. Everything else a scenario needs (waiting for a
// row, walking to the car, the endings) is written once over this interface in played_game.h.
//
// A new front end adds one short file: a class implementing game_driver, a driver_kind that
// starts it, and in its test binary (macros of game_suite.h)
//     INSTANTIATE_GAME_SUITE(Prefix, &its_kind);
// which runs every scenario that any front end can run, built with the test binary from
// tests/game_suite/*.cpp. Scenarios that need more are instantiated only where a driver has it:
// INSTANTIATE_FAKE_CLOCK_SUITE (a clock the test moves by exact amounts: headless) and
// INSTANTIATE_LOCALE_SUITE (the game as a process of its own, in another locale: window, terminal).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "tests/support/screen_decoder.h"

// Keys a scenario presses by name; characters are typed with game_driver::type.
enum class game_key { enter, backspace, space, up };

// How a scenario wants the game started.
struct game_start {
  // A clock that reaches the end of the ten minutes within the test's time-outs: the headless
  // fake clock, which stands until advance_clock moves it, or libfaketime's clock running thirty
  // times real time in the window and the terminal.
  bool fast_clock = false;
  // Run in a locale that writes decimals with a comma (de_DE.UTF-8 of the build folder).
  bool comma_locale = false;
};

class game_driver {
 public:
  virtual ~game_driver() = default;

  // The screen as the player sees it now, as text and colours; a grid of no rows while there
  // is no picture to read (no window yet).
  virtual screen_grid screen() = 0;
  // One key pressed and released.
  virtual void key(game_key key) = 0;
  // Each character pressed and released in turn: letters (either case), digits, punctuation
  // and spaces, as the player types them.
  virtual void type(std::string_view text) = 0;
  // A key for a screen that waits for one. Such a screen shows a moment before its wait
  // starts, and drops keys typed before then: the driver presses once the wait can take it.
  virtual void answer(game_key key) = 0;
  // The exit code once the game has ended; nothing while it runs.
  virtual std::optional<int> exit_code() = 0;
  // After the end: whether the front end left what it took over as it found it (the
  // terminal's mode). Success where it took over nothing.
  virtual ::testing::AssertionResult left_as_found() { return ::testing::AssertionSuccess(); }
  // Moves a fake clock on by ms; a clock that runs by itself (fast or real) ignores this.
  virtual void advance_clock(int64_t ms) { static_cast<void>(ms); }
};

// A front end under test, the parameter of the game suite.
struct driver_kind {
  const char* name;
  // Starts the game; nullptr when this front end cannot start it so on this machine (no
  // libfaketime for a fast clock), which skips the scenario.
  std::unique_ptr<game_driver> (*start)(const game_start& options);
};

// The parameter as test names and ctest show it: the driver's name.
inline void PrintTo(const driver_kind* kind, std::ostream* out) {
  *out << kind->name;
}
