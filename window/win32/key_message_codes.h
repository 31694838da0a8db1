// The key_hit_codes of the Windows key-down messages that the key watch reports from the key
// itself, where freeglut's callbacks would report the wrong key or none: a pure mapping of what
// ToUnicode says the layout types, so it can be tested without a window.
#pragma once

#include <cstdint>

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
