// The terminal's keys end to end: keys beyond ASCII, Ctrl+Space and the keypad, sent by tmux
// to the real gloamfiend-term, reach the game as one key each. The command line takes only
// letters and Space, so a key shows through what it does: it ends the intro (a pair in
// key_buffer), then, typed between E and X at the prompt, adds nothing to the line (it came
// as one key and not as the letters of its escape sequence), or a space, or enters the line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "tests/term/terminal_driver.h"

namespace {

using term_e2e::tmux_pane;

constexpr const char* first_scene = "A cold breeze brushes past you. On a moonless night and not a";
constexpr const char* scene_east = "With every step, the echo of your shoes making contact with";

// The command entry under a scene, with the clock that shows once it has emptied the key
// queues, and the line typed so far on row 22.
::testing::AssertionResult wait_for_entry(terminal_game& game, const std::string& scene,
                                          const std::string& line) {
  return game.wait_for("\"" + line + "\" under \"" + scene + "\"", [&](const screen_grid& grid) {
    return row_reads(grid, 20, scene) && row_reads(grid, 22, line) && shows_clock(grid);
  });
}

// Where the keypad's keys come from: the terminal's keypad mode and the terminfo entry the
// game reads.
enum class keypad { application_raw, application_named, numeric };

// A terminfo entry like tmux's whose keypad_xmit leaves the keypad in numeric mode, as in a
// terminal that ignores the application keypad: compiled into a folder of its own, removed
// with the object.
class numeric_keypad_terminfo {
 public:
  numeric_keypad_terminfo() {
    char folder[] = "/tmp/gloam-terminfo-XXXXXX";
    if (!mkdtemp(folder)) return;
    folder_ = folder;
    std::ofstream(folder_ + "/entry") << "tmux-numeric-keypad|tmux with the keypad in numeric mode,\n"
                                         "\tsmkx=\\E[?1h, rmkx=\\E[?1l, use=tmux-256color,\n";
    const std::string tic = "tic -x -o " + folder_ + " " + folder_ + "/entry 2>/dev/null";
    compiled_ = std::system(tic.c_str()) == 0;
  }
  ~numeric_keypad_terminfo() {
    if (!folder_.empty()) std::system(("rm -rf " + folder_).c_str());
  }
  numeric_keypad_terminfo(const numeric_keypad_terminfo&) = delete;
  numeric_keypad_terminfo& operator=(const numeric_keypad_terminfo&) = delete;

  bool compiled() const { return compiled_; }
  std::string environment() const { return "TERMINFO=" + folder_ + " TERM=tmux-numeric-keypad"; }

 private:
  std::string folder_;
  bool compiled_ = false;
};

// tmux sends a keypad key by the pane's keypad mode: ESC O and a final in application mode
// (which the game's keypad(stdscr, TRUE) switches on through the entry's keypad_xmit), the
// character in numeric mode. Under tmux-256color's entry ncurses names none of the sequences;
// under xterm-256color's it names 7, 9, 5, 1, 3 and Enter.
std::string environment_for(keypad mode, const numeric_keypad_terminfo& numeric) {
  switch (mode) {
    case keypad::application_raw:
      return "";
    case keypad::application_named:
      return "TERM=xterm-256color";
    case keypad::numeric:
      return numeric.environment();
  }
  return "";
}

struct key_case {
  const char* name;
  keypad mode;
  std::function<void(const tmux_pane&)> press;
  const char* scene;  // row 20 after E, the key and X
  const char* line;   // row 22 then
};

// The key ends the intro, then goes between E and X at the prompt. A case that fails returns
// here and the next case still runs.
void press_at_intro_and_prompt(const key_case& c, const numeric_keypad_terminfo& numeric) {
  SCOPED_TRACE(c.name);
  terminal_game game({80, 30, environment_for(c.mode, numeric), ""});
  ASSERT_TRUE(game.wait_for_intro());
  c.press(game.pane());
  ASSERT_TRUE(wait_for_entry(game, first_scene, ">"));
  game.pane().type("e");
  ASSERT_TRUE(wait_for_entry(game, first_scene, "> E"));
  c.press(game.pane());
  // Enter starts a new command entry, which empties the queues: X waits for it.
  ASSERT_TRUE(wait_for_entry(game, c.scene, std::string(c.scene) == first_scene ? "> E" : ">"));
  game.pane().type("x");
  ASSERT_TRUE(wait_for_entry(game, c.scene, c.line));
}

TEST(TermPaneKeys, EachKeyReachesTheGameAsOneKey) {
  auto named = [](const char* key) { return [key](const tmux_pane& pane) { pane.keys({key}); }; };
  auto typed = [](const char* text) { return [text](const tmux_pane& pane) { pane.type(text); }; };
  const key_case cases[] = {
      {"Latin-1 letter", keypad::application_raw, typed("é"), first_scene, "> EX"},
      {"Cyrillic letter", keypad::application_raw, typed("ж"), first_scene, "> EX"},
      {"Ctrl+Space types a space", keypad::application_raw, named("C-Space"), first_scene, "> E X"},
      {"application keypad 0", keypad::application_raw, named("KP0"), first_scene, "> EX"},
      {"application keypad plus", keypad::application_raw, named("KP+"), first_scene, "> EX"},
      {"application keypad point", keypad::application_raw, named("KP."), first_scene, "> EX"},
      {"application keypad Enter", keypad::application_raw, named("KPEnter"), scene_east, "> X"},
      {"Alt with application keypad 5", keypad::application_raw, named("M-KP5"), first_scene, "> EX"},
      {"named application keypad 7", keypad::application_named, named("KP7"), first_scene, "> EX"},
      {"named application keypad 5", keypad::application_named, named("KP5"), first_scene, "> EX"},
      {"named application keypad Enter", keypad::application_named, named("KPEnter"), scene_east, "> X"},
      {"numeric keypad 3", keypad::numeric, named("KP3"), first_scene, "> EX"},
      {"numeric keypad divide", keypad::numeric, named("KP/"), first_scene, "> EX"},
      {"numeric keypad Enter", keypad::numeric, named("KPEnter"), scene_east, "> X"},
  };
  const numeric_keypad_terminfo numeric;
  ASSERT_TRUE(numeric.compiled()) << "tic could not compile the numeric keypad's terminfo entry";
  for (const key_case& c : cases) press_at_intro_and_prompt(c, numeric);
}

}  // namespace
