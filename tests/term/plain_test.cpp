// The terminal program's plain line mode as players use it: through pipes, in a terminal that
// cannot place the cursor (TERM=dumb), with its output to a file; the time left, a box, the end
// of the input; and the transcript of a whole game, from the plain mode and from the terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/poll_until.h"
#include "tests/term/plain_driver.h"
#include "tests/term/terminal_driver.h"

namespace {

using term_e2e::poll_until;

const std::vector<std::string> intro = {
    "A dark night, a world engulfed in shadows, and a gloamfiend. That feeds",
    "on those who are foolish enough to stay out late. This is what you get when",
    "you stay out at late hours. You can recall the stories you were told, the",
    "demon that lurked at night, waiting, hungry. But those were all made up...",
    "right?",
};
const std::vector<std::string> escape = {
    "You jump in your car and speed away. The mighty creature sores",
    "up into the heavens and you think you lost it. A loud scream is",
    "heard...it's hot on your track...To be continued.",
    "",
    "Press any key to continue",
};

// The clock as the command entry draws it: never a line of its own.
const std::regex clock_digits(R"(\d+: ?\d\.\d{3}|\d+:\d\d\.\d{3})");
// The time left with a prompt: "[9:41 left] > ".
const std::regex prompt_with_time(R"(\[(\d+):(\d\d) left\] > )");

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether the lines hold these in turn, one right after the other.
bool holds_in_turn(const std::vector<std::string>& lines, const std::vector<std::string>& run) {
  return std::search(lines.begin(), lines.end(), run.begin(), run.end()) != lines.end();
}

std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

::testing::AssertionResult wait_for_output(plain_process& game, const std::string& what,
                                           const std::function<bool(const std::string&)>& condition) {
  if (poll_until([&] { return condition(game.output()); }, screen_timeout_ms))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "never printed " << what << "; the output:\n"
                                       << game.output() << "\nerrors:\n"
                                       << game.errors();
}

bool ends_with_prompt(const std::string& output) {
  std::smatch match;
  const size_t start = output.rfind('\n') + 1;
  const std::string last = output.substr(start == std::string::npos ? 0 : start);
  return std::regex_match(last, match, prompt_with_time);
}

// The printf pipeline of the README: the intro, HELP and its two keys, QUIT and the last key,
// all of it written at once. Every line reaches the game once it waits for it, and the game
// ends by itself.
TEST(PlainMode, APipedGameHelpAndQuitReadAsATranscript) {
  plain_process game;
  game.write("\nhelp\n\nn\nquit\n\n");
  game.close_input();
  ASSERT_TRUE(poll_until([&] { return game.exit_code().has_value(); }, time_out_timeout_ms)) << game.output();
  EXPECT_EQ(game.exit_code(), 0);
  EXPECT_EQ(game.errors(), "");
  const std::string output = game.output();
  const std::vector<std::string> lines = lines_of(output);
  EXPECT_TRUE(holds_in_turn(lines, intro)) << output;
  EXPECT_TRUE(holds_in_turn(lines, {"HERE ARE SOME BASIC COMMANDS THAT CAN BE USED IN THE GAME...", "",
                                    "NORTH, EAST ,SOUTH, AND WEST - MOVE TO AN AVAILABLE LOCATION"}))
      << output;
  // Each command after the time left at its prompt, as typed; the clock never by itself.
  std::vector<std::string> commands;
  for (const std::string& line : lines) {
    std::smatch match;
    if (std::regex_search(line, match, prompt_with_time) && match.position(0) == 0) {
      commands.push_back(match.suffix());
      EXPECT_TRUE(match[1] == "9" || match[1] == "10") << line;
    } else {
      EXPECT_FALSE(std::regex_search(line, clock_digits)) << "a clock's digits: " << line;
    }
  }
  EXPECT_EQ(commands, (std::vector<std::string>{"help", "quit"})) << output;
  EXPECT_EQ(lines.back(), "") << "the last key's echo";
  EXPECT_EQ(lines[lines.size() - 2], "Press any key to continue") << output;
  // No cursor addressing, colours or other escape sequences.
  EXPECT_EQ(output.find('\x1b'), std::string::npos);
}

// Idle at the prompt the output stays as it is; the time left comes when asked for (SIGQUIT,
// which Ctrl+\ sends), the prompt after it; a box is its caption and text and the answer to
// type; the end of the input closes the game.
TEST(PlainMode, TheClockIsToldOnlyAtThePromptAndWhenAskedForAndTheInputsEndCloses) {
  plain_process game;
  ASSERT_TRUE(wait_for_output(
      game, "the intro", [](const std::string& out) { return out.find("right?\n") != std::string::npos; }));
  game.write("\n");
  ASSERT_TRUE(wait_for_output(game, "the prompt", ends_with_prompt));
  const std::string at_prompt = game.output();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_EQ(game.output(), at_prompt) << "something was told while the player did nothing";

  kill(game.pid(), SIGQUIT);
  ASSERT_TRUE(wait_for_output(game, "the time left again", [&](const std::string& out) {
    return out.size() > at_prompt.size() && out.starts_with(at_prompt + "\n") && ends_with_prompt(out);
  }));
  game.close_input();
  ASSERT_TRUE(poll_until([&] { return game.exit_code().has_value(); }, screen_timeout_ms)) << game.output();
  EXPECT_EQ(game.exit_code(), 0);
}

// The ways a box and the end of the input meet: a box answered, and a box left open when the
// input ends (no answer can come: the game ends at once).
TEST(PlainMode, ABoxIsItsCaptionTextAndTheAnswerToType) {
  struct Case {
    const char* name;
    bool answered;
    int exit_code;
  };
  const Case cases[] = {{"answered with Enter", true, 2}, {"the input ends", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plain_process game;
    ASSERT_TRUE(wait_for_output(
        game, "the intro", [](const std::string& out) { return out.find("right?\n") != std::string::npos; }));
    game.write("\n");
    ASSERT_TRUE(wait_for_output(game, "the prompt", ends_with_prompt));
    // A division by zero on the program thread, the process's second: a critical error.
    DIR* tasks = opendir(("/proc/" + std::to_string(game.pid()) + "/task").c_str());
    ASSERT_NE(tasks, nullptr);
    std::vector<pid_t> threads;
    while (const dirent* entry = readdir(tasks)) {
      if (entry->d_name[0] != '.') threads.push_back(static_cast<pid_t>(std::stol(entry->d_name)));
    }
    closedir(tasks);
    std::sort(threads.begin(), threads.end());
    ASSERT_GE(threads.size(), 2u);
    syscall(SYS_tgkill, game.pid(), threads[1], SIGFPE);
    ASSERT_TRUE(wait_for_output(game, "the box", [](const std::string& out) {
      return out.ends_with("\nCritical Error\nDivision by zero\n[Enter] ");
    }));
    if (c.answered) {
      game.write("\n");
    } else {
      game.close_input();
    }
    ASSERT_TRUE(poll_until([&] { return game.exit_code().has_value(); }, screen_timeout_ms)) << game.output();
    EXPECT_EQ(game.exit_code(), c.exit_code);
  }
}

// In a terminal: one that cannot place the cursor, and one whose output goes to a file. The
// commands are read with the terminal's own echo and editing; Ctrl+\ tells the time left and
// keeps what is typed; the terminal's mode is put back at the end.
TEST(PlainMode, InATerminalTheLineIsTheTerminalsOwn) {
  struct Case {
    const char* name;
    term_e2e::pane_options options;
    const char* output_file;  // where the game's lines go; nullptr: the pane
  };
  const Case cases[] = {
      {"TERM=dumb", {80, 30, "TERM=dumb", ""}, nullptr},
      {"TERM not set", {80, 30, "TERM=", ""}, nullptr},
      {"output to a file", {80, 30, "", "> lines"}, "lines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal_game game(c.options);
    const auto printed = [&] {
      return c.output_file ? game.pane().file(c.output_file) : game.pane().history();
    };
    const auto wait_for_printed = [&](const std::string& what,
                                      const std::function<bool(const std::string&)>& condition) {
      if (poll_until([&] { return condition(printed()); }, screen_timeout_ms))
        return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "never printed " << what << ":\n" << printed();
    };
    const auto count = [](const std::string& text, const std::string& part) {
      size_t n = 0;
      for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
      return n;
    };
    ASSERT_TRUE(wait_for_printed(
        "the intro", [](const std::string& out) { return out.find("right?") != std::string::npos; }));
    game.pane().keys({"Enter"});
    ASSERT_TRUE(
        wait_for_printed("the prompt", [&](const std::string& out) { return count(out, " left] > ") == 1; }));
    game.pane().type("hel");
    game.pane().keys({"C-\\"});
    ASSERT_TRUE(wait_for_printed("the time left",
                                 [&](const std::string& out) { return count(out, " left] > ") == 2; }));
    game.pane().type("p");
    game.pane().keys({"Enter"});
    ASSERT_TRUE(wait_for_printed("the help screen", [](const std::string& out) {
      return out.find("PRESS ANY KEY...") != std::string::npos;
    }));
    game.pane().keys({"Enter"});
    // The second key of the help screen once the first has been taken: the terminal's input
    // waits until then in any case.
    game.pane().keys({"Enter"});
    ASSERT_TRUE(wait_for_printed("the prompt again",
                                 [&](const std::string& out) { return count(out, " left] > ") == 3; }));
    game.pane().type("q");
    game.pane().keys({"Enter"});
    ASSERT_TRUE(wait_for_printed("the end", [](const std::string& out) {
      return out.find("Press any key to continue") != std::string::npos;
    }));
    game.pane().keys({"Enter"});
    game.expect_exit(0);
    EXPECT_EQ(printed().find('\x1b'), std::string::npos) << "an escape sequence";
  }
}

// A transcript of a whole game to the escape, kept by the plain mode (through pipes) and by the
// terminal (in tmux, where it takes each command from the screen when Enter is pressed): every
// prompt with the command typed at it, the escape's text and the last prompt; no clock digits.
TEST(Transcript, OfAGameToTheEscapeHoldsEachPromptWithItsCommand) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<game_driver>(const std::string& transcript)> start;
    std::function<std::string(game_driver&, const std::string& transcript)> read;
    // Whether the player reads each prompt before typing: in the terminal the keys go to the
    // game at once, and a screen answered within a few of the game's passes is told without
    // its clock having been seen to run. The plain mode gives a line only to a told prompt.
    bool reads_each_prompt;
  };
  const Case cases[] = {
      {"plain",
       [](const std::string& path) -> std::unique_ptr<game_driver> {
         return std::make_unique<plain_driver>(std::vector<std::string>{"LANG=C.UTF-8"},
                                               std::vector<std::string>{"--transcript", path});
       },
       [](game_driver&, const std::string& path) { return read_file(path); }, false},
      {"terminal",
       // A name relative to where the game is started: the pane's folder.
       [](const std::string&) -> std::unique_ptr<game_driver> {
         return std::make_unique<terminal_driver>(
             term_e2e::pane_options{80, 30, "", "--transcript transcript"});
       },
       [](game_driver& driver, const std::string&) {
         return static_cast<terminal_driver&>(driver).pane().file("transcript");
       },
       true},
  };
  struct step {
    const char* command;
    int location;
  };
  const step walk[] = {{"e", 2}, {"s", 3}, {"e", 4}, {"e", 5}, {"s", 6}, {"w", 8}, {"s", 9}};
  const std::string folder = ::testing::TempDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "gloam-transcript-" + c.name;
    std::remove(path.c_str());
    played_game game(c.start(path));
    const auto prompt_told = [&](size_t count) {
      return !c.reads_each_prompt ||
             poll_until(
                 [&] {
                   const std::string text = c.read(game.driver(), path);
                   size_t prompts = 0;
                   for (auto at = std::sregex_iterator(text.begin(), text.end(), prompt_with_time);
                        at != std::sregex_iterator(); ++at)
                     ++prompts;
                   return prompts == count;
                 },
                 screen_timeout_ms);
    };
    ASSERT_TRUE(game.leave_intro());
    for (size_t i = 0; i < std::size(walk); ++i) {
      ASSERT_TRUE(prompt_told(i + 1)) << "prompt " << i + 1 << ":\n" << c.read(game.driver(), path);
      ASSERT_TRUE(game.go(walk[i].command, walk[i].location));
    }
    ASSERT_TRUE(prompt_told(std::size(walk) + 1));
    ASSERT_TRUE(game.enter("use key"));
    game.expect_ending({{1, escape[0]}, {2, escape[1]}, {3, escape[2]}, {4, ""}}, 2, "the escape");
    const std::string transcript = c.read(game.driver(), path);
    const std::vector<std::string> lines = lines_of(transcript);
    std::vector<std::string> commands;
    for (const std::string& line : lines) {
      std::smatch match;
      if (std::regex_search(line, match, prompt_with_time) && match.position(0) == 0) {
        std::string command = match.suffix();
        for (char& ch : command) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        commands.push_back(command);
      } else {
        EXPECT_FALSE(std::regex_search(line, clock_digits)) << "a clock's digits: " << line;
      }
    }
    EXPECT_EQ(commands, (std::vector<std::string>{"E", "S", "E", "E", "S", "W", "S", "USE KEY"}))
        << transcript;
    EXPECT_TRUE(holds_in_turn(lines, intro)) << transcript;
    EXPECT_TRUE(holds_in_turn(lines, {"There you see your car. A sigh of relief is washed over your body."}))
        << transcript;
    ASSERT_GE(lines.size(), escape.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(escape.size()), lines.end()), escape)
        << transcript;
    std::remove(path.c_str());
  }
}

}  // namespace
