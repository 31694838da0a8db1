/*
 * Runs translate_key over a table of single keys, each given as a number, a character flag and an
 * Alt flag, and checks the kind and the events that come back. The kind separates keys that go
 * down the pipeline from Ctrl+Break, Pause, a resize and keys that are ignored. Two helpers build
 * the expected events, one for a bare key and one for a key under a modifier.
 */
#include "term/term_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "input/keyboard.h"

namespace {

std::vector<key_event> tap(int32_t code) {
  return {{code, true}, {code, false}};
}
// Events nest: the modifier's release must follow the key's, or the key would come up with the
// modifier no longer held.
std::vector<key_event> with(int32_t modifier, int32_t code) {
  return {{modifier, true}, {code, true}, {code, false}, {modifier, false}};
}

TEST(TermKeys, EachKeyIsThePressAndReleaseTheWindowWouldGive) {
  struct Case {
    const char* name;
    int key;
    // Says which numbering key belongs to, since KEY_ codes and Unicode characters overlap above
    // 255.
    bool is_character, alt;
    term_key_kind kind;
    std::vector<key_event> events;
  };
  // Several inputs meet in one key: 13, 10 and KEY_ENTER all tap 13, while 127, 8 and
  // KEY_BACKSPACE all tap 8. Alt is a flag here, not an Escape report, and wraps the key's own
  // code, as in Alt+Up around 0x4800; with Enter it gives no events.
  const Case cases[] = {
      {"letter", 'e', true, false, term_key_kind::pipeline, tap('e')},
      {"capital", 'E', true, false, term_key_kind::pipeline, tap('E')},
      {"space", ' ', true, false, term_key_kind::pipeline, tap(' ')},
      {"Enter as carriage return", 13, true, false, term_key_kind::pipeline, tap(13)},
      {"Enter as line feed", 10, true, false, term_key_kind::pipeline, tap(13)},
      {"keypad Enter", KEY_ENTER, false, false, term_key_kind::pipeline, tap(13)},
      {"Backspace as DEL", 127, true, false, term_key_kind::pipeline, tap(8)},
      {"Backspace as BS", 8, true, false, term_key_kind::pipeline, tap(8)},
      {"Backspace decoded", KEY_BACKSPACE, false, false, term_key_kind::pipeline, tap(8)},
      {"Tab", 9, true, false, term_key_kind::pipeline, tap(9)},
      {"Shift+Tab", KEY_BTAB, false, false, term_key_kind::pipeline, with(key_left_shift, 9)},
      {"Escape", 27, true, false, term_key_kind::pipeline, tap(27)},
      {"Up", KEY_UP, false, false, term_key_kind::pipeline, tap(0x4800)},
      {"Down", KEY_DOWN, false, false, term_key_kind::pipeline, tap(0x5000)},
      {"Left", KEY_LEFT, false, false, term_key_kind::pipeline, tap(0x4B00)},
      {"Right", KEY_RIGHT, false, false, term_key_kind::pipeline, tap(0x4D00)},
      {"Home", KEY_HOME, false, false, term_key_kind::pipeline, tap(0x4700)},
      {"End", KEY_END, false, false, term_key_kind::pipeline, tap(0x4F00)},
      {"Delete", KEY_DC, false, false, term_key_kind::pipeline, tap(0x5300)},
      {"F1", KEY_F(1), false, false, term_key_kind::pipeline, tap(0x3B00)},
      {"F10", KEY_F(10), false, false, term_key_kind::pipeline, tap(0x4400)},
      {"F11", KEY_F(11), false, false, term_key_kind::pipeline, tap(0x8500)},
      {"F12", KEY_F(12), false, false, term_key_kind::pipeline, tap(0x8600)},
      {"Shift+F1 numbered F13", KEY_F(13), false, false, term_key_kind::pipeline,
       with(key_left_shift, 0x3B00)},
      {"Ctrl+A", 1, true, false, term_key_kind::pipeline, with(key_left_ctrl, 'a')},
      {"Ctrl+Z", 26, true, false, term_key_kind::pipeline, with(key_left_ctrl, 'z')},
      {"Alt+X", 'x', true, true, term_key_kind::pipeline, with(key_left_alt, 'x')},
      {"Alt+Up", KEY_UP, false, true, term_key_kind::pipeline, with(key_left_alt, 0x4800)},
      {"Alt+Enter does nothing", 13, true, true, term_key_kind::ignored, {}},
      {"Ctrl+C is Ctrl+Break", 3, true, false, term_key_kind::ctrl_break, tap(key_break)},
      {"Ctrl+S is Pause", 19, true, false, term_key_kind::pause, tap(key_pause)},
      {"resize", KEY_RESIZE, false, false, term_key_kind::resize, {}},
      {"a key without a PC code", KEY_F(40), false, false, term_key_kind::ignored, {}},
      {"a character beyond ASCII", 0xE9, true, false, term_key_kind::ignored, {}},
  };
  for (const Case& c : cases) {
    const term_key got = translate_key(c.key, c.is_character, c.alt);
    EXPECT_EQ(got.kind, c.kind) << c.name;
    // Vector equality checks length and order too, so a missing release or a swapped pair fails.
    EXPECT_EQ(got.events, c.events) << c.name;
  }
}

}  // namespace
