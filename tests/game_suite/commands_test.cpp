// The command forms, the line editor, and the screens and replies that return to the game.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/game_suite/game_suite.h"

namespace {

const std::vector<std::string> help_screen = {
    "HERE ARE SOME BASIC COMMANDS THAT CAN BE USED IN THE GAME...",
    "",
    "NORTH, EAST ,SOUTH, AND WEST - MOVE TO AN AVAILABLE LOCATION",
    "EXAMINE (OBJECT)             - EXAMINE AN OBJECT",
    "USE (OBJECT)                 - USE AN OBJECT",
    "TAKE (OBJECT)                - TAKE OR MOVE AN OBJECT",
    "INVENTORY                    - VIEW YOUR INVENTORY",
    "DRINK                        - DRINK BEER",
    "UNLOCK                       - UNLOCK DOOR",
    "HELP                         - VIEW THIS SCREEN",
    "END                          - END GAME",
    "",
    "PRESS ANY KEY...",
    "",
};

const std::vector<std::string> inventory_screen = {
    "INVENTORY...", "", "The key to your car. A 1999 rust red sedan.", "", "PRESS ANY KEY...", "",
};

const std::vector<std::string> key_reply = {"An old metal key with the logo of the car brand.", ""};
const std::vector<std::string> not_at_car_reply = {"You aren't at your car.", ""};
const std::vector<std::string> demon_reply = {
    "The winged beast stands about eight feet tall. It's eye's are",
    "a bright red and it's mouth is toothless...strange.",
    "",
};

bool shows_rows(const screen_grid& grid, const std::vector<std::string>& rows) {
  return rows_reading(grid, rows) != 0;
}

::testing::AssertionResult wait_for_screen(played_game& game, const std::vector<std::string>& rows,
                                           std::string_view name) {
  return game.wait_for(name, [&](const screen_grid& grid) { return shows_rows(grid, rows); });
}

// The screen stays for a while: a key that should not leave it has not.
::testing::AssertionResult still_shows(played_game& game, const std::vector<std::string>& rows) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const screen_grid grid = game.screen();
  if (shows_rows(grid, rows)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen changed:\n" << grid.dump();
}

// Commands that match no test, and forms whose spaces are normalised away, as the player
// types them. Each starts at the location the one before ended at.
TEST_P(Commands, AreUpperCasedAndTrimmedAndOtherwiseMatchWholeOrNothing) {
  struct command_case {
    const char* typed;
    int from;
    int to;
  };
  const command_case cases[] = {
      {"go  east", 1, 1},  // doubled inner space
      {"help me", 1, 1},     {"take key", 1, 1},      {"drink", 1, 1}, {"unlock", 1, 1}, {"use door", 1, 1},
      {"examine car", 1, 1}, {"examine demon", 1, 1}, {"run", 1, 1},   {"go", 1, 1},     {"ee", 1, 1},
      {"  go east  ", 1, 2}, {"Go West", 1, 1},       {"   e", 1, 2},
  };
  played_game game = start();
  ASSERT_TRUE(game.leave_intro());
  for (const command_case& c : cases)
    ASSERT_TRUE(game.go(c.typed, c.to)) << "\"" << c.typed << "\" at " << c.from;
}

TEST_P(Commands, TheLineTakesOnlyLettersAndSpacesAndBackspaceEditsIt) {
  played_game game = start();
  ASSERT_TRUE(game.leave_intro());
  // Backspace on the empty line, a digit, punctuation and the Up arrow change nothing.
  game.driver().key(game_key::backspace);
  game.driver().type("1.?");
  game.driver().key(game_key::up);
  game.driver().type("ex");
  game.driver().key(game_key::backspace);
  // The line never reads "> E" if any of the keys before the letters got into it. Where keys go
  // as a line, they reach the game only with Enter, and the move shows what the line was.
  if (!game.reads_lines()) {
    ASSERT_TRUE(game.wait_for_row(22, "> E"));
  }
  game.driver().key(game_key::enter);
  EXPECT_TRUE(game.wait_for_prompt(2));
}

TEST_P(Commands, AnEmptyCommandRedrawsTheSameScreenAndPromptsAgain) {
  played_game game = start();
  ASSERT_TRUE(game.leave_intro());
  game.driver().key(game_key::enter);
  // Lines: the prompt is told again, and the next command goes to it.
  if (game.reads_lines()) {
    ASSERT_TRUE(game.wait_for_prompt(1));
    EXPECT_TRUE(game.go("e", 2));
    return;
  }
  // The screen looks the same before and after, so the next key is repeated until the new
  // entry shows it: keys typed before an entry starts are dropped by it.
  const auto shows_e = [](const screen_grid& grid) { return grid.row_text(22).starts_with("> E"); };
  bool shown = false;
  for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
    game.driver().type("e");
    shown = game.wait_for("an E on the line", shows_e, 1000);
  }
  ASSERT_TRUE(shown);
  // A key that was slow to show may have been followed by another: take the extra back.
  const size_t extra = trimmed(game.seen().row_text(22)).size() - 3;
  for (size_t i = 0; i < extra; ++i) game.driver().key(game_key::backspace);
  ASSERT_TRUE(game.wait_for_row(22, "> E"));
  game.driver().key(game_key::enter);
  EXPECT_TRUE(game.wait_for_prompt(2));
}

