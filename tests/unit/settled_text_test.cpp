// What is new on a settled screen: the rows told of each screen after the one before, the
// running clock and the prompt told apart, and when a screen counts as settled.
#include "screen/settled_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "screen/plain_lines.h"

namespace {

using rows = std::vector<std::string>;

// A page of 30 rows of 80 columns; each given row (1-based) written from column 1.
rows page(std::initializer_list<std::pair<int, std::string>> written) {
  rows page(30, std::string(80, ' '));
  for (const auto& [row, text] : written) page[static_cast<size_t>(row - 1)].replace(0, text.size(), text);
  return page;
}

// The page with a clock in row 2, columns 32 to 42, as the command entry draws it.
rows with_clock(rows page, const std::string& clock) {
  page[1].replace(31, clock.size(), clock);
  return page;
}

constexpr int64_t settle_ms = settled_text::default_settle_ms;

// A reader of frames on a clock of its own: each frame 33 ms after the one before, as the
// game's command entry presents them.
struct reader {
  settled_text text;
  int64_t now = 0;

  void frame(const rows& shown, int64_t after_ms = 33) {
    now += after_ms;
    text.see(shown, now);
  }
  // The screen shown with a running clock for ms, from seconds_left down, a frame per pass.
  void clock_runs(const rows& shown, double& seconds_left, int64_t ms) {
    for (int64_t passed = 0; passed < ms; passed += 33) {
      seconds_left -= 0.033;
      const int minutes = static_cast<int>(seconds_left / 60);
      char clock[16];
      std::snprintf(clock, sizeof clock, " %3d:%6.3f", minutes, seconds_left - minutes * 60);
      frame(with_clock(shown, clock));
    }
  }
  // Waits out the settling time of the last frame and asks.
  std::optional<settled_screen> settle(game_wait wait = game_wait::for_key) {
    now += settle_ms;
    return text.take(now, wait);
  }
};

TEST(SettledText, TellsTheNewRowsOfAScreenAfterTheOneBefore) {
  struct Case {
    const char* name;
    rows before, after;
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"the first screen",
       page({}),
       page({{3, "A dark night,"}, {4, "on those"}, {7, "right?"}}),
       {"A dark night,", "on those", "", "right?"}},
      {"rows told before are left out, the blank rows between count",
       page({{1, "Title"}, {3, "Hint"}, {5, "Scene one"}}),
       page({{1, "Title"}, {2, "New"}, {3, "Hint"}, {5, "Scene two"}}),
       {"New", "", "Scene two"}},
      {"rows cleared to blank before and after the text",
       page({{1, "HELP"}, {3, "NORTH"}, {9, "END"}}),
       page({{5, "PRESS ANY KEY..."}}),
       {"", "PRESS ANY KEY...", ""}},
      {"trailing spaces go, leading ones stay",
       page({}),
       page({{6, "      The Gloamfiend      "}}),
       {"      The Gloamfiend"}},
      {"a number that grows into a space is the same row",
       page({{4, "Row 9"}}),
       page({{4, "Row 10"}, {5, "x"}}),
       {"x"}},
  };
  for (const Case& c : cases) {
    reader r;
    r.frame(c.before);
    ASSERT_TRUE(r.settle()) << c.name;
    r.frame(c.after);
    const auto told = r.settle();
    ASSERT_TRUE(told) << c.name;
    EXPECT_EQ(told->lines, c.told) << c.name;
    EXPECT_EQ(told->prompt, "") << c.name;
  }
}

TEST(SettledText, WaitsForTheScreenToStandStillAndTheGameToWait) {
  reader r;
  // A screen drawn row by row, a row every 100 ms: never still long enough.
  rows drawn = page({});
  for (int row = 1; row <= 10; ++row) {
    drawn[static_cast<size_t>(row - 1)] = "row " + std::string(1, static_cast<char>('a' + row));
    r.frame(drawn, 100);
    EXPECT_FALSE(r.text.take(r.now, game_wait::for_key)) << "row " << row;
  }
  // Still now, but the game has not taken its keys yet.
  r.now += settle_ms - 1;
  EXPECT_FALSE(r.text.take(r.now, game_wait::for_key));
  r.now += 1000;
  EXPECT_FALSE(r.text.take(r.now, game_wait::none));
  const auto told = r.text.take(r.now, game_wait::for_key);
  ASSERT_TRUE(told);
  EXPECT_EQ(told->lines.size(), 10u);
  // Once.
  EXPECT_FALSE(r.settle());
}

