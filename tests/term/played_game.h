// The game in a tmux pane, played the way the player plays it, for the terminal's end-to-end
// tests: waits that poll the pane's grid, the walk to the car, the endings.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/shortest_way.h"
#include "tests/term/tmux_pane.h"

namespace term_e2e {

constexpr int screen_timeout_ms = 15000;

inline std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

inline bool row_reads(const screen_grid& grid, int row, const std::string& text) {
  return row >= 1 && row <= grid.rows && trimmed(grid.row_text(row)) == text;
}

// The first row that reads text, 0 when none does.
inline int row_reading(const screen_grid& grid, const std::string& text) {
  for (int row = 1; row <= grid.rows; ++row) {
    if (row_reads(grid, row, text)) return row;
  }
  return 0;
}

// The countdown clock on row 2, columns 32 to 42 (a terminal's blank rows left out come below it).
inline bool shows_clock(const screen_grid& grid) {
  const std::string clock = grid.row_text(2).substr(31, 11);
  return clock[4] == ':' && clock[7] == '.';
}

// The game in a pane. In a pane of fewer than 30 rows the page's rows move up as blank rows are
// left out: the waits then find texts by their order, not their row.
class played_game {
 public:
  explicit played_game(const pane_options& options = {}) : pane_(options), rows_(options.rows) {}

  tmux_pane& pane() { return pane_; }

  ::testing::AssertionResult wait_for(const std::string& what,
                                      const std::function<bool(const screen_grid&)>& condition,
                                      int timeout_ms = screen_timeout_ms) {
    screen_grid grid;
    if (poll_until(
            [&] {
              grid = pane_.screen();
              return condition(grid);
            },
            timeout_ms)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "never saw " << what << "; the pane:\n" << grid.dump();
  }

  // The scene's first line (on row 20 of a whole page), the lines under it and the prompt on
  // prompt_row, and the clock.
  ::testing::AssertionResult wait_for_prompt(const std::string& scene_start, int prompt_row) {
    return wait_for("the prompt under \"" + scene_start + "\"", [&](const screen_grid& grid) {
      const int scene_row = row_reading(grid, scene_start);
      return scene_row != 0 && (rows_ < 30 || scene_row == 20) &&
             row_reads(grid, scene_row + prompt_row - 20, ">") && shows_clock(grid);
    });
  }

  ::testing::AssertionResult wait_for_intro() {
    return wait_for("the intro", [](const screen_grid& g) { return row_reading(g, "right?") != 0; });
  }

  ::testing::AssertionResult leave_intro() {
    if (auto seen = wait_for_intro(); !seen) return seen;
    pane_.type(" ");
    return wait_for_prompt("A cold breeze brushes past you. On a moonless night and not a", 22);
  }

  // Types a command, waits until the line shows it, and presses Enter.
  ::testing::AssertionResult enter(const std::string& text, const std::string& shown) {
    pane_.type(text);
    if (auto typed = wait_for("the line \"" + shown + "\"",
                              [&](const screen_grid& grid) { return row_reading(grid, shown) != 0; });
        !typed) {
      return typed;
    }
    pane_.keys({"Enter"});
    return ::testing::AssertionSuccess();
  }

  // From location 1 to the car by the shortest way: east, south, east, east, south, west, south.
  ::testing::AssertionResult walk_to_car() {
    for (const shortest_way_step& s : shortest_way) {
      std::string shown = std::string("> ") + static_cast<char>(s.key[0] - 'a' + 'A');
      if (auto entered = enter(s.key, shown); !entered) return entered;
      if (auto moved = wait_for_prompt(s.scene_start, s.prompt_row); !moved) return moved;
    }
    return ::testing::AssertionSuccess();
  }

  // The game has ended with code and the terminal's mode is as it was before it started.
  void expect_exit_and_mode_restored(int code) {
    ASSERT_TRUE(poll_until([&] { return pane_.exit_code().has_value(); }, screen_timeout_ms))
        << "the game never ended; the pane:\n"
        << pane_.screen().dump();
    EXPECT_EQ(*pane_.exit_code(), code);
    EXPECT_FALSE(pane_.mode_before().empty());
    EXPECT_EQ(pane_.mode_after(), pane_.mode_before());
  }

  // The ending's first row and the prompt on the last line, both in colour; then one key ends it.
  void expect_ending(const std::string& first_row, uint8_t colour, int timeout_ms = screen_timeout_ms) {
    ASSERT_TRUE(wait_for(
        "the ending",
        [&](const screen_grid& grid) {
          return row_reads(grid, 1, first_row) && row_reads(grid, rows_, "Press any key to continue");
        },
        timeout_ms));
    const screen_grid grid = pane_.screen();
    EXPECT_EQ(grid.at(1, 1).fg, colour);
    EXPECT_EQ(grid.at(rows_, 1).fg, colour);
    EXPECT_FALSE(pane_.exit_code().has_value());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pane_.type(" ");
    expect_exit_and_mode_restored(0);
  }

 private:
  tmux_pane pane_;
  int rows_;
};

}  // namespace term_e2e
