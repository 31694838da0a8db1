// The PC key codes of the page's key events: a pure mapping from what a KeyboardEvent says
// (its code, the key's place on the keyboard; its key, what the layout makes of it), so it can
// be tested without a browser.
#pragma once

#include <cstdint>
#include <string_view>

// The key_hit_code of a key event. The six modifier keys go by their place (left or right);
// Pause is Break while Ctrl is down. Every other key goes by what it types: its character as
// the layout gives it with Shift (a browser's key for Ctrl+letter is still the letter, which
// the pipeline turns into the control character from held_keys), or its name for the named
// keys, so that the keypad gives digits with Num Lock on and arrows with it off. A character
// outside the code page, or a dead key, is a key that produces character code 0. 0: the key
// reaches neither queue (the lock keys, which come from the lock state, and keys the game has
// no code for).
int32_t dom_key_code(std::string_view code, std::string_view key, bool ctrl);
