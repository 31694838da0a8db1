/*
 * Runs a program under a private tmux server and talks to it through tmux commands and small
 * files. The constructor makes a fresh folder for the socket and starts a shell script that leaves
 * the terminal modes, the pid, the error text and the exit code there. Later queries run a tmux
 * command or reread a file, with nothing cached, so callers poll until the answer they want
 * appears. The destructor ends the server first and then deletes the folder.
 */
#include "tests/term/tmux_pane.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace term_e2e {

namespace {

// A single quote cannot stand inside a single-quoted shell word, so each one closes the word, adds
// an escaped quote and opens it again: it's becomes 'it'\''s'. That also lets an already quoted
// text be quoted again.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string run(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    // Waits for the command to end, so its effects are in place when run returns. Its status is
    // dropped.
    pclose(pipe);
  }
  return output;
}

}  // namespace

tmux_pane::tmux_pane(const pane_options& options) : rows_(options.rows) {
  // A writable array, because mkdtemp replaces the X's in place.
  char folder[] = "/tmp/gloam-term-XXXXXX";
  if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp failed");
  folder_ = folder;
  socket_ = folder_ + "/tmux";
  const std::string game = std::string(GLOAM_BINARY_DIR) + "/gloamfiend-term";
  // The inner shell writes its own pid and becomes the game, so the pid is the game's. The
  // outer one waits on, whatever Ctrl+\ asks of the game (SIGQUIT goes to both), as a
  // player's interactive shell does.
  const std::string script =
      "trap '' QUIT; cd " + quoted(folder_) + " && stty -a > before && env TERM=tmux-256color LANG=C.UTF-8 " +
      options.environment + " sh -c " +
      quoted("echo $$ > pid; exec " + quoted(game) + " " + options.arguments + " 2> errors") +
      "; status=$?; stty -a > after; echo $status > code.part && mv code.part code; exec sleep 3600";
  // The script passes through two shells before it runs, popen's and tmux's, hence the two layers
  // of quoting. Its closing sleep keeps the pane open, so the last screen can still be read after
  // the game ends.
  tmux("new-session -d -x " + std::to_string(options.columns) + " -y " + std::to_string(options.rows) + " " +
       quoted("sh -c " + quoted(script)));
}

tmux_pane::~tmux_pane() {
  tmux("kill-server");
  run("rm -rf " + quoted(folder_));
}

std::string tmux_pane::tmux(const std::string& arguments) const {
  // An empty configuration keeps the user's own tmux settings out of the tests.
  return run("tmux -S " + quoted(socket_) + " -f /dev/null " + arguments + " 2>/dev/null");
}

std::string tmux_pane::capture() const {
  return tmux("capture-pane -p -e -N");
}

std::string tmux_pane::history() const {
  return tmux("capture-pane -p -J -S -");
}

screen_grid tmux_pane::screen() const {
  return decode_pane(capture(), rows_);
}

void tmux_pane::keys(const std::vector<std::string>& names) const {
  std::string arguments;
  for (const std::string& name : names) arguments += " " + quoted(name);
  tmux("send-keys" + arguments);
}

void tmux_pane::type(const std::string& text) const {
  // With -l the text is sent letter by letter, so "Enter" types five letters and presses no key.
  tmux("send-keys -l " + quoted(text));
}

void tmux_pane::resize(int columns, int rows) const {
  tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::string tmux_pane::read_file(const std::string& name) const {
  std::ifstream in(folder_ + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

pid_t tmux_pane::game_pid() const {
  const std::string text = read_file("pid");
  return text.empty() ? 0 : static_cast<pid_t>(std::stol(text));
}

// The script renames code.part to code, so a poll finds no file or the whole number. The mode
// after the game is written earlier, so it is complete once this has a value.
std::optional<int> tmux_pane::exit_code() const {
  const std::string text = read_file("code");
  if (text.empty()) return std::nullopt;
  return std::stoi(text);
}

tmux_pane::cursor_state tmux_pane::cursor() const {
  cursor_state state;
  int shown = 0;
  if (std::sscanf(tmux("display-message -p '#{cursor_y} #{cursor_x} #{cursor_flag}'").c_str(), "%d %d %d",
                  &state.row, &state.column, &shown) != 3)
    return {};
  // tmux counts from 0: a cursor after "> EA" is at its column 4, given here as 5. A failed query
  // returns row 0 and column 0, which no real cursor has.
  return {state.row + 1, state.column + 1, shown != 0};
}

std::string tmux_pane::standard_error() const {
  return read_file("errors");
}

void tmux_pane::close() const {
  tmux("kill-pane");
}

std::string tmux_pane::mode_before() const {
  return read_file("before");
}

std::string tmux_pane::mode_after() const {
  return read_file("after");
}

}  // namespace term_e2e
