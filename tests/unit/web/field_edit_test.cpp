/*
 * Checks how a change in a text field's UTF-8 value becomes key codes, and how single characters
 * are recognised and removed. Both tests run tables of independent cases, so a case can be added
 * without affecting the others.
 */
#include "web/field_edit.h"

#include <gtest/gtest.h>

#include "input/keyboard.h"

// The text field's value before and after one input event, as soft keyboards, dictation and
// input methods change it.
TEST(FieldEdit, EachChangeTypesEachCharacterOnce) {
  struct Case {
    const char* name;
    const char* before;
    const char* after;
    // Counts characters, not bytes, after the part both values share: "teh" to "the" keeps "t", so
    // two are taken back before 'h' and 'e' are typed.
    int32_t backspaces;
    std::vector<int32_t> keys;
    // When true, the keys stop at the 13: "help\nlook" yields nothing for "look".
    bool line_ended;
  };
  const Case cases[] = {
      {"a letter into the empty field", "", "h", 0, {'h'}, false},
      {"a word inserted at once (insertText, dictation)", "", "help", 0, {'h', 'e', 'l', 'p'}, false},
      {"a letter added to a word being composed", "hel", "help", 0, {'p'}, false},
      {"the same value again types nothing", "help", "help", 0, {}, false},
      {"the last letter taken back", "help", "hel", 1, {}, false},
      {"a composed word replaced by its correction", "teh", "the", 2, {'h', 'e'}, false},
      {"capitals and punctuation as typed", "", "Go N!", 0, {'G', 'o', ' ', 'N', '!'}, false},
      {"a line end is Enter, and the line ends there", "", "help\nlook", 0, {'h', 'e', 'l', 'p', 13}, true},
      {"CR LF is one Enter", "go", "go\r\n", 0, {13}, true},
      {"a Latin-1 letter keeps its code", "", "\xC3\xA9", 0, {0xE9}, false},
      {"a letter outside the screen's characters is a key of character code 0",
       "",
       "\xD0\xB6",
       0,
       {key_code_zero_char},
       false},
      {"a multi-byte letter taken back is one Backspace", "a\xD0\xB6", "a", 1, {}, false},
      {"a tab is Tab, other control characters nothing", "", "\tx\x01y", 0, {9, 'x', 'y'}, false},
      {"the field emptied at once", "look", "", 4, {}, false},
  };
  for (const Case& c : cases) {
    const field_edit edit = edit_between(c.before, c.after);
    EXPECT_EQ(edit.backspaces, c.backspaces) << c.name;
    EXPECT_EQ(edit.keys, c.keys) << c.name;
    EXPECT_EQ(edit.line_ended, c.line_ended) << c.name;
  }
}

// A key event's value as the browser types it into the field, and Backspace there.
TEST(FieldEdit, OneCharacterKeysAndBackspace) {
  for (const char* key : {"a", "A", " ", "1", "\xC3\xA9", "\xD0\xB6", "\xE2\x82\xAC"})
    EXPECT_TRUE(is_one_character(key)) << key;
  // "\xC3" is the first byte of a two-byte sequence without its second, so it does not count as a
  // character.
  for (const char* key : {"", "Enter", "Dead", "ArrowUp", "ab", "\xC3"})
    EXPECT_FALSE(is_one_character(key)) << key;
  struct Case {
    std::string before, after;
  };
  // A whole UTF-8 sequence goes at once, three bytes for "\xE2\x82\xAC", and an empty string stays
  // empty.
  const Case backspaces[] = {{"help", "hel"}, {"a\xD0\xB6", "a"}, {"\xE2\x82\xAC", ""}, {"", ""}};
  for (const Case& c : backspaces) {
    // take_back_character edits its argument in place, so it gets a copy of the const case.
    std::string text = c.before;
    take_back_character(text);
    EXPECT_EQ(text, c.after) << c.before;
  }
}
