// What the terminal's keys give the keyboard pipeline: each key a press followed by its
// release, with the PC key codes the window would give, so both queues see the same. Pure
// mappings from what ncurses reports (a character or a KEY_ code, and whether Escape came just
// before it, which is how terminals send Alt), and the escape sequences ncurses leaves to us.
#pragma once

#include <cstdint>
#include <vector>

// One call into the pipeline: press_key(code) when press, else release_key(code).
struct key_event {
  int32_t code;
  bool press;
  friend bool operator==(const key_event&, const key_event&) = default;
};

// What the front end does with a key besides the pipeline.
enum class term_key_kind {
  pipeline,    // give events to the pipeline
  pause,       // Ctrl+S: the Pause key
  ctrl_break,  // Ctrl+C: Ctrl+Break
  resize,      // the terminal changed size
  ignored,     // a key the PC has no code for, or Alt+Enter
};

struct term_key {
  term_key_kind kind = term_key_kind::ignored;
  std::vector<key_event> events;
};

// The character the player presses for Pause, named in --help.
constexpr int pause_character = 19;  // Ctrl+S

// key: a character (a Unicode code point) when is_character, else an ncurses KEY_ code. alt:
// the key came right after an Escape.
term_key translate_key(int key, bool is_character, bool alt);

// One key as ncurses reported it, with Alt: what translate_key takes.
struct reported_key {
  int key;
  bool is_character;
  bool alt;
  friend bool operator==(const reported_key&, const reported_key&) = default;
};

// Puts keys back together from ncurses' reports, one get_wch at a time. Escape before a key is
// Alt with it. ESC O and a final character is a key of the keypad in application mode (which
// keypad(stdscr, TRUE) switches on) that the terminal's terminfo entry does not name, so
// ncurses hands it on byte by byte: it becomes the character that key types in numeric mode,
// with Alt when one more Escape came before it.
class key_sequences {
 public:
  // One report; the keys it completes, in order.
  std::vector<reported_key> take(int key, bool is_character);
  // Nothing more has come: an Escape (or ESC O) still waiting is the key itself.
  std::vector<reported_key> flush();

 private:
  enum class state { plain, after_escape, after_two_escapes, after_escape_o };
  // What a waiting ESC O (after one or two Escapes) gives when no keypad key follows.
  std::vector<reported_key> escape_o() const;
  // keys, then what take makes of the next report.
  std::vector<reported_key> then(std::vector<reported_key> keys, int key, bool is_character);

  state state_ = state::plain;
  bool keypad_alt_ = false;  // two Escapes came before the waiting ESC O
};
