// What a soft keyboard's text field has typed: a pure comparison of the field's value before and
// after an input event, as the keys that make the same change at the end of the game's line.
// Soft keyboards, dictation and input methods change the field without key events (or with
// keys the page cannot read, Android's "Unidentified" 229), and may rewrite a word they are
// composing; comparing values types each character exactly once whatever the events were.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct field_edit {
  int32_t backspaces = 0;     // characters taken back from the end first
  std::vector<int32_t> keys;  // then these key codes typed, in order
  bool line_ended = false;    // an Enter was among them: the field starts over empty
};

// The keys that turn the field's value before (UTF-8) into after: Backspace for each character
// of before past their common beginning, then each character of after past it, as the key that
// types it (its character code where the game's screen has it, a key of character code 0
// where it does not); a line end (CR, LF or CR LF) is Enter, a tab Tab. Nothing after the
// first line end is typed: the game takes the line there.
field_edit edit_between(std::string_view before, std::string_view after);

// What a key event types into the field itself, where the browser types its key (a key with
// neither Ctrl nor Alt): whether the key's value is one character (UTF-8), not a key's name
// ("Enter", "Dead", "ArrowUp").
bool is_one_character(std::string_view key);
// Backspace in the field: its last character (UTF-8) taken back, if any.
void take_back_character(std::string& text);
