#include "tests/term/terminal_driver.h"

#include "tests/game_suite/game_suite.h"

void terminal_driver::key(game_key key) {
  switch (key) {
    case game_key::enter:
      pane_.keys({"Enter"});
      break;
    case game_key::backspace:
      pane_.keys({"BSpace"});
      break;
    case game_key::space:
      pane_.type(" ");
      break;
    case game_key::up:
      pane_.keys({"Up"});
      break;
  }
}

void terminal_driver::answer(game_key key) {
  // The pane shows nothing of the program's waits: the key goes once the screen has settled,
  // its drawing done.
  wait_until_settled(*this);
  this->key(key);
}

::testing::AssertionResult terminal_driver::left_as_found() {
  if (pane_.mode_before().empty()) return ::testing::AssertionFailure() << "no terminal mode recorded before";
  if (pane_.mode_after() != pane_.mode_before()) {
    return ::testing::AssertionFailure() << "the terminal's mode before:\n"
                                         << pane_.mode_before() << "after:\n"
                                         << pane_.mode_after();
  }
  return ::testing::AssertionSuccess();
}

const driver_kind terminal_kind = {
    "terminal",
    [](const game_start& options) -> std::unique_ptr<game_driver> {
      term_e2e::pane_options pane;
      if (options.fast_clock) {
        // The ten minutes pass thirty times faster under libfaketime, whose clocks the whole
        // process reads; the game itself is the release build.
        if (std::string(GLOAM_FAKETIME).empty()) return nullptr;
        pane.environment += std::string("LD_PRELOAD=") + GLOAM_FAKETIME + " FAKETIME='+0 x30' ";
      }
      if (options.comma_locale) {
        pane.environment += std::string("LOCPATH=") + GLOAM_BINARY_DIR + "/locale LANG=de_DE.UTF-8 ";
      }
      return std::make_unique<terminal_driver>(pane);
    },
};

// Every scenario but those that move the clock by exact amounts: the terminal's clock is the
// system's (or libfaketime's, which runs by itself).
INSTANTIATE_GAME_SUITE(Terminal, &terminal_kind);
INSTANTIATE_LOCALE_SUITE(Terminal, &terminal_kind);
