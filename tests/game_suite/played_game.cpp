/*
 * Plays the game through a driver by polling its screen until a condition holds, and builds typed
 * commands, walks and endings out of such waits. Grid helpers turn a reading into yes or no, a row
 * number or seconds; wait_for feeds them fresh grids and keeps the accepted one in seen_, which
 * expect_ending then inspects. Order matters: the intro has to be left before the first command,
 * each go ends at a bare prompt from which the next may type, and expect_ending comes last because
 * its key ends the game.
 */
#include "tests/game_suite/played_game.h"

#include <chrono>
#include <regex>
#include <stdexcept>
#include <thread>

#include "tests/game_suite/game_suite.h"
#include "tests/support/poll_until.h"

namespace {

// Changes only ASCII a to z, whatever the locale, so "use key" becomes "USE KEY" and digits,
// spaces and punctuation pass through.
std::string upper_cased(std::string_view text) {
  std::string upper;
  for (const char c : text) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return upper;
}

}  // namespace

// Built on the first call and kept for the whole run, so callers may hold the reference. The
// wording has to match the screen character for character, odd spellings included, because
// row_reads compares whole rows. A location outside 1 to 9 throws std::out_of_range; 0 wraps to a
// huge index and throws too.
const std::vector<std::string>& scene_of(int location) {
  static const std::vector<std::vector<std::string>> scenes = {
      {"A cold breeze brushes past you. On a moonless night and not a",
       "star in the sky. Just what lurks in this darkness?"},
      {"With every step, the echo of your shoes making contact with", "the street can be heard."},
      {"In the distance, you hear a muffed cry, followed by a scream."},
      {"The lamp posts begin to flicker. In the distance traffic lights",
       "can be seen shutting off and turning back on."},
      {"With your heart racing, you feel the eye's of someone or something", "watching you."},
      {"You have entered the parking lot. Though it's empty, you can't", "seem to find your car."},
      {"A dead end. Nothing but an empty field and darkness...great."},
      {"A gust of wind with the force of storm almost knocks you down. Just", "what was that?"},
      {"There you see your car. A sigh of relief is washed over your body.",
       "But then...falling from the heavens like a mighty angel of sorts.",
       "Stands before you, a demon...just what is it?"},
  };
  return scenes.at(static_cast<size_t>(location - 1));
}

