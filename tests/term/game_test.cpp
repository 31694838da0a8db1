// The game in a terminal end to end: the real gloamfiend-term in tmux, played with send-keys
// and read back from the pane through the same grid the window tests read.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>

#include "tests/support/shortest_way.h"
#include "tests/term/tmux_pane.h"

namespace {

using term_e2e::poll_until;
using term_e2e::tmux_pane;

constexpr int screen_timeout_ms = 15000;

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool row_reads(const screen_grid& grid, int row, const std::string& text) {
  return trimmed(grid.row_text(row)) == text;
}

bool shows_clock(const screen_grid& grid) {
  const std::string clock = grid.row_text(2).substr(31, 11);
  return clock[4] == ':' && clock[7] == '.';
}

// The game in a pane.
class played_game {
 public:
  explicit played_game(const term_e2e::pane_options& options = {}) : pane_(options) {}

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

  ::testing::AssertionResult wait_for_prompt(const std::string& scene_start, int prompt_row) {
    return wait_for("the prompt under \"" + scene_start + "\"", [&](const screen_grid& grid) {
      return row_reads(grid, 20, scene_start) && row_reads(grid, prompt_row, ">") && shows_clock(grid);
    });
  }

  ::testing::AssertionResult wait_for_intro() {
    return wait_for("the intro", [](const screen_grid& g) { return row_reads(g, 7, "right?"); });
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
                              [&](const screen_grid& grid) {
                                for (int row = 20; row <= 29; ++row) {
                                  if (row_reads(grid, row, shown)) return true;
                                }
                                return false;
                              });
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

  // The ending's first row and the prompt on row 30, both in colour; then one key ends it.
  void expect_ending(const std::string& first_row, uint8_t colour, int timeout_ms = screen_timeout_ms) {
    ASSERT_TRUE(wait_for(
        "the ending",
        [&](const screen_grid& grid) {
          return row_reads(grid, 1, first_row) && row_reads(grid, 30, "Press any key to continue");
        },
        timeout_ms));
    const screen_grid grid = pane_.screen();
    EXPECT_EQ(grid.at(1, 1).fg, colour);
    EXPECT_EQ(grid.at(30, 1).fg, colour);
    EXPECT_FALSE(pane_.exit_code().has_value());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pane_.type(" ");
    expect_exit_and_mode_restored(0);
  }

 private:
  tmux_pane pane_;
};

TEST(TermGame, FromTheIntroToTheEscapeByTheShortestWay) {
  played_game game;
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.walk_to_car());
  ASSERT_TRUE(game.enter("use key", "> USE KEY"));
  game.expect_ending("You jump in your car and speed away. The mighty creature sores", 2);
}

TEST(TermGame, RunningFromTheDemonIsDeath) {
  played_game game;
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.walk_to_car());
  ASSERT_TRUE(game.enter("run", "> RUN"));
  game.expect_ending("Like that would work! It rips open your flesh and feasts upon", 2);
}

TEST(TermGame, QuitShowsThePromptUnderTheLastTurn) {
  played_game game;
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.enter("q", "> Q"));
  ASSERT_TRUE(game.wait_for("the quit prompt", [](const screen_grid& grid) {
    return row_reads(grid, 30, "Press any key to continue") && row_reads(grid, 22, "> Q") &&
           shows_clock(grid);
  }));
  EXPECT_EQ(game.pane().screen().at(30, 1).fg, 7);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  game.pane().type(" ");
  game.expect_exit_and_mode_restored(0);
}

// The ten minutes pass thirty times faster under libfaketime, whose clocks the whole process
// reads; the game itself is the release build.
TEST(TermGame, TheSunComesUpWhenTheTimeRunsOut) {
  if (std::string(GLOAM_FAKETIME).empty()) GTEST_SKIP() << "libfaketime is not installed";
  played_game game({80, 30, std::string("LD_PRELOAD=") + GLOAM_FAKETIME + " FAKETIME='+0 x30'"});
  ASSERT_TRUE(game.leave_intro());
  game.expect_ending("Before you know it, the sun arises and erases the cold", 7, 120000);
}

TEST(TermGame, EveryWayOfEndingAtOnceLeavesTheTerminalAsItWas) {
  struct Case {
    const char* name;
    std::function<void(played_game&)> end;
  };
  const Case cases[] = {
      {"Ctrl+C", [](played_game& game) { game.pane().keys({"C-c"}); }},
      {"SIGTERM", [](played_game& game) { kill(game.pane().game_pid(), SIGTERM); }},
      {"SIGHUP", [](played_game& game) { kill(game.pane().game_pid(), SIGHUP); }},
      {"SIGINT", [](played_game& game) { kill(game.pane().game_pid(), SIGINT); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    played_game game;
    ASSERT_TRUE(game.leave_intro());
    ASSERT_NE(game.pane().game_pid(), 0);
    c.end(game);
    game.expect_exit_and_mode_restored(0);
  }
}

TEST(TermGame, CtrlSIsPauseUntilTheNextKeyWhichGoesNoFurther) {
  played_game game;
  ASSERT_TRUE(game.leave_intro());
  game.pane().keys({"C-s"});
  // The clock stops with the program: a running clock changes every few passes, so a clock
  // that holds still for half a second is paused.
  std::string frozen;
  ASSERT_TRUE(poll_until(
      [&] {
        frozen = game.pane().screen().row_text(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return game.pane().screen().row_text(2) == frozen;
      },
      screen_timeout_ms));
  game.pane().type("x");
  ASSERT_TRUE(game.wait_for("the clock running again",
                            [&](const screen_grid& grid) { return grid.row_text(2) != frozen; }));
  ASSERT_TRUE(game.enter("e", "> E"));
  ASSERT_TRUE(game.wait_for_prompt("With every step, the echo of your shoes making contact with", 22));
}

TEST(TermGame, ATerminalTooSmallSaysSoAndGrowingRedrawsEverything) {
  played_game game;
  ASSERT_TRUE(game.wait_for_intro());
  game.pane().resize(60, 20);
  ASSERT_TRUE(game.wait_for("the message", [](const screen_grid& grid) {
    return row_reads(grid, 1, "The Gloamfiend needs 80x30; this terminal is 60x20.") &&
           row_reads(grid, 7, "");
  }));
  game.pane().resize(80, 30);
  ASSERT_TRUE(game.wait_for_intro());
  ASSERT_TRUE(game.leave_intro());
}

}  // namespace
