// The game in the terminal program's plain line mode through pipes, no terminal at all: lines
// written to its standard input, its standard output read back. A scenario's screen is made
// from those lines (plain_driver::screen).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/game_suite/driver.h"

// gloamfiend-term with its standard input, output and error on pipes.
class plain_process {
 public:
  // arguments after the program's name; environment: NAME=value words added to the test's.
  explicit plain_process(const std::vector<std::string>& arguments = {},
                         const std::vector<std::string>& environment = {});
  ~plain_process();  // kills the game if it still runs
  plain_process(const plain_process&) = delete;
  plain_process& operator=(const plain_process&) = delete;

  void write(std::string_view text) const;
  // The end of the input, as a pipe that runs dry.
  void close_input();
  // Everything the game has printed so far, on standard output and on standard error.
  const std::string& output();
  const std::string& errors();
  // The exit code once the game has ended (128 and the number for a signal).
  std::optional<int> exit_code();
  pid_t pid() const { return pid_; }

 private:
  void read_what_came();
  pid_t pid_ = 0;
  int input_ = -1, output_ = -1, errors_ = -1;
  std::string out_, err_;
  std::optional<int> code_;
};

class plain_driver : public game_driver {
 public:
  explicit plain_driver(const std::vector<std::string>& environment,
                        const std::vector<std::string>& arguments = {})
      : game_(arguments, environment) {}

  plain_process& process() { return game_; }

  // The lines printed so far as a screen of fewer than 30 rows: row 1 blank; row 2 the clock,
  // in columns 32 to 42, from the time left of a prompt that waits for the command (one told
  // after the last line was sent, nothing typed at it yet); then the lines printed, the prompts
  // with the commands typed at them left out, the last 26 of them; then ">" for the waiting
  // prompt. Every cell 7 on 0: lines have no colours.
  screen_grid screen() override;
  // Keys gather into the line; Enter sends it.
  void key(game_key key) override;
  void type(std::string_view text) override { line_ += text; }
  // The key and Enter at once: the plain mode gives the line once the game waits.
  void answer(game_key key) override;
  std::optional<int> exit_code() override { return game_.exit_code(); }
  bool reads_lines() const override { return true; }

 private:
  plain_process game_;
  std::string line_;            // typed, not yet sent
  size_t prompts_at_send_ = 0;  // prompts told when the last line was sent
};

extern const driver_kind plain_kind;
