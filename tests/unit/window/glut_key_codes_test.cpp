/*
 * Checks the translation of GLUT's keyboard callbacks into the game's key codes. Character
 * callbacks go through character_key_code, which undoes the control characters that Ctrl produces,
 * and special callbacks go through special_key_code. Between them stands shift_for_character,
 * which decides whether Shift is really down when Caps Lock may have been reported as Shift.
 */
#include "window/glut_key_codes.h"

#include <gtest/gtest.h>

#include "input/keyboard.h"

// With Ctrl, the values 1 to 26 become letters again: 1 + 96 is 'a', and with Shift 1 + 64 is 'A'.
// The value 10 is the exception and gives Enter, 13, so it must be tested before the letter range;
// 13 itself gives 'm'.
TEST(GlutKeys, CharacterCallbacksGiveTheirCodes) {
  struct Case {
    const char* name;
    // Unsigned, so that 233 stays 233 and does not turn negative where char is signed.
    unsigned char key;
    bool ctrl, shift;
    int32_t code;
  };
  const Case cases[] = {
      {"letter", 'a', false, false, 'a'},
      {"capital", 'A', false, true, 'A'},
      {"Ctrl+A arrives as 1", 1, true, false, 'a'},
      {"Ctrl+Shift+A arrives as 1", 1, true, true, 'A'},
      {"Ctrl+Z arrives as 26", 26, true, false, 'z'},
      {"Ctrl+Shift+Z arrives as 26", 26, true, true, 'Z'},
      {"Ctrl+Enter as line feed", 10, true, false, 13},
      {"Ctrl+Shift+Enter as line feed", 10, true, true, 13},
      {"Ctrl+M arrives as 13", 13, true, false, 'm'},
      {"line feed without Ctrl", 10, false, false, 10},
      {"control character without Ctrl", 3, false, false, 3},
      {"Ctrl+[ is Escape, not a letter", 27, true, false, 27},
      {"Ctrl+digit", '1', true, false, '1'},
      {"Ctrl+letter that arrives as the letter", 'q', true, false, 'q'},
      {"Delete", 127, false, false, 0x5300},
      {"Ctrl+Delete", 127, true, false, 0x5300},
      {"character 0", 0, true, false, 0},
      {"character above 127", 233, false, true, 233},
  };
  for (const Case& c : cases) EXPECT_EQ(character_key_code(c.key, c.ctrl, c.shift), c.code) << c.name;
}

// The rows amount to held || (reported && !caps_on): a held key settles it, and a report alone
// counts only while Caps Lock is off.
TEST(GlutKeys, ShiftIsTheHeldShiftKeyNotCapsLock) {
  struct Case {
    const char* name;
    bool reported, held, caps_on;
    bool shift;
  };
  const Case cases[] = {
      {"nothing", false, false, false, false},
      {"Shift held", true, true, false, true},
      {"Shift held with Caps Lock", true, true, true, true},
      {"Caps Lock reported as Shift", true, false, true, false},
      {"Shift pressed before the window had the keyboard", true, false, false, true},
      {"held although not reported", false, true, false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shift_for_character(c.reported, c.held, c.caps_on), c.shift) << c.name;
}

// The rows 0, 13, 118 and -1 lie just outside the accepted ranges and must give 0. Special key 111
// gives 0 too, as Delete gets its code from character 127.
TEST(GlutKeys, SpecialCallbacksGiveTheirCodes) {
  struct Case {
    const char* name;
    int glut_key;
    int32_t code;
  };
  const Case cases[] = {
      {"F1", 1, 15104},
      {"F5", 5, 16128},
      {"F10", 10, 17408},
      {"F11", 11, 34048},
      {"F12", 12, 34304},
      {"Left", 100, 19200},
      {"Up", 101, 18432},
      {"Right", 102, 19712},
      {"Down", 103, 20480},
      {"Page Up", 104, 18688},
      {"Page Down", 105, 20736},
      {"Home", 106, 18176},
      {"End", 107, 20224},
      {"Insert", 108, 20992},
      {"left Shift", 112, key_left_shift},
      {"right Shift", 113, key_right_shift},
      {"left Ctrl", 114, key_left_ctrl},
      {"right Ctrl", 115, key_right_ctrl},
      {"left Alt", 116, key_left_alt},
      {"right Alt", 117, key_right_alt},
      {"no key 0", 0, 0},
      {"no key 13", 13, 0},
      {"Num Lock", 109, 0},
      {"Begin", 110, 0},
      {"special Delete", 111, 0},
      {"past the modifiers", 118, 0},
      {"negative", -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(special_key_code(c.glut_key), c.code) << c.name;
}
