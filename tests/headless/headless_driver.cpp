#include "tests/headless/headless_driver.h"

#include "game/game.h"
#include "input/keyboard.h"
#include "present/frames.h"
#include "runtime/front_end.h"
#include "tests/game_suite/game_suite.h"
#include "tests/support/fake_platform.h"
#include "tests/support/poll_until.h"

namespace {

int32_t code_of(game_key key) {
  switch (key) {
    case game_key::enter:
      return 13;
    case game_key::backspace:
      return 8;
    case game_key::space:
      return ' ';
    case game_key::up:
      return 18432;
  }
  return 0;
}

}  // namespace

headless_driver::headless_driver(void (*before_start)(), game_script script)
    : runtime_(std::make_unique<headless_runtime>(script ? script : run_game, before_start)) {}

screen_grid headless_driver::screen() {
  return decode_screen();
}

void headless_driver::tap(int32_t code) {
  press_key(code);
  release_key(code);
}

void headless_driver::key(game_key key) {
  tap(code_of(key));
}

void headless_driver::type(std::string_view text) {
  for (const char c : text) tap(static_cast<unsigned char>(c));
}

void headless_driver::answer(game_key key) {
  // A key that lands before the script's wait has emptied the queues is drained with them, so
  // the key goes in once the game waits for a key pressed after the last one, with its screen
  // built (the runtime's own account of its waits; a minute's bound only for a machine too busy
  // to tell). The command entry waits between its passes too, with presentation manual; a
  // wait for a key comes only once the entry has switched presentation back to automatic.
  poll_until(
      [] {
        return hand_off.auto_present_state.load() != auto_present_manual &&
               front_end::program_waits_for_key();
      },
      4 * screen_timeout_ms);
  tap(code_of(key));
}

std::optional<int> headless_driver::exit_code() {
  if (!runtime_->wait_for_exit(0)) return std::nullopt;
  return runtime_->exit_code();
}

void headless_driver::advance_clock(int64_t ms) {
  fake::advance_ms(ms);
}

const driver_kind headless_kind = {
    "headless",
    [](const game_start&) -> std::unique_ptr<game_driver> { return std::make_unique<headless_driver>(); },
};

// Every scenario, and those that move the clock by exact amounts, which only the fake clock
// can. Not the locale suite: the runtime runs in the test's own process and locale.
INSTANTIATE_GAME_SUITE(Headless, &headless_kind);
INSTANTIATE_FAKE_CLOCK_SUITE(Headless, &headless_kind);
