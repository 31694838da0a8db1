#include "tests/headless/game_session.h"

#include <chrono>
#include <regex>
#include <thread>

#include "game/game.h"
#include "input/keyboard.h"
#include "present/frames.h"
#include "tests/fakes/fake_platform.h"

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

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool row_reads(const screen_grid& grid, int row, std::string_view text) {
  if (row < 1 || row > grid.rows) return false;
  return trimmed(grid.row_text(row)) == trimmed(std::string(text));
}

bool shows_clock(const screen_grid& grid) {
  return clock_seconds(grid) >= 0;
}

double clock_seconds(const screen_grid& grid) {
  if (grid.rows < 2) return -1;
  static const std::regex clock(R"( ([ 0-9]{2}[0-9]):([ 0-9][0-9]\.[0-9]{3}))");
  const std::string text = grid.row_text(2).substr(31, 11);
  std::smatch match;
  if (!std::regex_match(text, match, clock)) return -1;
  return std::stod(match[1].str()) * 60 + std::stod(match[2].str());
}

game_session::game_session(void (*before_start)(), game_script script)
    : runtime_(std::make_unique<headless_runtime>(script ? script : run_game, before_start)) {}

screen_grid game_session::screen() const {
  return decode_screen();
}

::testing::AssertionResult game_session::wait_for(std::string_view what,
                                                  const std::function<bool(const screen_grid&)>& condition,
                                                  int timeout_ms) {
  // Real time: decoding a screen is slow under the sanitizers, so counting polls would stretch it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  screen_grid grid = screen();
  while (!condition(grid)) {
    if (std::chrono::steady_clock::now() >= end) {
      return ::testing::AssertionFailure() << "never saw " << what << "; the screen:\n" << grid.dump();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    grid = screen();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult game_session::wait_for_row(int row, std::string_view text, int timeout_ms) {
  return wait_for(
      "row " + std::to_string(row) + " reading \"" + std::string(text) + "\"",
      [&](const screen_grid& grid) { return row_reads(grid, row, text); }, timeout_ms);
}

void game_session::tap(int32_t code) {
  press_key(code);
  release_key(code);
}

void game_session::answer(int32_t code) {
  // A key that lands before the script's wait has emptied the queues is drained with them.
  // The wait naps in a sleep that a key cuts short once it has found the queues empty, so the
  // key goes in when the program thread sleeps there beside the timer-event thread (or after
  // a generous bound, on a machine too busy to tell). The first 100 ms let the program thread
  // leave the sleep that an earlier key ended, so an old sleep is not taken for the new wait.
  // The command entry sleeps between its passes too, with presentation manual; a wait for a
  // key comes only once the entry has switched presentation back to automatic.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  wait_until(
      [] {
        return hand_off.auto_present_state.load() != auto_present_manual && fake::sleeping_until_woken() >= 2;
      },
      screen_timeout_ms);
  tap(code);
}

void game_session::type(std::string_view text) {
  for (const char c : text) tap(static_cast<unsigned char>(c));
}

::testing::AssertionResult game_session::leave_intro(int32_t key) {
  if (auto seen = wait_for_row(7, "right?"); !seen) return seen;
  tap(key);
  return wait_for_prompt(1);
}

int game_session::prompt_row(int location) {
  return 20 + static_cast<int>(scene_of(location).size());
}

::testing::AssertionResult game_session::wait_for_prompt(int location, int timeout_ms) {
  const std::vector<std::string>& scene = scene_of(location);
  return wait_for(
      "the prompt at location " + std::to_string(location),
      [&](const screen_grid& grid) {
        for (size_t line = 0; line < scene.size(); ++line) {
          if (!row_reads(grid, 20 + static_cast<int>(line), scene[line])) return false;
        }
        return row_reads(grid, prompt_row(location), ">") && shows_clock(grid);
      },
      timeout_ms);
}

::testing::AssertionResult game_session::enter(std::string_view text) {
  type(text);
  std::string shown = "> ";
  for (const char c : text) shown += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  auto typed = wait_for("the typed line \"" + shown + "\"", [&](const screen_grid& grid) {
    for (int row = 20; row <= 29; ++row) {
      if (row_reads(grid, row, shown)) return true;
    }
    return false;
  });
  if (!typed) return typed;
  tap(13);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult game_session::go(std::string_view text, int location) {
  if (auto entered = enter(text); !entered) return entered;
  return wait_for_prompt(location);
}

::testing::AssertionResult game_session::walk_to_car() {
  struct step {
    const char* command;
    int location;
  };
  for (const step s : {step{"e", 2}, {"s", 3}, {"e", 4}, {"e", 5}, {"s", 6}, {"w", 8}, {"s", 9}}) {
    if (auto moved = go(s.command, s.location); !moved)
      return moved << " (walking to the car, " << s.command << ")";
  }
  return ::testing::AssertionSuccess();
}
