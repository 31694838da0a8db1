#include "window/win32/key_message_codes.h"

#include <gtest/gtest.h>

#include "input/keyboard.h"

TEST(KeyMessageCodes, KeyDownMessagesReportedFromTheKey) {
  struct Case {
    const char* name;
    bool typing_key;
    typed_characters typed;
    bool ctrl;
    int32_t code;
  };
  const Case cases[] = {
      // Left to freeglut, which reports the character it types or its special key.
      {"letter", true, {1, u'a'}, false, 0},
      {"Latin-1 letter", true, {1, u'\u00e9'}, false, 0},
      {"digit", true, {1, u'1'}, false, 0},
      {"Ctrl+letter", true, {1, u'q'}, true, 0},
      {"Ctrl+Latin-1 letter", true, {1, u'\u00e9'}, true, 0},
      {"function key", false, {0, 0}, false, 0},
      {"function key with Ctrl", false, {0, 0}, true, 0},
      {"number pad digit", false, {1, u'5'}, false, 0},
      {"accent that did not combine, then the letter", true, {2, u'^'}, false, 0},
      // Character code 0: the game's code page has no character for it, or it types none.
      {"Cyrillic letter", true, {1, u'\u0444'}, false, key_code_zero_char},
      {"Ctrl+Cyrillic letter", true, {1, u'\u0444'}, true, key_code_zero_char},
      {"euro sign", true, {1, u'\u20ac'}, false, key_code_zero_char},
      {"letter key that types nothing in this locale", true, {0, 0}, false, key_code_zero_char},
      {"Ctrl+letter key that types nothing", true, {0, 0}, true, key_code_zero_char},
      {"dead key", true, {-1, u'^'}, false, key_code_zero_char},
      {"dead key with Ctrl", true, {-1, u'^'}, true, key_code_zero_char},
      // Ctrl with a printable character that is not a letter: the character without Ctrl.
      {"Ctrl+digit", true, {1, u'1'}, true, '1'},
      {"Ctrl+[", true, {1, u'['}, true, '['},
      {"Ctrl+Shift+1", true, {1, u'!'}, true, '!'},
      {"Ctrl+Space", false, {1, u' '}, true, ' '},
      {"Ctrl+number pad digit", false, {1, u'5'}, true, '5'},
      {"Ctrl with a control character", true, {1, 27}, true, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(key_down_code(c.typing_key, c.typed, c.ctrl), c.code) << c.name;
}
