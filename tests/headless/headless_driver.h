// The game played headless: the real runtime threads run the script with the fake platform,
// and the driver plays the window thread: it presses keys with press_key and release_key and
// reads page 0 through the screen decoder. Its clock is the fake platform's, which stands
// until the test moves it.
#pragma once

#include <cstdint>
#include <memory>

#include "tests/game_suite/driver.h"
#include "tests/support/headless_runtime.h"

class headless_driver : public game_driver {
 public:
  // Starts the game, or script when one is given. before_start runs after the fake platform
  // is reset and before the runtime starts (clock settings).
  explicit headless_driver(void (*before_start)() = nullptr, game_script script = nullptr);

  headless_runtime& runtime() { return *runtime_; }
  // One key down and up by its key code, as the window thread reports it.
  void tap(int32_t code);

  screen_grid screen() override;
  void key(game_key key) override;
  void type(std::string_view text) override;
  void answer(game_key key) override;
  std::optional<int> exit_code() override;
  void advance_clock(int64_t ms) override;

 private:
  std::unique_ptr<headless_runtime> runtime_;
};

extern const driver_kind headless_kind;