TEST_P(Screens, EveryHelpLineHasItsHyphenInColumnThirty) {
  played_game game = start();
  ASSERT_TRUE(game.leave_intro());
  ASSERT_TRUE(game.enter("h"));
  ASSERT_TRUE(wait_for_screen(game, help_screen, "the help screen"));
  const screen_grid grid = game.seen();
  const int first = rows_reading(grid, help_screen);
  for (int row = 3; row <= 11; ++row) EXPECT_EQ(grid.at(first + row - 1, 30).ch, '-') << "row " << row;
}

TEST_P(Screens, InventoryTakesOneKey) {
  played_game game = start();
  ASSERT_TRUE(game.leave_intro());
  for (const char* form : {"i", "inv", "items", "inventory"}) {
    ASSERT_TRUE(game.enter(form));
    ASSERT_TRUE(wait_for_screen(game, inventory_screen, "the inventory")) << form;
    game.driver().answer(game_key::space);
    ASSERT_TRUE(game.wait_for_prompt(1)) << form;
  }
}

// The replies that take one key and return to the same location, each where it applies.
TEST_P(Replies, AboutTheKeyAndTheDemonTakeOneKeyAndReturn) {
  struct reply_case {
    int location;
    const char* typed;
    const std::vector<std::string>* rows;
  };
  const reply_case cases[] = {
      {1, "examine key", &key_reply},     {1, "use key", &not_at_car_reply}, {9, "examine key", &key_reply},
      {9, "examine demon", &demon_reply}, {8, "use key", &not_at_car_reply}, {8, "examine key", &key_reply},
  };
  played_game game = start();
  ASSERT_TRUE(game.leave_intro());
  int location = 1;
  for (const reply_case& c : cases) {
    if (c.location == 9 && location != 9) {
      ASSERT_TRUE(game.walk_to_car());
    }
    if (c.location == 8 && location == 9) {
      ASSERT_TRUE(game.go("n", 8));
    }
    location = c.location;
    ASSERT_TRUE(game.enter(c.typed));
    ASSERT_TRUE(wait_for_screen(game, *c.rows, c.typed)) << c.typed << " at " << c.location;
    game.driver().answer(game_key::space);
    ASSERT_TRUE(game.wait_for_prompt(c.location)) << c.typed << " at " << c.location;
  }
}

// Help takes two keys: the first ends its wait for a key, which leaves the key's character in
// the buffer; the buffer is then emptied and the second key leaves. On a fake clock a minute
// passes meanwhile and the clock shows it after.
TEST_P(Clock, HelpTakesTwoKeysAndTheClockRunsOn) {
  for (const char* form : {"help", "h", "  HELP "}) {
    played_game game = start();
    ASSERT_TRUE(game.leave_intro());
    const double before = clock_seconds(game.seen());
    ASSERT_TRUE(game.enter(form));
    ASSERT_TRUE(wait_for_screen(game, help_screen, "the help screen")) << form;
    EXPECT_EQ(game.seen().at(3, 30).ch, '-');
    game.driver().advance_clock(60 * 1000);
    game.driver().answer(game_key::space);
    EXPECT_TRUE(still_shows(game, help_screen)) << form;
    game.driver().answer(game_key::space);
    ASSERT_TRUE(game.wait_for_prompt(1)) << form;
    EXPECT_LT(clock_seconds(game.seen()), before - 59) << form;
  }
}

}  // namespace
