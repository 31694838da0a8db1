/*
 * Checks that keysym_key_code turns an X11 keysym into the game's key code. The function gets the
 * keysym alone, without modifier state, so a key under Ctrl keeps its plain character as long as
 * the caller passes the keysym and not the text X derives from it. Latin-1 keysyms equal their
 * character codes, and other keys are matched by symbol.
 */
#include "window/x11/keysym_codes.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "input/keyboard.h"

TEST(WindowKeys, KeysymsGiveTheirCodes) {
  struct Case {
    const char* name;
    // A Unicode keysym is 0x01000000 plus the code point. 0x010000E9 therefore gives 0xE9, while
    // 0x01000416 leaves 0x416, which is above 0xFF and gives key_code_zero_char.
    uint32_t keysym;
    int32_t code;
  };
  // Number pad keysyms already reflect Num Lock: XK_KP_7 is the digit and XK_KP_Home the cursor
  // key. Locks, group switches and system keys give 0, unlike characters the game cannot show,
  // which give key_code_zero_char.
  const Case cases[] = {
      {"letter", XK_a, 'a'},
      {"capital", XK_A, 'A'},
      {"Space (also under Ctrl, where X would give 0)", XK_space, 32},
      {"digit 3 (Escape under X's Ctrl)", XK_3, '3'},
      {"digit 8 (Delete under X's Ctrl)", XK_8, '8'},
      {"slash (31 under X's Ctrl)", XK_slash, '/'},
      {"tilde", XK_asciitilde, '~'},
      {"Latin-1 letter", XK_adiaeresis, 0xE4},
      {"Unicode keysym of a Latin-1 letter", 0x010000E9, 0xE9},
      {"Cyrillic letter", XK_Cyrillic_ef, key_code_zero_char},
      {"Greek letter", XK_Greek_alpha, key_code_zero_char},
      {"euro sign", XK_EuroSign, key_code_zero_char},
      {"Unicode keysym outside Latin-1", 0x01000416, key_code_zero_char},
      {"dead circumflex", XK_dead_circumflex, key_code_zero_char},
      {"dead acute", XK_dead_acute, key_code_zero_char},
      {"Backspace", XK_BackSpace, 8},
      {"Tab", XK_Tab, 9},
      {"Tab under Shift", XK_ISO_Left_Tab, 9},
      {"Enter", XK_Return, 13},
      {"keypad Enter", XK_KP_Enter, 13},
      {"Escape", XK_Escape, 27},
      {"Delete", XK_Delete, 0x5300},
      {"keypad Delete, Num Lock off", XK_KP_Delete, 0x5300},
      {"keypad point, Num Lock on", XK_KP_Decimal, '.'},
      {"keypad 7, Num Lock on", XK_KP_7, '7'},
      {"keypad Home, Num Lock off", XK_KP_Home, 0x4700},
      {"keypad plus", XK_KP_Add, '+'},
      {"F1", XK_F1, 15104},
      {"F10", XK_F10, 17408},
      {"F11", XK_F11, 34048},
      {"F12", XK_F12, 34304},
      {"Left", XK_Left, 19200},
      {"Up", XK_Up, 18432},
      {"Right", XK_Right, 19712},
      {"Down", XK_Down, 20480},
      {"Page Up", XK_Prior, 18688},
      {"Page Down", XK_Next, 20736},
      {"Home", XK_Home, 18176},
      {"End", XK_End, 20224},
      {"Insert", XK_Insert, 20992},
      {"keypad 5, Num Lock off", XK_KP_Begin, 0},
      {"F13", XK_F13, 0},
      {"Caps Lock (its lock state is the key)", XK_Caps_Lock, 0},
      {"Num Lock", XK_Num_Lock, 0},
      {"AltGr on a key of its own", XK_ISO_Level3_Shift, 0},
      {"group switch", XK_ISO_Next_Group, 0},
      {"Meta", XK_Meta_L, 0},
      {"Super", XK_Super_L, 0},
      {"Menu", XK_Menu, 0},
      {"no symbol", 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(keysym_key_code(c.keysym), c.code) << c.name;
}
