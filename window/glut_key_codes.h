// The key_hit_codes of freeglut's keyboard callbacks, for a window system that takes its keys
// from them (Win32): pure mappings that the window layer calls with what freeglut reports, so
// they can be tested without a window.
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
