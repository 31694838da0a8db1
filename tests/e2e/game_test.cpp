// The game end to end: the real program in a real window under Xvfb, played with real key
// events and read back from captures of the window.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/screen_decoder.h"
#include "tests/support/shortest_way.h"

namespace {

constexpr int screen_timeout_ms = 15000;

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool row_reads(const screen_grid& grid, int row, const std::string& text) {
  return row >= 1 && row <= grid.rows && trimmed(grid.row_text(row)) == text;
}

bool shows_clock(const screen_grid& grid) {
  if (grid.rows < 2) return false;
  const std::string clock = grid.row_text(2).substr(31, 11);
  return clock[4] == ':' && clock[7] == '.';
}

// The game in its window.
class played_game {
 public:
  explicit played_game(const std::vector<std::string>& extra_environment = {})
      : program_(e2e::binary_path("gloamfiend"), {}, extra_environment),
        window_(program_.wait_for_window()) {}

  e2e::program& program() { return program_; }
  Window window() const { return window_; }

  screen_grid screen() {
    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = e2e::capture(window_, width, height);
    if (width != 640 || height != 480) return {0, 0, {}};
    return decode_rgb(rgb.data(), width, height, e2e::vga_colors);
  }

  ::testing::AssertionResult wait_for(const std::string& what,
                                      const std::function<bool(const screen_grid&)>& condition,
                                      int timeout_ms = screen_timeout_ms) {
    screen_grid grid;
    if (e2e::poll_until(
            [&] {
              grid = screen();
              return grid.cells.size() == 80 * 30 && condition(grid);
            },
            timeout_ms)) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "never saw " << what << "; the window:\n" << grid.dump();
  }

  // The command entry runs at the location whose scene begins with scene_start, line empty.
  ::testing::AssertionResult wait_for_prompt(const std::string& scene_start, int prompt_row) {
    return wait_for("the prompt under \"" + scene_start + "\"", [&](const screen_grid& grid) {
      return row_reads(grid, 20, scene_start) && row_reads(grid, prompt_row, ">") && shows_clock(grid);
    });
  }

  // Leaves the intro with a key, given by its key number (Space by default).
  ::testing::AssertionResult leave_intro(KeyCode key = 0) {
    if (auto seen = wait_for("the intro", [](const screen_grid& g) { return row_reads(g, 7, "right?"); });
        !seen) {
      return seen;
    }
    if (key == 0) key = e2e::us_key(XK_space);
    e2e::key_code_down(key);
    e2e::key_code_up(key);
    return wait_for_prompt("A cold breeze brushes past you. On a moonless night and not a", 22);
  }

  // Types a command, waits until the line shows it, and presses Enter.
  ::testing::AssertionResult enter(const std::string& text, const std::string& shown) {
    e2e::type_text(text);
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
    e2e::tap(XK_Return);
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

  // The ending's first row and the prompt on row 30, both in colour; then one key ends the
  // program with exit code 0.
  void expect_ending(const std::string& first_row, uint8_t colour, int timeout_ms = screen_timeout_ms) {
    ASSERT_TRUE(wait_for(
        "the ending",
        [&](const screen_grid& grid) {
          return row_reads(grid, 1, first_row) && row_reads(grid, 30, "Press any key to continue");
        },
        timeout_ms));
    const screen_grid grid = screen();
    EXPECT_EQ(grid.at(1, 1).fg, colour);
    EXPECT_EQ(grid.at(30, 1).fg, colour);
    EXPECT_TRUE(program_.running());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    e2e::tap(XK_space);
    const auto code = program_.wait_exit(screen_timeout_ms);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
  }

 private:
  e2e::program program_;
  Window window_;
};

TEST(Game, FromTheIntroToTheEscapeByTheShortestWay) {
  played_game game;
  ASSERT_NE(game.window(), None);
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.walk_to_car());
  ASSERT_TRUE(game.enter("use key", "> USE KEY"));
  game.expect_ending("You jump in your car and speed away. The mighty creature sores", 2);
}

// A locale that writes decimals with a comma changes nothing: the clock keeps its point and
// the command entry, which writes it each pass, goes on.
TEST(Game, ACommaDecimalLocaleChangesNothing) {
  played_game game(
      {std::string("LOCPATH=") + GLOAM_COMMA_LOCALE_DIR, "LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8"});
  ASSERT_NE(game.window(), None);
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.walk_to_car());
  ASSERT_TRUE(game.enter("use key", "> USE KEY"));
  game.expect_ending("You jump in your car and speed away. The mighty creature sores", 2);
}

