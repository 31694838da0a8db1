// A game played headless: the real runtime threads run the script with the fake platform,
// and this class plays the window thread: it types keys and reads the screen as text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/headless_runtime.h"
#include "tests/support/screen_decoder.h"

// Generous: the machine is shared, and every assertion polls until its time-out.
constexpr int screen_timeout_ms = 10000;

// The scene lines of each location, location n at index n - 1, as the player reads them.
const std::vector<std::string>& scene_of(int location);

// A row's text without its trailing spaces.
std::string trimmed(std::string text);
// True when the row reads text followed by spaces only.
bool row_reads(const screen_grid& grid, int row, std::string_view text);

class game_session {
 public:
  // Starts the game, or script when one is given. before_start runs after the fake platform
  // is reset and before the runtime starts (clock settings).
  explicit game_session(void (*before_start)() = nullptr, game_script script = nullptr);

  headless_runtime& runtime() { return *runtime_; }

  screen_grid screen() const;
  // Polls the screen until condition holds; false after timeout_ms.
  // The failure names what was awaited and shows the screen.
  ::testing::AssertionResult wait_for(std::string_view what,
                                      const std::function<bool(const screen_grid&)>& condition,
                                      int timeout_ms = screen_timeout_ms);
  // Polls until the row reads text followed by spaces only.
  ::testing::AssertionResult wait_for_row(int row, std::string_view text, int timeout_ms = screen_timeout_ms);

  // One key down and up, as the window thread reports it.
  void tap(int32_t code);
  // A key for a screen that waits for one: the screen is drawn a moment before its wait
  // starts (and before it drops the keys typed earlier), so the key comes once the wait sleeps.
  void answer(int32_t code = ' ');
  void type(std::string_view text);

  // Waits for the intro, leaves it with key, and waits for the first prompt.
  ::testing::AssertionResult leave_intro(int32_t key = 'x');
  // Waits until the command entry at location runs with an empty line: the location's scene,
  // the bare prompt under it and the clock in row 2.
  ::testing::AssertionResult wait_for_prompt(int location, int timeout_ms = screen_timeout_ms);
  // Types text at the prompt, waits until the line shows it, and presses Enter.
  ::testing::AssertionResult enter(std::string_view text);
  // enter, then wait_for_prompt at the location the command leads to.
  ::testing::AssertionResult go(std::string_view text, int location);
  // From location 1 to the car at 9 by the shortest way.
  ::testing::AssertionResult walk_to_car();

  // The row of the prompt at a location: just under its scene.
  static int prompt_row(int location);

 private:
  std::unique_ptr<headless_runtime> runtime_;
};

// True when columns 32 to 42 of row 2 hold a clock, " mmm:ss.fff".
bool shows_clock(const screen_grid& grid);
// The clock of row 2 in seconds; a negative value when no clock is shown.
double clock_seconds(const screen_grid& grid);
