#include "term/term_keys.h"

#include <curses.h>

#include "runtime/front_end.h"

namespace {

constexpr int32_t code_enter = 13;
constexpr int32_t code_backspace = 8;
constexpr int32_t code_tab = 9;
constexpr int32_t code_escape = 27;

// The PC code of function key n (1 to 12).
int32_t function_key(int n) {
  if (n <= 10) return (0x3B + n - 1) * 256;
  return n == 11 ? 0x8500 : 0x8600;
}

// A key with the modifier held around it, as the window gives a key pressed with it held.
std::vector<key_event> held_around(int32_t modifier, int32_t code) {
  return {{modifier, true}, {code, true}, {code, false}, {modifier, false}};
}

term_key tapped(int32_t code) {
  return {term_key_kind::pipeline, {{code, true}, {code, false}}};
}

term_key modified(int32_t modifier, int32_t code) {
  return {term_key_kind::pipeline, held_around(modifier, code)};
}

term_key from_character(int c) {
  switch (c) {
    case 3:
      return {term_key_kind::ctrl_break, {{key_break, true}, {key_break, false}}};
    case pause_character:
      return {term_key_kind::pause, {{key_pause, true}, {key_pause, false}}};
    case 10:
    case 13:
      return tapped(code_enter);
    case 9:
      return tapped(code_tab);
    case 8:
    case 127:  // what terminals send for Backspace
      return tapped(code_backspace);
    case 27:
      return tapped(code_escape);
    default:
      break;
  }
  // Ctrl+Space arrives as character 0; the window gives Space with Ctrl held.
  if (c == 0) return modified(key_left_ctrl, ' ');
  // Ctrl with a letter arrives as the letter's place in the alphabet.
  if (c >= 1 && c <= 26) return modified(key_left_ctrl, 'a' + c - 1);
  if (c >= 32 && c <= 126) return tapped(c);
  // Beyond ASCII the window gives a Latin-1 character its own code and any other character
  // (Cyrillic, Greek, the euro sign, ...) the code of a key that produces character code 0.
  // The C1 controls between them come from no key.
  if (c >= 0xA0 && c <= 0xFF) return tapped(c);
  if (c > 0xFF) return tapped(key_code_zero_char);
  return {};
}

term_key from_curses_key(int key) {
  struct named {
    int curses_key;
    int32_t code;
  };
  static constexpr named plain[] = {
      {KEY_UP, 0x4800},
      {KEY_DOWN, 0x5000},
      {KEY_LEFT, 0x4B00},
      {KEY_RIGHT, 0x4D00},
      {KEY_HOME, 0x4700},
      {KEY_END, 0x4F00},
      {KEY_PPAGE, 0x4900},
      {KEY_NPAGE, 0x5100},
      {KEY_IC, 0x5200},
      {KEY_DC, 0x5300},
      {KEY_BACKSPACE, code_backspace},
      {KEY_ENTER, code_enter},
      // The keypad's corners and centre as xterm's terminfo names its application keypad's
      // 7, 9, 1, 3 and 5: the digits, as the window gives these keys with Num Lock on.
      {KEY_A1, '7'},
      {KEY_A3, '9'},
      {KEY_C1, '1'},
      {KEY_C3, '3'},
      {KEY_B2, '5'},
  };
  static constexpr named shifted[] = {
      {KEY_BTAB, code_tab}, {KEY_SLEFT, 0x4B00}, {KEY_SRIGHT, 0x4D00}, {KEY_SHOME, 0x4700},
      {KEY_SEND, 0x4F00},   {KEY_SDC, 0x5300},   {KEY_SIC, 0x5200},
  };
  if (key == KEY_RESIZE) return {term_key_kind::resize, {}};
  for (const named& n : plain) {
    if (n.curses_key == key) return tapped(n.code);
  }
  for (const named& n : shifted) {
    if (n.curses_key == key) return modified(key_left_shift, n.code);
  }
  // Terminals number Shift+F1 to F12 as F13 to F24 and Ctrl+F1 to F12 as F25 to F36.
  if (key >= KEY_F(1) && key <= KEY_F(12)) return tapped(function_key(key - KEY_F(0)));
  if (key >= KEY_F(13) && key <= KEY_F(24)) return modified(key_left_shift, function_key(key - KEY_F(12)));
  if (key >= KEY_F(25) && key <= KEY_F(36)) return modified(key_left_ctrl, function_key(key - KEY_F(24)));
  return {};
}

// What the application keypad's sequence ESC O final_character stands for: the character its
// key types in numeric mode, which is what the window gives for the keypad's keys with Num
// Lock on.
constexpr int keypad_centre = 0;  // ESC O E: the centre key without Num Lock, no code
constexpr int no_keypad_key = -1;

int keypad_character(int final_character) {
  struct keypad_key {
    int final_character, character;
  };
  static constexpr keypad_key keys[] = {
      {'M', code_enter}, {'k', '+'}, {'m', '-'},      {'j', '*'}, {'o', '/'},           {'n', '.'},
      {'l', ','},        {'X', '='}, {'I', code_tab}, {' ', ' '}, {'E', keypad_centre},
  };
  if (final_character >= 'p' && final_character <= 'y') return '0' + final_character - 'p';
  for (const keypad_key& k : keys) {
    if (k.final_character == final_character) return k.character;
  }
  return no_keypad_key;
}

}  // namespace