TEST(Game, RunningFromTheDemonIsDeath) {
  played_game game;
  ASSERT_NE(game.window(), None);
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.walk_to_car());
  ASSERT_TRUE(game.enter("run", "> RUN"));
  game.expect_ending("Like that would work! It rips open your flesh and feasts upon", 2);
}

// The ten minutes pass thirty times faster under libfaketime, whose clocks the whole process
// reads.
TEST(Game, TheSunComesUpWhenTheTimeRunsOut) {
  if (std::string(GLOAM_FAKETIME).empty()) GTEST_SKIP() << "libfaketime is not installed";
  played_game game({std::string("LD_PRELOAD=") + GLOAM_FAKETIME, "FAKETIME=+0 x30"});
  ASSERT_NE(game.window(), None);
  ASSERT_TRUE(game.leave_intro());
  game.expect_ending("Before you know it, the sun arises and erases the cold", 7, 120000);
}

TEST(Game, QuitShowsThePromptUnderTheLastTurn) {
  played_game game;
  ASSERT_NE(game.window(), None);
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.enter("q", "> Q"));
  ASSERT_TRUE(game.wait_for("the quit prompt", [](const screen_grid& grid) {
    return row_reads(grid, 30, "Press any key to continue") && row_reads(grid, 22, "> Q") &&
           shows_clock(grid);
  }));
  EXPECT_EQ(game.screen().at(30, 1).fg, 7);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  e2e::tap(XK_space);
  const auto code = game.program().wait_exit(screen_timeout_ms);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
}

// Alt+Shift (a layout switch on many desktops) in both orders: Alt is Meta while Shift is down,
// and a lost release would leave Alt held, so that Enter switched full screen instead.
TEST(Game, ACommandSubmitsAfterAltShiftChords) {
  played_game game;
  ASSERT_NE(game.window(), None);
  ASSERT_TRUE(game.leave_intro());
  for (const bool alt_up_first : {true, false}) {
    e2e::key_down(XK_Alt_L);
    e2e::key_down(XK_Shift_L);
    e2e::key_up(alt_up_first ? XK_Alt_L : XK_Shift_L);
    e2e::key_up(alt_up_first ? XK_Shift_L : XK_Alt_L);
  }
  ASSERT_TRUE(game.enter("help", "> HELP"));
  ASSERT_TRUE(game.wait_for("the help screen", [](const screen_grid& grid) {
    return row_reads(grid, 1, "HERE ARE SOME BASIC COMMANDS THAT CAN BE USED IN THE GAME...");
  }));
}

// A letter key leaves the intro on every layout, also where it gives a letter the screen's code
// page has not (Cyrillic); on the Latin layouts its letter is typed at the prompt.
TEST(Game, ALetterKeyLeavesTheIntroOnEachLayout) {
  struct restore_us {
    ~restore_us() { e2e::set_layout("us"); }
  } restore;
  const KeyCode a = e2e::us_key(XK_a), q = e2e::us_key(XK_q);
  const struct {
    const char* layout;
    const char* typed;  // what the q key types at the prompt; nothing for a non-Latin layout
  } layouts[] = {{"us", "> Q"}, {"de", "> Q"}, {"fr", "> A"}, {"ru", ">"}};
  for (const auto& l : layouts) {
    ASSERT_TRUE(e2e::set_layout(l.layout)) << l.layout;
    played_game game;
    ASSERT_NE(game.window(), None) << l.layout;
    ASSERT_TRUE(game.leave_intro(a)) << l.layout;
    e2e::key_code_down(q);
    e2e::key_code_up(q);
    e2e::type_text(" ");
    EXPECT_TRUE(game.wait_for(
        std::string("the line \"") + l.typed + "\" and a space",
        [&](const screen_grid& grid) { return grid.row_text(22).rfind(std::string(l.typed) + " ", 0) == 0; }))
        << l.layout;
    e2e::send_close_request(game.window());
    EXPECT_EQ(game.program().wait_exit(screen_timeout_ms), std::optional<int>(0)) << l.layout;
  }
}

TEST(Game, ClosingTheWindowDuringTheCommandEntryEndsIt) {
  played_game game;
  ASSERT_NE(game.window(), None);
  ASSERT_TRUE(game.leave_intro());
  const auto sent = std::chrono::steady_clock::now();
  e2e::send_close_request(game.window());
  const auto code = game.program().wait_exit(e2e::close_hang_ms() + 3000);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
  EXPECT_LT(ms, e2e::close_hang_ms());  // a hang, not the latency: that is measured and reported
  std::cout << "close request during the command entry to exit: " << ms << " ms\n";
}

}  // namespace