// Scenes start on row 20, so the two lines of location 1 put the prompt on row 22 and the three of
// location 9 on row 23.
int prompt_row(int location) {
  return 20 + static_cast<int>(scene_of(location).size());
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A row outside the grid is false even for empty text, so a missing row never passes for a blank
// one. Leading spaces count; trailing ones are dropped on both sides.
bool row_reads(const screen_grid& grid, int row, std::string_view text) {
  if (row < 1 || row > grid.rows) return false;
  return trimmed(grid.row_text(row)) == trimmed(std::string(text));
}

int row_reading(const screen_grid& grid, std::string_view text) {
  for (int row = 1; row <= grid.rows; ++row) {
    if (row_reads(grid, row, text)) return row;
  }
  return 0;
}

bool shows_clock(const screen_grid& grid) {
  return clock_seconds(grid) >= 0;
}

// Offset 31 is column 32. "  10: 0.000" splits into " 10" and " 0.000", which gives 10 * 60 + 0 =
// 600 seconds. The pattern admits no minus sign, so -1 cannot be mistaken for a time.
double clock_seconds(const screen_grid& grid) {
  if (grid.rows < 2) return -1;
  static const std::regex clock(R"( ([ 0-9]{2}[0-9]):([ 0-9][0-9]\.[0-9]{3}))");
  const std::string text = grid.row_text(2).substr(31, 11);
  std::smatch match;
  if (!std::regex_match(text, match, clock)) return -1;
  return std::stod(match[1].str()) * 60 + std::stod(match[2].str());
}

bool shows(const screen_grid& grid, const expected_screen& rows) {
  for (const expected_row& r : rows) {
    if (!row_reads(grid, r.row, r.text)) return false;
  }
  return true;
}

void wait_until_settled(game_driver& driver) {
  // Three readings 100 ms apart that agree; a screen that keeps changing is given up on after
  // the time-out and the key goes all the same.
  std::string before;
  int same = 0;
  poll_until(
      [&] {
        const std::string now = driver.screen().dump();
        // Counts agreements between neighbouring readings, not the readings themselves: A, A, B,
        // B, B gives 0, 1, 0, 1, 2 and settles on the last B.
        same = now == before ? same + 1 : 0;
        before = now;
        if (same >= 2) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return false;
      },
      screen_timeout_ms);
}

played_game game_scenario::start() {
  // Default options ask for nothing a machine may lack, so a null driver here is an error and not
  // a reason to skip.
  std::unique_ptr<game_driver> driver = GetParam()->start({});
  if (!driver)
    throw std::runtime_error(std::string("the ") + GetParam()->name + " front end did not start the game");
  return played_game(std::move(driver));
}

played_game::played_game(std::unique_ptr<game_driver> driver) : driver_(std::move(driver)) {}

::testing::AssertionResult played_game::wait_for(std::string_view what,
                                                 const std::function<bool(const screen_grid&)>& condition,
                                                 int timeout_ms) {
  // Declared outside the lambda so that the failure message can show the last reading.
  screen_grid grid;
  if (poll_until(
          [&] {
            grid = driver_->screen();
            // A grid without rows means no picture yet, so conditions are not run on it.
            return grid.rows > 0 && condition(grid);
          },
          timeout_ms)) {
    // Set on success only; after a failed wait seen() still returns the screen accepted before it.
    seen_ = grid;
    return ::testing::AssertionSuccess();
  }
  auto failure = ::testing::AssertionFailure() << "never saw " << what << "; the screen:\n" << grid.dump();
  // An empty screen may be a game that never got going.
  if (const std::optional<int> code = driver_->exit_code())
    failure << "the game has ended, exit code " << *code;
  return failure;
}

::testing::AssertionResult played_game::wait_for_row(int row, std::string_view text, int timeout_ms) {
  return wait_for(
      "row " + std::to_string(row) + " reading \"" + std::string(text) + "\"",
      [&](const screen_grid& grid) { return row_reads(grid, row, text); }, timeout_ms);
}

std::optional<int> played_game::wait_for_exit(int timeout_ms) {
  std::optional<int> code;
  poll_until([&] { return (code = driver_->exit_code()).has_value(); }, timeout_ms);
  return code;
}

::testing::AssertionResult played_game::wait_for_intro() {
  // Looks for the intro's last line on whichever row it stands, so a shorter terminal passes too.
  return wait_for("the intro", [](const screen_grid& grid) { return row_reading(grid, "right?") != 0; });
}

::testing::AssertionResult played_game::leave_intro(char typed) {
  if (auto seen = wait_for_intro(); !seen) return seen;
  if (typed == ' ') {
    driver_->key(game_key::space);
  } else {
    driver_->type(std::string(1, typed));
  }
  // Also proves that the key was not taken as input: a leaked q would leave "> Q" where a bare ">"
  // is required.
  return wait_for_prompt(1);
}

::testing::AssertionResult played_game::wait_for_prompt(int location, int timeout_ms) {
  const std::vector<std::string>& scene = scene_of(location);
  return wait_for(
      "the prompt at location " + std::to_string(location),
      [&](const screen_grid& grid) {
        // On a whole page the scene starts on row 20; a shorter terminal moves it up.
        const int first = grid.rows >= 30 ? 20 : row_reading(grid, scene[0]);
        if (first == 0) return false;
        for (size_t line = 0; line < scene.size(); ++line) {
          if (!row_reads(grid, first + static_cast<int>(line), scene[line])) return false;
        }
        // A move that leads nowhere shows the same scene again, so the bare prompt is what tells
        // the new entry from the old one, whose row still reads "> N" until it is redrawn.
        return row_reads(grid, first + static_cast<int>(scene.size()), ">") && shows_clock(grid);
      },
      timeout_ms);
}

::testing::AssertionResult played_game::enter(std::string_view text) {
  driver_->type(text);
  const std::string shown = "> " + upper_cased(text);
  // Waiting for the echo before Enter makes a lost key fail here, with the screen shown, and not
  // later as a wrong reply. What the command does is left for the caller to await.
  auto typed = wait_for("the typed line \"" + shown + "\"",
                        [&](const screen_grid& grid) { return row_reading(grid, shown) != 0; });
  if (!typed) return typed;
  driver_->key(game_key::enter);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult played_game::go(std::string_view text, int location) {
  if (auto entered = enter(text); !entered) return entered;
  return wait_for_prompt(location);
}

::testing::AssertionResult played_game::walk_to_car() {
  struct step {
    const char* command;
    int location;
  };
  // Has to start at location 1. The way skips 7, the dead end south of 6.
  for (const step s : {step{"e", 2}, {"s", 3}, {"e", 4}, {"e", 5}, {"s", 6}, {"w", 8}, {"s", 9}}) {
    if (auto moved = go(s.command, s.location); !moved)
      return moved << " (walking to the car, " << s.command << ")";
  }
  return ::testing::AssertionSuccess();
}

void played_game::expect_ending(const expected_screen& rows, uint8_t colour, std::string_view name,
                                int timeout_ms) {
  // Taken from the reading the wait accepts, since the bottom row is 30 on a whole page but less
  // on a shorter terminal.
  int bottom = 0;
  ASSERT_TRUE(wait_for(
      name,
      [&](const screen_grid& grid) {
        bottom = grid.rows;
        return shows(grid, rows) && row_reads(grid, bottom, "Press any key to continue");
      },
      timeout_ms))
      << name;
  const screen_grid grid = seen_;
  const expected_row& first = rows.front();
  // Finds the first visible character, as the colour is checked there: 30 leading spaces give
  // column 31.
  const int column = static_cast<int>(first.text.find_first_not_of(' ')) + 1;
  EXPECT_EQ(grid.at(first.row, column).fg, colour) << name << "\n" << grid.dump();
  EXPECT_EQ(grid.at(bottom, 1).fg, colour) << name;
  EXPECT_EQ(grid.at(bottom, 1).bg, 0) << name;
  // Here a time-out is the wanted result: the game has to be still running after 300 ms without a
  // key.
  EXPECT_FALSE(wait_for_exit(300).has_value()) << name << ": ended without a key";
  driver_->answer(game_key::space);
  expect_exit(0);
}

void played_game::expect_exit(int code) {
  const std::optional<int> exit = wait_for_exit(screen_timeout_ms);
  ASSERT_TRUE(exit.has_value()) << "the game never ended; the screen:\n" << driver_->screen().dump();
  EXPECT_EQ(*exit, code);
  // Checked only after the exit, because the front end gives back what it took over when the game
  // ends.
  EXPECT_TRUE(driver_->left_as_found());
}
