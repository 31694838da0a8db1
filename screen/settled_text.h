// What is new on a settled screen: the one rule by which a reader who cannot see the page (the
// terminal's plain line mode, a transcript, a browser's live region) follows the game as
// lines of text. Pure and single-threaded: the caller feeds the text of each frame it takes,
// with the time, and asks at its own pace whether the screen has settled.
//
// A screen has settled when nothing but digits has changed on it for settle_ms and the game
// waits for a key; each settled screen is told once. Of it, only the rows that are new since
// the settled screen before are told, in order, trailing spaces trimmed, each run of blank
// rows between, before or after them as one blank line. Not new:
// - a row that changed only in its digits (a digit and a space count as the same, so a number
//   that grows into the space beside it, as the clock's minutes do, is the same row);
// - a running clock: a row whose digits changed while the screen settled, or, on a screen the
//   game waits on in a paced loop, the first row that reads as minutes and seconds. Its text is
//   told apart (the time left);
// - a screen the game waits on in a paced loop waits for a command typed at its lowest row of
//   text, the prompt, which is told apart too and never among the lines;
// - the row of the last prompt showing the line typed at it (the echo of the command), on the
//   screen that follows it.
// Where keys go to the game one by one (no line entered since the screen was told), typing at
// a prompt (one row whose text grows or shrinks at its end, nothing else changed) is no
// change: the screen settles while the player types, and its prompt is the row as it stood
// before the typing. After a line entered it is a change like any other: the game's echo of
// the line, which keeps the screen from settling before the game has taken it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the game does now, as the front end knows it (front_end::program_waits_for_key).
enum class game_wait {
  none,           // it runs: the screen may be on its way
  for_key,        // it waits for a key, with its screen drawn
  in_paced_loop,  // it waits for keys in a loop that redraws at a fixed rate (a command prompt)
};

struct settled_screen {
  // The rows that are new, as the reader gets them; "" for a run of blank rows.
  std::vector<std::string> lines;
  // When the screen waits for a command: the prompt's text, trimmed, then one space ("> ").
  std::string prompt;
  // The running clock's text, without the spaces around it ("9:41.250"); empty when none runs.
  std::string clock;
  // Whether a command was entered at the prompt of the settled screen before (an empty line
  // is a command too), and its text.
  bool after_command = false;
  std::string command;
};

class settled_text {
 public:
  // Long enough for the game's passes to show a running clock's digits changing more than once,
  // short enough not to keep a reader waiting.
  static constexpr int64_t default_settle_ms = 300;

  explicit settled_text(int64_t settle_ms = default_settle_ms) : settle_ms_(settle_ms) {}

  // The text of a frame just taken, row after row (code page 437, a character per cell), seen
  // at now_ms (any clock that never goes back).
  void see(const std::vector<std::string>& rows, int64_t now_ms);

  // The player entered line (its keys and Enter went to the game just now): after a prompt it
  // is the command. The screen that follows is told even when it looks like the one before.
  void entered(std::string_view line, int64_t now_ms);
  // The player pressed a key where keys go to the game one by one; code: its PC key code (below
  // 256 the character it types; 13 Enter, 8 Backspace). A screen not yet told is told first,
  // settled or not: the player has answered it. Enter ends a line: after a prompt, the command
  // is what was typed since the screen was told, as typed (in UTF-8), Backspace taking back
  // the last character. Returns whether the key told a screen first (it answers one that was
  // not told yet): what was typed before it belongs to the screen before.
  bool key_pressed(int64_t now_ms, int32_t code);

  // The screen, once, when it has settled at now_ms with the game doing what wait says.
  // Nothing while it changes or before the game waits, nor again once told (until it changes
  // or a line is entered), nor for a prompt at which only typing has changed.
  std::optional<settled_screen> take(int64_t now_ms, game_wait wait);
  // Whether a screen is yet to be told: it changed (or a line was entered) since the last one
  // told, so that take may give it once time passes or the game comes to wait, neither of
  // which a frame announces. A caller whose loop sleeps until an event looks again soon
  // while this holds.
  bool settling() const { return !told_ || queued_.has_value(); }

  // The seconds left on the running clock as last seen, counted on since at now_ms (the clock
  // runs while other screens are shown); nothing before a clock has run.
  std::optional<int64_t> seconds_left(int64_t now_ms) const;

 private:
  struct prompt_place {
    int row = -1;  // -1: the settled screen before was no prompt
    std::string text;
  };

  // The screen as it stands: what is new, its clock and its prompt; marks it told.
  std::optional<settled_screen> settle_now(int64_t now_ms, game_wait wait);

  int64_t settle_ms_;
  std::vector<std::string> rows_;      // the latest frame
  std::vector<std::string> at_still_;  // the frame since which only digits (and typing) changed
  int64_t still_since_ = 0;
  int typing_row_ = -1;                   // the row typed at since still_since_; -1: none
  std::string typing_base_;               // that row before the typing, trimmed
  bool told_ = true;                      // the screen settled since still_since_ was told
  game_wait wait_ = game_wait::none;      // what the game did as take last heard
  std::optional<settled_screen> queued_;  // told at a key, not yet taken
  std::vector<std::string> told_masked_;  // the last told screen, digits and spaces masked
  prompt_place prompt_;                   // the last told screen's prompt
  bool line_given_ = false;               // a line was entered since the last told screen
  bool entered_ = false;                  // ... at its prompt: a command
  std::string command_;
  std::string typed_;   // typed since the last told screen, keys one by one
  int clock_row_ = -1;  // the row the clock last ran in
  std::optional<double> clock_seconds_;
  int64_t clock_seen_at_ = 0;
};

// The seconds a clock's text of minutes and seconds shows ("  9:41.250", " 10: 0.000"), its
// fraction dropped; nothing when the text is no such clock.
std::optional<int64_t> clock_text_seconds(std::string_view text);