term_key translate_key(int key, bool is_character, bool alt) {
  term_key translated = is_character ? from_character(key) : from_curses_key(key);
  if (!alt || translated.kind != term_key_kind::pipeline) return translated;
  // Alt+Enter switches the window's full-screen modes; a terminal has none.
  if (translated.events.size() == 2 && translated.events[0].code == code_enter) return {};
  translated.events.insert(translated.events.begin(), {key_left_alt, true});
  translated.events.push_back({key_left_alt, false});
  return translated;
}

std::vector<reported_key> key_sequences::take(int key, bool is_character) {
  const bool escape = is_character && key == code_escape;
  const bool letter_o = is_character && key == 'O';
  switch (state_) {
    case state::plain:
      if (!escape) return {{key, is_character, false}};
      state_ = state::after_escape;
      return {};
    case state::after_escape:
      keypad_alt_ = false;
      state_ = escape ? state::after_two_escapes : letter_o ? state::after_escape_o : state::plain;
      if (state_ != state::plain) return {};
      return {{key, is_character, true}};
    case state::after_two_escapes:
      // Alt+Escape, unless an application keypad sequence follows: Alt with a keypad key.
      keypad_alt_ = true;
      state_ = letter_o ? state::after_escape_o : state::plain;
      if (letter_o) return {};
      return then({{code_escape, true, true}}, key, is_character);
    case state::after_escape_o: {
      state_ = state::plain;
      const int typed = is_character ? keypad_character(key) : no_keypad_key;
      if (typed == keypad_centre) return {};
      if (typed != no_keypad_key) return {{typed, true, keypad_alt_}};
      // Alt+O, then this key on its own.
      return then(escape_o(), key, is_character);
    }
  }
  return {};
}

std::vector<reported_key> key_sequences::flush() {
  const state waiting = state_;
  state_ = state::plain;
  switch (waiting) {
    case state::plain:
      return {};
    case state::after_escape:
      return {{code_escape, true, false}};
    case state::after_two_escapes:
      return {{code_escape, true, true}};
    case state::after_escape_o:
      return escape_o();
  }
  return {};
}

std::vector<reported_key> key_sequences::escape_o() const {
  std::vector<reported_key> keys;
  if (keypad_alt_) keys.push_back({code_escape, true, true});
  keys.push_back({'O', true, true});
  return keys;
}

std::vector<reported_key> key_sequences::then(std::vector<reported_key> keys, int key, bool is_character) {
  for (const reported_key& next : take(key, is_character)) keys.push_back(next);
  return keys;
}
