/*
 * Checks the two steps that turn what ncurses reports into key events. A key_sequences object
 * gathers reports one at a time into keys that carry an Alt flag, holding an Escape back until a
 * later report or a flush settles its meaning; translate_key then gives a key its kind and its
 * presses and releases. The steps are tested apart, each from a table, but a reported_key lists
 * its values in the order translate_key takes them: the number, character or KEY_ code, Alt. Lists
 * are compared whole, so the order of events and keys counts as much as their content.
 */
#include "term/term_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "input/keyboard.h"

namespace {

std::vector<key_event> tap(int32_t code) {
  return {{code, true}, {code, false}};
}
// The modifier goes down first and comes up last, so it is held for both the press and the release
// of the key it changes.
std::vector<key_event> with(int32_t modifier, int32_t code) {
  return {{modifier, true}, {code, true}, {code, false}, {modifier, false}};
}

TEST(TermKeys, EachKeyIsThePressAndReleaseTheWindowWouldGive) {
  struct Case {
    const char* name;
    int key;
    // ncurses numbers its KEY_ codes from just above 255, where Unicode characters have numbers
    // too, so the number alone does not identify a key: KEY_UP is 259, which is also the character
    // U+0103.
    bool is_character, alt;
    term_key_kind kind;
    // Empty for an ignored key and for a resize; ctrl_break and pause still carry the tap of their
    // own key, beside the kind that sets them apart.
    std::vector<key_event> events;
  };
  // A Ctrl letter arrives 96 below its lower-case code, so 1 gives 97, the letter a. Some of these
  // numbers belong to other keys first: 8 is Backspace, 9 Tab, 10 and 13 Enter, 3 Ctrl+Break and
  // 19 Pause. Cursor and function keys have their PC scan code in the high byte over a zero low
  // byte: Up, scan code 0x48, is 0x4800. F13 lies 12 above F1 and becomes Shift with F1. Latin-1
  // letters keep their code, while the characters from 0x100 up share key_code_zero_char.
  const Case cases[] = {
      {"letter", 'e', true, false, term_key_kind::pipeline, tap('e')},
      {"capital", 'E', true, false, term_key_kind::pipeline, tap('E')},
      {"space", ' ', true, false, term_key_kind::pipeline, tap(' ')},
      {"Enter as carriage return", 13, true, false, term_key_kind::pipeline, tap(13)},
      {"Enter as line feed", 10, true, false, term_key_kind::pipeline, tap(13)},
      {"keypad Enter", KEY_ENTER, false, false, term_key_kind::pipeline, tap(13)},
      {"Backspace as DEL", 127, true, false, term_key_kind::pipeline, tap(8)},
      {"Backspace as BS", 8, true, false, term_key_kind::pipeline, tap(8)},
      {"Backspace decoded", KEY_BACKSPACE, false, false, term_key_kind::pipeline, tap(8)},
      {"Tab", 9, true, false, term_key_kind::pipeline, tap(9)},
      {"Shift+Tab", KEY_BTAB, false, false, term_key_kind::pipeline, with(key_left_shift, 9)},
      {"Escape", 27, true, false, term_key_kind::pipeline, tap(27)},
      {"Up", KEY_UP, false, false, term_key_kind::pipeline, tap(0x4800)},
      {"Down", KEY_DOWN, false, false, term_key_kind::pipeline, tap(0x5000)},
      {"Left", KEY_LEFT, false, false, term_key_kind::pipeline, tap(0x4B00)},
      {"Right", KEY_RIGHT, false, false, term_key_kind::pipeline, tap(0x4D00)},
      {"Home", KEY_HOME, false, false, term_key_kind::pipeline, tap(0x4700)},
      {"End", KEY_END, false, false, term_key_kind::pipeline, tap(0x4F00)},
      {"Delete", KEY_DC, false, false, term_key_kind::pipeline, tap(0x5300)},
      {"F1", KEY_F(1), false, false, term_key_kind::pipeline, tap(0x3B00)},
      {"F10", KEY_F(10), false, false, term_key_kind::pipeline, tap(0x4400)},
      {"F11", KEY_F(11), false, false, term_key_kind::pipeline, tap(0x8500)},
      {"F12", KEY_F(12), false, false, term_key_kind::pipeline, tap(0x8600)},
      {"Shift+F1 numbered F13", KEY_F(13), false, false, term_key_kind::pipeline,
       with(key_left_shift, 0x3B00)},
      {"Ctrl+A", 1, true, false, term_key_kind::pipeline, with(key_left_ctrl, 'a')},
      {"Ctrl+Z", 26, true, false, term_key_kind::pipeline, with(key_left_ctrl, 'z')},
      {"Alt+X", 'x', true, true, term_key_kind::pipeline, with(key_left_alt, 'x')},
      {"Alt+Up", KEY_UP, false, true, term_key_kind::pipeline, with(key_left_alt, 0x4800)},
      {"Alt+Enter does nothing", 13, true, true, term_key_kind::ignored, {}},
      {"Ctrl+C is Ctrl+Break", 3, true, false, term_key_kind::ctrl_break, tap(key_break)},
      {"Ctrl+S is Pause", 19, true, false, term_key_kind::pause, tap(key_pause)},
      {"resize", KEY_RESIZE, false, false, term_key_kind::resize, {}},
      {"a key without a PC code", KEY_F(40), false, false, term_key_kind::ignored, {}},
      {"Latin-1 letter é", 0xE9, true, false, term_key_kind::pipeline, tap(0xE9)},
      {"Latin-1 letter ÿ, the last", 0xFF, true, false, term_key_kind::pipeline, tap(0xFF)},
      {"no-break space, the first of Latin-1", 0xA0, true, false, term_key_kind::pipeline, tap(0xA0)},
      {"Alt+é", 0xE9, true, true, term_key_kind::pipeline, with(key_left_alt, 0xE9)},
      {"C1 control, from no key", 0x85, true, false, term_key_kind::ignored, {}},
      {"Cyrillic letter ж", 0x436, true, false, term_key_kind::pipeline, tap(key_code_zero_char)},
      {"the first character beyond Latin-1", 0x100, true, false, term_key_kind::pipeline,
       tap(key_code_zero_char)},
      {"euro sign", 0x20AC, true, false, term_key_kind::pipeline, tap(key_code_zero_char)},
      {"beyond the first plane", 0x1F600, true, false, term_key_kind::pipeline, tap(key_code_zero_char)},
      {"Ctrl+Space as character 0", 0, true, false, term_key_kind::pipeline, with(key_left_ctrl, ' ')},
      {"keypad 7 named upper left", KEY_A1, false, false, term_key_kind::pipeline, tap('7')},
      {"keypad 9 named upper right", KEY_A3, false, false, term_key_kind::pipeline, tap('9')},
      {"keypad 5 named centre", KEY_B2, false, false, term_key_kind::pipeline, tap('5')},
      {"keypad 1 named lower left", KEY_C1, false, false, term_key_kind::pipeline, tap('1')},
      {"keypad 3 named lower right", KEY_C3, false, false, term_key_kind::pipeline, tap('3')},
      {"keypad digit in numeric mode", '4', true, false, term_key_kind::pipeline, tap('4')},
  };
  for (const Case& c : cases) {
    const term_key got = translate_key(c.key, c.is_character, c.alt);
    EXPECT_EQ(got.kind, c.kind) << c.name;
    EXPECT_EQ(got.events, c.events) << c.name;
  }
}

// What ncurses reports one get_wch at a time, and the keys they make once nothing more comes.
TEST(TermKeys, EscapeSequencesAreAltOrTheApplicationKeypad) {
  // One result of get_wch: the value it stored, and whether its return told of a character or of a
  // KEY_ code.
  struct report {
    int key;
    bool is_character;
  };
  struct Case {
    const char* name;
    std::vector<report> reports;
    // The keys from all the take calls and the closing flush together, so a case does not fix
    // which call hands a key over.
    std::vector<reported_key> keys;
  };
  constexpr int esc = 27;
  // A keypad in application mode sends Escape, O and a final character, which for digits and
  // operators is 0x40 above the one on the key: u is 0x75 and gives 0x35, the digit 5. The equals
  // key, sent as X, does not follow that sum. Escape and O are also what Alt+O sends, so only the
  // third report decides: p makes the pair a keypad 0, while a leaves Alt+O and then a plain a. A
  // further Escape in front puts Alt on the keypad key, or is Alt+Escape if no keypad key follows.
  const Case cases[] = {
      {"a character", {{'a', true}}, {{'a', true, false}}},
      {"a KEY_ code", {{KEY_UP, false}}, {{KEY_UP, false, false}}},
      {"Escape alone", {{esc, true}}, {{esc, true, false}}},
      {"Alt+x", {{esc, true}, {'x', true}}, {{'x', true, true}}},
      {"Alt+Up", {{esc, true}, {KEY_UP, false}}, {{KEY_UP, false, true}}},
      {"Alt+Escape", {{esc, true}, {esc, true}}, {{esc, true, true}}},
      {"Alt+O alone", {{esc, true}, {'O', true}}, {{'O', true, true}}},
      {"Alt+O, then a key of no keypad",
       {{esc, true}, {'O', true}, {'a', true}},
       {{'O', true, true}, {'a', true, false}}},
      {"Alt+O, then Alt+x",
       {{esc, true}, {'O', true}, {esc, true}, {'x', true}},
       {{'O', true, true}, {'x', true, true}}},
      {"Alt+O, then a KEY_ code",
       {{esc, true}, {'O', true}, {KEY_DOWN, false}},
       {{'O', true, true}, {KEY_DOWN, false, false}}},
      {"keypad 0", {{esc, true}, {'O', true}, {'p', true}}, {{'0', true, false}}},
      {"keypad 9", {{esc, true}, {'O', true}, {'y', true}}, {{'9', true, false}}},
      {"keypad Enter", {{esc, true}, {'O', true}, {'M', true}}, {{13, true, false}}},
      {"keypad plus", {{esc, true}, {'O', true}, {'k', true}}, {{'+', true, false}}},
      {"keypad minus", {{esc, true}, {'O', true}, {'m', true}}, {{'-', true, false}}},
      {"keypad times", {{esc, true}, {'O', true}, {'j', true}}, {{'*', true, false}}},
      {"keypad divide", {{esc, true}, {'O', true}, {'o', true}}, {{'/', true, false}}},
      {"keypad point", {{esc, true}, {'O', true}, {'n', true}}, {{'.', true, false}}},
      {"keypad comma", {{esc, true}, {'O', true}, {'l', true}}, {{',', true, false}}},
      {"keypad equals", {{esc, true}, {'O', true}, {'X', true}}, {{'=', true, false}}},
      {"keypad Tab", {{esc, true}, {'O', true}, {'I', true}}, {{9, true, false}}},
      {"keypad Space", {{esc, true}, {'O', true}, {' ', true}}, {{' ', true, false}}},
      {"keypad centre without Num Lock gives nothing", {{esc, true}, {'O', true}, {'E', true}}, {}},
      {"Alt+keypad 5", {{esc, true}, {esc, true}, {'O', true}, {'u', true}}, {{'5', true, true}}},
      {"Alt+keypad Enter", {{esc, true}, {esc, true}, {'O', true}, {'M', true}}, {{13, true, true}}},
      {"Alt+Escape, then a key",
       {{esc, true}, {esc, true}, {'x', true}},
       {{esc, true, true}, {'x', true, false}}},
      {"Alt+Escape, then Alt+O alone",
       {{esc, true}, {esc, true}, {'O', true}},
       {{esc, true, true}, {'O', true, true}}},
      {"Alt+Escape, then Alt+O, then a key of no keypad",
       {{esc, true}, {esc, true}, {'O', true}, {'a', true}},
       {{esc, true, true}, {'O', true, true}, {'a', true, false}}},
      {"keypad keys in a row, between letters",
       {{'e', true},
        {esc, true},
        {'O', true},
        {'q', true},
        {esc, true},
        {'O', true},
        {'r', true},
        {'x', true}},
       {{'e', true, false}, {'1', true, false}, {'2', true, false}, {'x', true, false}}},
  };
  for (const Case& c : cases) {
    key_sequences sequences;
    std::vector<reported_key> keys;
    for (const report& r : c.reports) {
      // The result is a list because a report need not give exactly one key: the Escape of Alt+x
      // gives none yet, and a character after Escape and O can release the held Alt+O as well as
      // itself.
      for (const reported_key& k : sequences.take(r.key, r.is_character)) keys.push_back(k);
    }
    // Stands for the moment when nothing more comes: what is still held goes out, a lone Escape as
    // the Escape key and Escape with O as Alt+O.
    for (const reported_key& k : sequences.flush()) keys.push_back(k);
    EXPECT_EQ(keys, c.keys) << c.name;
    // Anything kept past a flush could come out twice or turn the next key into an Alt key.
    EXPECT_TRUE(sequences.flush().empty()) << c.name << ": nothing left after a flush";
  }
}

}  // namespace
