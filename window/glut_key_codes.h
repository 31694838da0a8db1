// The key_hit_codes of freeglut's keyboard callbacks, which the window takes its keys from on
// Windows, and of the Windows key-down messages it reports from the key itself: pure mappings
// that the window layer calls with what freeglut and Windows report, so they can be tested
// without a window.
#pragma once

#include <cstdint>

// The code of a character callback's key. With Ctrl, line feed is Enter and the control
// characters 1 to 26 are their letters again (capital with shift); character 127 is Delete.
int32_t character_key_code(unsigned char key, bool ctrl, bool shift);

// Whether Shift counts as held for a character callback. The window system's modifier report
// also counts Caps Lock as Shift, so held_keys (which sees the Shift keys themselves) decides,
// and the report only serves while Caps Lock is off (a Shift pressed before the window had
// the keyboard).
bool shift_for_character(bool reported_shift, bool held_shift, bool caps_lock_on);

// The code of a special-key callback's GLUT key number; 0 for a key that has none.
int32_t special_key_code(int glut_key);

// What the keyboard layout types with a key, as Windows' ToUnicode gives it: the count of
// UTF-16 units (-1 for a dead key, 0 for none) and the first unit.
struct typed_characters {
  int count;
  char16_t first;
};

// The code a key-down message is reported with from the key itself, press and release, or 0
// to leave the key to freeglut's callbacks. typing_key: a letter, digit or punctuation key,
// whose characters come from the layout. typed: what the key types, read without Ctrl when
// ctrl (Ctrl without AltGr) is held. As on X11, a key whose character the game's code page
// cannot show (a letter of a non-Latin layout, a euro sign) or that types nothing (a dead key)
// is a key of character code 0, since freeglut would drop it or report the wrong character;
// with Ctrl, a printable character that is not a letter is reported as typed without Ctrl,
// since Windows types a control character or nothing for it.
int32_t key_down_code(bool typing_key, typed_characters typed, bool ctrl);
