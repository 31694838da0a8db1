// The terminal program in players' terminals: their language, their terminal's size and type,
// a terminal that goes away or a signal while a box waits, a fault on the terminal's thread.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/poll_until.h"
#include "tests/term/terminal_driver.h"

namespace {

using term_e2e::poll_until;

// A locale that writes decimals with a comma, compiled into the build folder.
const std::string comma_locale = std::string("LOCPATH=") + GLOAM_BINARY_DIR + "/locale LANG=de_DE.UTF-8";

// The process's threads, oldest first: the terminal's, then the program's, the timer's and
// the housekeeping thread.
std::vector<pid_t> threads_of(pid_t pid) {
  std::vector<pid_t> threads;
  if (DIR* folder = opendir(("/proc/" + std::to_string(pid) + "/task").c_str())) {
    while (const dirent* entry = readdir(folder)) {
      if (entry->d_name[0] != '.') threads.push_back(static_cast<pid_t>(std::stol(entry->d_name)));
    }
    closedir(folder);
  }
  std::sort(threads.begin(), threads.end());
  return threads;
}

void fault_on_thread(pid_t pid, pid_t thread) {
  syscall(SYS_tgkill, pid, thread, SIGFPE);
}

bool process_gone(pid_t pid) {
  return kill(pid, 0) != 0;
}

TEST(TermTerminals, TheWholeGameInTerminalsOf24And25RowsAndACommaLocale) {
  struct Case {
    int rows;
    std::string environment;
  };
  const Case cases[] = {{24, comma_locale}, {25, ""}, {30, comma_locale}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows " + c.environment);
    terminal_game game({80, c.rows, c.environment});
    ASSERT_TRUE(game.leave_intro());
    ASSERT_TRUE(game.enter("help"));
    ASSERT_TRUE(game.wait_for("the help screen", [](const screen_grid& grid) {
      return row_reading(grid, "PRESS ANY KEY...") != 0;
    }));
    // The help screen takes two keys, and drops what comes before the second one's wait.
    game.pane().type(" ");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    game.pane().type(" ");
    ASSERT_TRUE(game.wait_for_prompt(1));
    ASSERT_TRUE(game.walk_to_car());
    ASSERT_TRUE(game.enter("use key"));
    game.expect_ending({{1, "You jump in your car and speed away. The mighty creature sores"}}, 2,
                       "the ending");
  }
}

// The terminal's cursor, hidden, rests just after the typed line, where a screen reader
// follows it, in a terminal of any height.
TEST(TermTerminals, TheCursorRestsAfterTheTypedLine) {
  for (const int rows : {30, 24}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    terminal_game game({80, rows, ""});
    ASSERT_TRUE(game.leave_intro());
    game.pane().type("ea");
    int typed_row = 0;
    ASSERT_TRUE(game.wait_for("the typed line", [&](const screen_grid& grid) {
      return (typed_row = row_reading(grid, "> EA")) != 0;
    }));
    term_e2e::tmux_pane::cursor_state cursor;
    EXPECT_TRUE(poll_until(
        [&] {
          return (cursor = game.pane().cursor()) == term_e2e::tmux_pane::cursor_state{typed_row, 5, false};
        },
        screen_timeout_ms))
        << "the cursor is on row " << cursor.row << ", column " << cursor.column
        << (cursor.shown ? ", shown" : "");
  }
}

// A box waits for its answer on the program thread, which then never reaches the statement
// where a close or Ctrl+Break would end it: the process ends at once all the same.
TEST(TermTerminals, EveryWayOfEndingWithABoxOpenEndsAtOnceWithTheTerminalAsItWas) {
  struct Case {
    const char* name;
    std::function<void(terminal_game&)> end;
    bool hangs_up;  // the pane, and the shell that records the ending, go with it
  };
  const Case cases[] = {
      {"Ctrl+C", [](terminal_game& game) { game.pane().keys({"C-c"}); }, false},
      {"SIGTERM", [](terminal_game& game) { kill(game.pane().game_pid(), SIGTERM); }, false},
      {"SIGHUP", [](terminal_game& game) { kill(game.pane().game_pid(), SIGHUP); }, false},
      {"SIGINT", [](terminal_game& game) { kill(game.pane().game_pid(), SIGINT); }, false},
      {"the terminal closed", [](terminal_game& game) { game.pane().close(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    terminal_game game;
    ASSERT_TRUE(game.leave_intro());
    const pid_t pid = game.pane().game_pid();
    const std::vector<pid_t> threads = threads_of(pid);
    ASSERT_GE(threads.size(), 2u);
    fault_on_thread(pid, threads[1]);
    ASSERT_TRUE(game.wait_for("the box", [](const screen_grid& grid) {
      return grid.dump().find("Division by zero") != std::string::npos;
    }));
    c.end(game);
    if (c.hangs_up) {
      EXPECT_TRUE(poll_until([&] { return process_gone(pid); }, screen_timeout_ms));
    } else {
      game.expect_exit(0);
    }
  }
}

// A fault taken by the terminal's own thread cannot wait for a box that thread would draw: its
// text goes to standard error and the process ends with the critical error's code.
TEST(TermTerminals, AFaultOnTheTerminalsThreadEndsWithCode2) {
  terminal_game game;
  ASSERT_TRUE(game.leave_intro());
  const pid_t pid = game.pane().game_pid();
  fault_on_thread(pid, pid);
  game.expect_exit(2);
  EXPECT_EQ(game.pane().standard_error(), "Critical Error\nDivision by zero\n");
}

TEST(TermTerminals, ATerminalTypeThatCannotShowTheGameIsNamedWithWhatToTry) {
  struct Case {
    const char* term;
    const char* line;
  };
  const Case cases[] = {
      {"TERM=no-such-terminal",
       "gloamfiend-term: the terminal type \"no-such-terminal\" is not known here; try "
       "TERM=xterm-256color\n"},
      {"TERM=dumb",
       "gloamfiend-term: the terminal type \"dumb\" cannot place the cursor; try TERM=xterm-256color\n"},
      {"TERM=",
       "gloamfiend-term: the terminal type (TERM is not set) is not known here; try TERM=xterm-256color\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    terminal_game game({80, 30, c.term});
    game.expect_exit(1);
    EXPECT_EQ(game.pane().standard_error(), c.line);
  }
}

}  // namespace
