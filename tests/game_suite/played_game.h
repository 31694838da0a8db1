// The game as a scenario plays it, over any driver: waits that poll the screen, the prompt at a
// location, typed commands, the walk to the car and the endings. Rows count from 1; in a
// terminal of fewer than 30 rows the page's blank rows are left out and the rows under them
// move up, so the prompt is found by its scene's text, not by its row.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game_suite/driver.h"

// Generous: the machine is shared, and every wait polls until its time-out.
constexpr int screen_timeout_ms = 15000;
// Under libfaketime the game's ten minutes take twenty seconds of real time.
constexpr int time_out_timeout_ms = 120000;
constexpr int64_t ten_minutes_ms = 10 * 60 * 1000;

// The scene lines of each location, location n at index n - 1, as the player reads them.
const std::vector<std::string>& scene_of(int location);
// The row of the prompt at a location on a whole page: just under its scene.
int prompt_row(int location);

// A row's text without its trailing spaces.
std::string trimmed(std::string text);
// True when the row reads text followed by spaces only.
bool row_reads(const screen_grid& grid, int row, std::string_view text);
// The first row that reads text followed by spaces only; 0 when none does.
int row_reading(const screen_grid& grid, std::string_view text);
// The first row of a run of rows that read texts in turn: row 1 on a whole page, the last such
// run on a shorter one (a short terminal, the lines of the plain mode); 0 when there is none.
int rows_reading(const screen_grid& grid, const std::vector<std::string>& texts);
// True when columns 32 to 42 of row 2 hold a clock, " mmm:ss.fff".
bool shows_clock(const screen_grid& grid);
// The clock of row 2 in seconds; a negative value when no clock is shown.
double clock_seconds(const screen_grid& grid);

// Rows a screen must read, each followed by spaces only.
struct expected_row {
  int row;
  std::string text;
};
using expected_screen = std::vector<expected_row>;
bool shows(const screen_grid& grid, const expected_screen& rows);

// Polls until the screen has stayed the same for a while: a screen that waits for a key has
// been drawn whole, and the wait that follows its drawing has begun.
void wait_until_settled(game_driver& driver);

class played_game {
 public:
  explicit played_game(std::unique_ptr<game_driver> driver);

  game_driver& driver() { return *driver_; }
  bool reads_lines() const { return driver_->reads_lines(); }
  // The screen now.
  screen_grid screen() { return driver_->screen(); }
  // The screen on which the last successful wait saw what it waited for. A window can show
  // a passing state between two readings (a resize, an expose), so a scenario asserts on the
  // reading its wait accepted.
  const screen_grid& seen() const { return seen_; }

  // Polls the screen until condition holds on a whole screen; the failure names what was
  // awaited and shows the screen.
  ::testing::AssertionResult wait_for(std::string_view what,
                                      const std::function<bool(const screen_grid&)>& condition,
                                      int timeout_ms = screen_timeout_ms);
  ::testing::AssertionResult wait_for_row(int row, std::string_view text, int timeout_ms = screen_timeout_ms);
  // The exit code once the game has ended within timeout_ms; nothing otherwise.
  std::optional<int> wait_for_exit(int timeout_ms);

  ::testing::AssertionResult wait_for_intro();
  // Waits for the intro, leaves it with the key that types typed (Space by default), and
  // waits for the first prompt.
  ::testing::AssertionResult leave_intro(char typed = ' ');
  // Waits until the command entry at location runs with an empty line: the location's scene,
  // the bare prompt under it and the clock in row 2.
  ::testing::AssertionResult wait_for_prompt(int location, int timeout_ms = screen_timeout_ms);
  // Types text at the prompt, waits until the line shows it (where one shows), and presses Enter.
  ::testing::AssertionResult enter(std::string_view text);
  // enter, then wait_for_prompt at the location the command leads to.
  ::testing::AssertionResult go(std::string_view text, int location);
  // From location 1 to the car at 9 by the shortest way: east, south, east, east, south, west,
  // south.
  ::testing::AssertionResult walk_to_car();

  // The ending's rows and the prompt on the bottom row, the first row's text and the prompt in
  // colour; the game waits for a key, and one key ends it with exit code 0, leaving the front
  // end's surroundings as they were. Read from lines: the rows in turn just above the prompt.
  void expect_ending(const expected_screen& rows, uint8_t colour, std::string_view name,
                     int timeout_ms = screen_timeout_ms);
  // After the end: exit code code within the time-out, and the surroundings as they were.
  void expect_exit(int code);

 private:
  std::unique_ptr<game_driver> driver_;
  screen_grid seen_{0, 0, {}};
};
