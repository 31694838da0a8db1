/*
 * Feeds pairs of KeyboardEvent code and key, with the Ctrl state, to dom_key_code and compares the
 * result with the key code the game expects. The table covers typed characters, dead keys, the
 * number pad, function and cursor keys, modifiers and keys that give nothing. A typed character is
 * taken from key, so the layout decides it, while code tells apart keys that share a key text,
 * such as the two Shift keys.
 */
#include "web/web_keys.h"

#include <gtest/gtest.h>

#include "input/keyboard.h"

// KeyboardEvent's code and key as Chromium reports them for each key (a US layout unless named).
TEST(WebKeys, KeyEventsGiveTheirCodes) {
  struct Case {
    const char* name;
    const char* code;
    // UTF-8 text, decoded before the range check: the bytes C3 A4 give 0x03 * 64 + 0x24 = 0xE4,
    // which fits Latin-1 and is returned as it is. A lone C3 is an incomplete sequence and gives
    // 0.
    const char* key;
    // In these rows Ctrl changes the result for Pause alone, which becomes key_break; a letter or
    // digit keeps its plain code.
    bool ctrl;
    // A character outside Latin-1 or a dead key expects key_code_zero_char, while a key that is
    // not reported expects 0; keep the two apart when adding rows.
    int32_t expected;
  };
  // F1 to F10 rise by 256 a key, so F9 is 15104 + 8 * 256 = 17152. F11 does not continue that run
  // and needs a rule of its own.
  const Case cases[] = {
      {"letter", "KeyA", "a", false, 'a'},
      {"capital (Shift or Caps Lock)", "KeyA", "A", false, 'A'},
      {"Ctrl+letter: the letter, the pipeline adds Ctrl", "KeyA", "a", true, 'a'},
      {"Ctrl+Shift+letter", "KeyA", "A", true, 'A'},
      {"Space", "Space", " ", false, 32},
      {"Shift+digit", "Digit1", "!", false, '!'},
      {"Ctrl+digit", "Digit3", "3", true, '3'},
      {"German layout: the Z key types y", "KeyZ", "y", false, 'y'},
      {"Latin-1 letter", "Quote", "\xC3\xA4", false, 0xE4},
      {"Cyrillic letter", "KeyA", "\xD1\x84", false, key_code_zero_char},
      {"euro sign", "KeyE", "\xE2\x82\xAC", false, key_code_zero_char},
      {"a character outside the basic plane", "KeyA", "\xF0\x9F\x98\x80", false, key_code_zero_char},
      {"dead key", "BracketLeft", "Dead", false, key_code_zero_char},
      {"Backspace", "Backspace", "Backspace", false, 8},
      {"Tab", "Tab", "Tab", false, 9},
      {"Enter", "Enter", "Enter", false, 13},
      {"keypad Enter", "NumpadEnter", "Enter", false, 13},
      {"Escape", "Escape", "Escape", false, 27},
      {"Delete", "Delete", "Delete", false, 0x5300},
      {"keypad point, Num Lock off", "NumpadDecimal", "Delete", false, 0x5300},
      {"keypad point, Num Lock on", "NumpadDecimal", ".", false, '.'},
      {"keypad 7, Num Lock on", "Numpad7", "7", false, '7'},
      {"keypad 7, Num Lock off", "Numpad7", "Home", false, 0x4700},
      {"keypad 8, Num Lock off", "Numpad8", "ArrowUp", false, 0x4800},
      {"keypad 5, Num Lock off", "Numpad5", "Clear", false, 0},
      {"keypad plus", "NumpadAdd", "+", false, '+'},
      {"F1", "F1", "F1", false, 15104},
      {"F9", "F9", "F9", false, 17152},
      {"F10", "F10", "F10", false, 17408},
      {"F11", "F11", "F11", false, 34048},
      {"F12", "F12", "F12", false, 34304},
      {"F13", "F13", "F13", false, 0},
      {"Left", "ArrowLeft", "ArrowLeft", false, 19200},
      {"Up", "ArrowUp", "ArrowUp", false, 18432},
      {"Right", "ArrowRight", "ArrowRight", false, 19712},
      {"Down", "ArrowDown", "ArrowDown", false, 20480},
      {"Page Up", "PageUp", "PageUp", false, 18688},
      {"Page Down", "PageDown", "PageDown", false, 20736},
      {"Home", "Home", "Home", false, 18176},
      {"End", "End", "End", false, 20224},
      {"Insert", "Insert", "Insert", false, 20992},
      {"left Shift", "ShiftLeft", "Shift", false, key_left_shift},
      {"right Shift", "ShiftRight", "Shift", false, key_right_shift},
      {"left Ctrl", "ControlLeft", "Control", true, key_left_ctrl},
      {"right Ctrl", "ControlRight", "Control", true, key_right_ctrl},
      {"left Alt", "AltLeft", "Alt", false, key_left_alt},
      {"right Alt", "AltRight", "Alt", false, key_right_alt},
      {"AltGr: the right Alt key by its place", "AltRight", "AltGraph", false, key_right_alt},
      {"Pause", "Pause", "Pause", false, key_pause},
      {"Ctrl+Pause is Break", "Pause", "Pause", true, key_break},
      {"Ctrl+Break as Chromium names it", "Pause", "Cancel", true, key_break},
      {"Caps Lock (its lock state is the key)", "CapsLock", "CapsLock", false, 0},
      {"Num Lock", "NumLock", "NumLock", false, 0},
      {"the system key", "MetaLeft", "Meta", false, 0},
      {"a key the layout does not know", "IntlRo", "Unidentified", false, 0},
      {"empty", "", "", false, 0},
      {"a broken UTF-8 sequence", "KeyA", "\xC3", false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(dom_key_code(c.code, c.key, c.ctrl), c.expected) << c.name;
}
