// The key_hit_codes of the X server's key events: a pure mapping that the key watch calls, so it
// can be tested without a window.
#pragma once

#include <cstdint>

// The code of a key by the keysym the keyboard layout gives it, read without Ctrl (so Ctrl+Space
// is Space and Ctrl+3 is 3, as for every key of the key table's Ctrl column). A character
// outside the code page (a letter of a non-Latin layout, a dead key) is a key that produces
// character code 0. 0: the key reaches neither queue (a lock or modifier keysym, a key the
// game has no code for).
int32_t keysym_key_code(uint32_t keysym);
