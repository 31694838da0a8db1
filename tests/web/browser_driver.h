// The game in a browser: the page served from the build folder and played in Debian's Chromium,
// headless, through puppeteer-core; keys by page.keyboard, the canvas read back through the
// screen decoder, the exit code from the end the page shows. The test program runs under node
// with its main() on a worker; puppeteer runs on node's main thread (browser_driver.js), which
// each call asks and waits for.
#pragma once

#include <string>

#include "tests/game_suite/driver.h"

class browser_driver : public game_driver {
 public:
  // Opens the game's page in a new tab; with fast_clock on the page's fake clock, which every
  // worker of the program reads and advance_clock moves on.
  explicit browser_driver(bool fast_clock);
  ~browser_driver() override;

  screen_grid screen() override;
  void key(game_key key) override;
  void type(std::string_view text) override;
  void answer(game_key key) override;
  std::optional<int> exit_code() override;
  void advance_clock(int64_t ms) override;

 private:
  std::string page_;  // the tab's number on node's side
};

extern const driver_kind browser_kind;