// The game as a reader follows it: the running clock is never told, the prompt comes with the
// time left, a command's echo is left out, and an empty command tells the prompt again.
TEST(SettledText, FollowsTheCommandPromptAndItsClock) {
  const rows turn_at_1 = page({{6, "   The Gloamfiend"},
                               {15, "*---*   + E *---*"},
                               {18, "If you are stuck just type HELP."},
                               {20, "A cold breeze."},
                               {22, "> "}});
  const rows turn_at_2 = page({{6, "   The Gloamfiend"},
                               {15, "*---* W +   *---*"},
                               {16, "        S"},
                               {18, "If you are stuck just type HELP."},
                               {20, "With every step."},
                               {22, "> "}});
  reader r;
  double seconds = 600;
  r.frame(page({{7, "right?"}}));
  ASSERT_TRUE(r.settle());
  r.text.entered("", r.now);
  r.frame(turn_at_1);
  r.clock_runs(turn_at_1, seconds, 2 * settle_ms);
  auto told = r.text.take(r.now, game_wait::in_paced_loop);
  ASSERT_TRUE(told);
  EXPECT_EQ(told->lines,
            (std::vector<std::string>{"   The Gloamfiend", "", "*---*   + E *---*", "",
                                      "If you are stuck just type HELP.", "", "A cold breeze."}));
  EXPECT_EQ(told->prompt, "> ");
  EXPECT_EQ(told->clock.substr(0, 3), "9:5");
  EXPECT_FALSE(told->after_command) << "the intro's key is no command";
  EXPECT_EQ(plain_text(*told).substr(plain_text(*told).rfind('\n') + 1), "[9:59 left] > ");

  // Three seconds of the clock alone: nothing more.
  for (int pass = 0; pass < 90; ++pass) {
    r.clock_runs(turn_at_1, seconds, 33);
    EXPECT_FALSE(r.text.take(r.now, game_wait::in_paced_loop)) << "pass " << pass;
  }

  struct step {
    const char* typed;
    const rows* next;
    std::vector<std::string> told;
  };
  const step steps[] = {
      {"e", &turn_at_2, {"*---* W +   *---*", "        S", "", "With every step."}},
      {"", &turn_at_2, {}},  // an empty command: the same screen, the prompt again
      {"help me", &turn_at_2, {}},
  };
  for (const step& s : steps) {
    r.text.entered(s.typed, r.now);
    r.frame(page({}));
    r.clock_runs(*s.next, seconds, 2 * settle_ms);
    told = r.text.take(r.now, game_wait::in_paced_loop);
    ASSERT_TRUE(told) << s.typed;
    EXPECT_EQ(told->lines, s.told) << s.typed;
    EXPECT_EQ(told->prompt, "> ") << s.typed;
    EXPECT_TRUE(told->after_command) << s.typed;
    EXPECT_EQ(told->command, s.typed);
  }

  // Quit: the typed command and the stopped clock stay on the screen above the end's prompt.
  r.text.entered("q", r.now);
  rows quit = with_clock(turn_at_2, "   9:50.000");
  quit[21].replace(0, 3, "> Q");
  quit[29].replace(0, 25, "Press any key to continue");
  r.frame(quit);
  told = r.settle();
  ASSERT_TRUE(told);
  EXPECT_EQ(told->lines, std::vector<std::string>{"Press any key to continue"});
  EXPECT_EQ(told->prompt, "");
  EXPECT_EQ(told->clock, "");
  EXPECT_EQ(told->command, "q");
}

// Where keys go to the game one by one (the window), the typed line shows at the prompt: it is
// never told, and the command is what was typed, Backspace taking back a character.
TEST(SettledText, TakesTheCommandAsTypedWhenEnterIsPressed) {
  const rows prompt = page({{20, "A cold breeze."}, {22, "> "}});
  reader r;
  double seconds = 300;
  r.frame(prompt);
  r.clock_runs(prompt, seconds, 2 * settle_ms);
  ASSERT_TRUE(r.text.take(r.now, game_wait::in_paced_loop));
  struct key {
    int32_t code;
    const char* shown;
  };
  const key keys[] = {{'H', "> H"}, {'E', "> HE"},     {'L', "> HEL"}, {'X', "> HELX"},
                      {8, "> HEL"}, {0x4800, "> HEL"}, {'P', "> HELP"}};
  rows typed = prompt;
  for (const key& k : keys) {
    EXPECT_FALSE(r.text.key_pressed(r.now, k.code)) << k.shown;
    typed[21] = std::string(k.shown) + std::string(80 - std::string(k.shown).size(), ' ');
    r.clock_runs(typed, seconds, 2 * settle_ms);
    EXPECT_FALSE(r.text.take(r.now, game_wait::in_paced_loop)) << k.shown;
  }
  r.text.key_pressed(r.now, 13);
  r.frame(page({{1, "HERE ARE SOME BASIC COMMANDS"}}));
  const auto told = r.settle();
  ASSERT_TRUE(told);
  EXPECT_EQ(told->command, "HELP");
  EXPECT_EQ(told->lines, (std::vector<std::string>{"HERE ARE SOME BASIC COMMANDS", ""}));
}

