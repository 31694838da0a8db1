/*
 * Runs the game as a child process on three pipes and turns its lines into the screen grid the
 * shared scenarios read. plain_process owns the child and the parent's pipe ends, and gathers
 * output and errors without blocking into strings that only grow. screen() therefore parses
 * everything printed so far on each call. Keys collect in line_ until Enter, which notes how many
 * prompts have been told and then sends the line; screen() shows a clock only for a prompt beyond
 * that count.
 */
#include "tests/term/plain_driver.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <stdexcept>

#include "tests/game_suite/game_suite.h"

namespace {

// A prompt as the plain mode tells it, with what was typed at it: "[9:41 left] > help".
const std::regex& prompt_line() {
  // Groups 1 and 2 are minutes and seconds; group 3 is the typed text, empty while the prompt
  // waits.
  static const std::regex prompt(R"(\[(\d+):(\d\d) left\] > (.*))");
  return prompt;
}

// The output's lines; the last one is what follows the last line end (perhaps nothing).
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  // "a\n" gives "a" and "", so the result is never empty and an unfinished line can be told from a
  // finished one.
  lines.push_back(text.substr(start));
  return lines;
}

size_t prompts_in(const std::vector<std::string>& lines) {
  size_t prompts = 0;
  for (const std::string& line : lines) prompts += std::regex_match(line, prompt_line()) ? 1 : 0;
  return prompts;
}

void read_all(int fd, std::string& into) {
  char buffer[4096];
  ssize_t count;
  while (fd >= 0 && (count = read(fd, buffer, sizeof buffer)) > 0)
    into.append(buffer, static_cast<size_t>(count));
}

}  // namespace

plain_process::plain_process(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment) {
  // A write to a game that has ended must fail, not end the tests.
  signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  // Close-on-exec leaves the game only the dup2 copies. Were it to inherit in[1], it would hold
  // its own input open and never see the end after close_input().
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("no pipes for the game");
  const std::string game = std::string(GLOAM_BINARY_DIR) + "/gloamfiend-term";
  std::vector<std::string> words = {game};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // The pointers reach into words, which must not change from here to execv.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = environment;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (std::string& variable : variables) putenv(variable.data());
    execv(game.c_str(), argv.data());
    // _exit skips the exit handlers and stdio buffers copied from the test process.
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  input_ = in[1];
  output_ = out[0];
  errors_ = err[0];
  // Only the parent's read ends stop blocking; the game's write ends are separate and keep their
  // mode.
  fcntl(output_, F_SETFL, O_NONBLOCK);
  fcntl(errors_, F_SETFL, O_NONBLOCK);
}

plain_process::~plain_process() {
  // exit_code() reaps a game that has ended, so the kill can only reach a pid that is still ours.
  if (!exit_code()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (const int fd : {input_, output_, errors_}) {
    if (fd >= 0) close(fd);
  }
}

void plain_process::write(std::string_view text) const {
  for (size_t done = 0; done < text.size();) {
    const ssize_t written = ::write(input_, text.data() + done, text.size() - done);
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

void plain_process::close_input() {
  close(input_);
  input_ = -1;
}

void plain_process::read_what_came() {
  read_all(output_, out_);
  read_all(errors_, err_);
}

const std::string& plain_process::output() {
  read_what_came();
  return out_;
}

const std::string& plain_process::errors() {
  read_what_came();
  return err_;
}

std::optional<int> plain_process::exit_code() {
  if (code_) return code_;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
  // Once the game has ended, this picks up its last lines before the code is reported.
  read_what_came();
  // The code is kept because a child can be reaped only once; SIGKILL (9) gives 137.
  code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return code_;
}

screen_grid plain_driver::screen() {
  const std::vector<std::string> lines = lines_of(game_.output());
  std::vector<std::string> shown;
  size_t prompts = 0;
  // Holds iterators into lines, so lines must outlive it unchanged.
  std::smatch waiting;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch match;
    if (!std::regex_match(lines[i], match, prompt_line())) {
      // Blank lines stay; only the empty piece after the final line end is dropped.
      if (i + 1 < lines.size() || !lines[i].empty()) shown.push_back(lines[i]);
      continue;
    }
    ++prompts;
    // Just after a send the answered prompt may still be last and empty. With prompts_at_send_ at
    // 3, only a fourth prompt counts as waiting.
    if (i + 1 == lines.size() && match[3].str().empty() && prompts > prompts_at_send_) waiting = match;
  }
  if (shown.size() > 26) shown.erase(shown.begin(), shown.end() - 26);

  screen_grid grid;
  grid.rows = 2 + static_cast<int>(shown.size()) + (waiting.empty() ? 0 : 1);
  grid.cells.assign(static_cast<size_t>(grid.rows * grid.columns), screen_cell{});
  const auto write_row = [&](int row, int column, const std::string& text) {
    for (size_t i = 0; i < text.size() && column + static_cast<int>(i) <= grid.columns; ++i)
      grid.cells[static_cast<size_t>((row - 1) * grid.columns + column - 1) + i].ch =
          static_cast<uint8_t>(text[i]);
  };
  for (size_t i = 0; i < shown.size(); ++i) write_row(3 + static_cast<int>(i), 1, shown[i]);
  if (!waiting.empty()) {
    char clock[16];
    // "[9:05 left]" becomes "   9: 5.000": eleven characters, filling columns 32 to 42.
    std::snprintf(clock, sizeof clock, " %3d:%2d.000", std::stoi(waiting[1].str()),
                  std::stoi(waiting[2].str()));
    write_row(2, 32, clock);
    write_row(grid.rows, 1, ">");
  }
  return grid;
}

void plain_driver::key(game_key key) {
  switch (key) {
    case game_key::enter:
      // Counted before the write, or a quick reply's prompt could be taken for an old one and
      // never shown as waiting.
      prompts_at_send_ = prompts_in(lines_of(game_.output()));
      game_.write(line_ + "\n");
      line_.clear();
      break;
    case game_key::backspace:
      // The byte is sent along; nothing is removed from line_.
      line_ += '\x7f';
      break;
    case game_key::space:
      line_ += ' ';
      break;
    case game_key::up:
      line_ += "\x1b[A";
      break;
  }
}

void plain_driver::answer(game_key key) {
  this->key(key);
  if (key != game_key::enter) this->key(game_key::enter);
}

const driver_kind plain_kind = {
    "plain",
    [](const game_start& options) -> std::unique_ptr<game_driver> {
      std::vector<std::string> environment = {"LANG=C.UTF-8"};
      if (options.fast_clock) {
        // The ten minutes pass thirty times faster under libfaketime, whose clocks the whole
        // process reads.
        if (std::string(GLOAM_FAKETIME).empty()) return nullptr;
        environment.push_back(std::string("LD_PRELOAD=") + GLOAM_FAKETIME);
        environment.push_back("FAKETIME=+0 x30");
      }
      if (options.comma_locale) {
        environment.push_back(std::string("LOCPATH=") + GLOAM_BINARY_DIR + "/locale");
        // putenv runs in order, so this replaces the LANG set first.
        environment.push_back("LANG=de_DE.UTF-8");
      }
      return std::make_unique<plain_driver>(environment);
    },
};

// Every scenario the terminal runs; those that need the rows in place or their colours say so
// and skip.
INSTANTIATE_GAME_SUITE(Plain, &plain_kind);
INSTANTIATE_LOCALE_SUITE(Plain, &plain_kind);
