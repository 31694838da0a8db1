// The window's own part of the game end to end (the game's scenarios run in the game suite,
// on the window driver): key chords and keyboard layouts at the prompt, the close request.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>

#include "tests/game_suite/played_game.h"
#include "tests/window/harness.h"
#include "tests/window/window_driver.h"

namespace {

// Alt+Shift (a layout switch on many desktops) in both orders: Alt is Meta while Shift is down,
// and a lost release would leave Alt held, so that Enter switched full screen instead.
TEST(Game, ACommandSubmitsAfterAltShiftChords) {
  window_game game;
  ASSERT_NE(game.window(), None);
  ASSERT_TRUE(game.leave_intro());
  for (const bool alt_up_first : {true, false}) {
    e2e::key_down(XK_Alt_L);
    e2e::key_down(XK_Shift_L);
    e2e::key_up(alt_up_first ? XK_Alt_L : XK_Shift_L);
    e2e::key_up(alt_up_first ? XK_Shift_L : XK_Alt_L);
  }
  ASSERT_TRUE(game.enter("help"));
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
    window_game game;
    ASSERT_NE(game.window(), None) << l.layout;
    ASSERT_TRUE(game.wait_for_intro()) << l.layout;
    e2e::key_code_down(a);
    e2e::key_code_up(a);
    ASSERT_TRUE(game.wait_for_prompt(1)) << l.layout;
    e2e::key_code_down(q);
    e2e::key_code_up(q);
    e2e::type_text(" ");
    EXPECT_TRUE(game.wait_for(
        std::string("the line \"") + l.typed + "\" and a space",
        [&](const screen_grid& grid) { return grid.row_text(22).rfind(std::string(l.typed) + " ", 0) == 0; }))
        << l.layout;
    e2e::send_close_request(game.window());
    EXPECT_EQ(game.wait_for_exit(screen_timeout_ms), std::optional<int>(0)) << l.layout;
  }
}

TEST(Game, ClosingTheWindowDuringTheCommandEntryEndsIt) {
  window_game game;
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