// A player who answers a screen before it has stood still for long (a key at the intro, a
// command typed at once): the screen is told at the first key, before what the key leads to,
// as the game was waiting on it, and the command goes with the screen after.
TEST(SettledText, TellsAScreenAnsweredBeforeItSettled) {
  reader r;
  double seconds = 500;
  r.frame(page({{7, "right?"}}));
  EXPECT_FALSE(r.text.take(r.now, game_wait::for_key));
  EXPECT_TRUE(r.text.key_pressed(r.now, ' '));
  auto told = r.text.take(r.now, game_wait::none);
  ASSERT_TRUE(told);
  EXPECT_EQ(told->lines, std::vector<std::string>{"right?"});
  const rows prompt = page({{20, "A cold breeze."}, {22, "> "}});
  r.frame(prompt);
  r.clock_runs(prompt, seconds, 100);
  EXPECT_FALSE(r.text.take(r.now, game_wait::in_paced_loop));
  EXPECT_TRUE(r.text.key_pressed(r.now, 'e'));
  told = r.text.take(r.now, game_wait::none);
  ASSERT_TRUE(told);
  EXPECT_EQ(told->prompt, "> ");
  EXPECT_EQ(told->lines, (std::vector<std::string>{"", "A cold breeze."}));
  // Enter comes before the game has drawn the letter typed just before it.
  EXPECT_FALSE(r.text.key_pressed(r.now, 13));
  rows typed = prompt;
  typed[21].replace(0, 3, "> E");
  r.clock_runs(typed, seconds, 66);
  const rows next = page({{20, "With every step."}, {22, "> "}});
  r.frame(next);
  r.clock_runs(next, seconds, 2 * settle_ms);
  told = r.text.take(r.now, game_wait::in_paced_loop);
  ASSERT_TRUE(told);
  EXPECT_TRUE(told->after_command);
  EXPECT_EQ(told->command, "e");
  EXPECT_EQ(told->lines, std::vector<std::string>{"With every step."});
}

// Where frames come seldom (a busy machine, a clock that runs fast) the clock may not have
// moved while the screen settled: at a prompt, the row that reads as a clock is the clock.
TEST(SettledText, FindsAClockThatHasNotMovedYetAtAPrompt) {
  reader r;
  r.frame(with_clock(page({{20, "A cold breeze."}, {22, "> "}}), "   9:41.250"));
  const auto told = r.settle(game_wait::in_paced_loop);
  ASSERT_TRUE(told);
  EXPECT_EQ(told->lines, std::vector<std::string>{"A cold breeze."});
  EXPECT_EQ(told->clock, "9:41.250");
  EXPECT_EQ(told->prompt, "> ");
}

TEST(SettledText, CountsTheTimeLeftOnWhileTheClockIsNotShown) {
  reader r;
  EXPECT_FALSE(r.text.seconds_left(r.now));
  const rows prompt = page({{22, "> "}});
  double seconds = 581.5;
  r.frame(prompt);
  r.clock_runs(prompt, seconds, 2 * settle_ms);
  ASSERT_TRUE(r.text.take(r.now, game_wait::in_paced_loop));
  const int64_t shown = static_cast<int64_t>(seconds), told_at = r.now;
  EXPECT_EQ(r.text.seconds_left(told_at), shown);
  // The help screen has no clock: the time goes on from the last reading.
  r.text.entered("help", r.now);
  r.frame(page({{1, "HELP"}}));
  EXPECT_EQ(r.text.seconds_left(told_at + 10000), shown - 10);
  EXPECT_EQ(r.text.seconds_left(told_at + 1000000), 0);
}

TEST(ClockTextSeconds, ReadsMinutesAndSecondsAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<int64_t> seconds;
  };
  const Case cases[] = {
      {"   9:41.250", 581}, {"  10: 0.000", 600}, {"   0: 5.999", 5}, {"1440:00.000", 86400}, {"9:41", 581},
      {"   9:61.000", {}},  {":41.000", {}},      {"  9:4x.000", {}}, {"A cold breeze.", {}}, {"", {}},
      {"9: 1 2", {}},       {"12:345.000", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(clock_text_seconds(c.text), c.seconds) << '"' << c.text << '"';
}

TEST(PlainLines, WriteScreensBoxesAndTheTimeLeft) {
  settled_screen prompt{{"A cold breeze.", ""}, "> ", "9:05.250", false, ""};
  settled_screen plain{{"PRESS ANY KEY..."}, "", "", true, "help"};
  settled_screen no_clock_read{{}, "> ", "running", false, ""};
  struct Case {
    std::string written, expected;
  };
  const Case cases[] = {
      {plain_text(prompt), "A cold breeze.\n\n[9:05 left] > "},
      {plain_text(plain), "PRESS ANY KEY...\n"},
      {plain_text(no_clock_read), "> "},
      {time_left_text(0), "[0:00 left]"},
      {time_left_text(86400), "[1440:00 left]"},
      {plain_box("Unhandled Error #5", "Line:42\nIllegal function call\nContinue?",
                 front_end::box_buttons::yes_no),
       "Unhandled Error #5\nLine:42\nIllegal function call\nContinue?\n[Y or N, then Enter] "},
      {plain_box("Critical Error", "Division by zero", front_end::box_buttons::ok),
       "Critical Error\nDivision by zero\n[Enter] "},
      {readable_text("*\xC4\xB3\x01 \x7F\n", true), "*─│☺ ⌂\n"},
      {readable_text("*\xC4\xB3\x01 \x7F\n", false), "*??? ?\n"},
      {readable_text(std::string("\0A", 2), true), " A"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.written, c.expected);
}

}  // namespace
