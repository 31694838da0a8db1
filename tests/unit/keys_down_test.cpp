/*
 * Checks the record of which physical keys are down and which code each one sent, so that a
 * release gives back the code of its press. press tells whether the press counts, release returns
 * the remembered code or 0 if the key is not down, and release_all hands out what is still held. A
 * separate track, fed by key_message, tells whether a character arrives while its key is down.
 */
#include "input/keys_down.h"

#include <gtest/gtest.h>

#include <vector>

#include "input/keyboard.h"

TEST(KeysDown, EachModifierKeyGoesDownOnceAndComesUpOnce) {
  keys_down down;
  EXPECT_TRUE(down.press(64, key_left_alt, true));
  EXPECT_FALSE(down.press(64, key_left_alt, true)) << "a modifier repeating";
  EXPECT_EQ(down.release(64), key_left_alt);
  EXPECT_EQ(down.release(64), 0) << "a second release";
}

// Repeats count as presses for an ordinary key, unlike a modifier, but they still leave one
// release.
TEST(KeysDown, AHeldOrdinaryKeyRepeatsAndComesUpOnce) {
  keys_down down;
  EXPECT_TRUE(down.press(38, 'a', false));
  EXPECT_TRUE(down.press(38, 'a', false));
  EXPECT_EQ(down.release(38), 'a');
  EXPECT_EQ(down.release(38), 0);
}

TEST(KeysDown, AKeyPressedBeforeTheWindowHadTheKeyboardIsNotReleased) {
  keys_down down;
  EXPECT_EQ(down.release(50), 0);
}

TEST(KeysDown, LosingTheKeyboardReleasesEveryHeldKeyOnce) {
  keys_down down;
  down.press(64, key_left_alt, true);
  down.press(50, key_left_shift, true);
  down.press(38, 'A', false);
  std::vector<int32_t> released;
  down.release_all([&](int32_t code) { released.push_back(code); });
  // This order is both the reverse of the presses and that of rising key numbers.
  EXPECT_EQ(released, (std::vector<int32_t>{'A', key_left_shift, key_left_alt}));
  EXPECT_EQ(down.release(64), 0) << "its real release, when the keyboard is back";
  released.clear();
  down.release_all([&](int32_t code) { released.push_back(code); });
  EXPECT_TRUE(released.empty());
}

// Windows types Alt+number pad's character as Alt comes up, with Alt's key.
TEST(KeysDown, ACharacterAfterItsKeyCameUpLeavesTheKeyFreeForItsNextPress) {
  // A character that comes after its key went up must not be taken as a press of that key: no
  // release would follow, and Alt's next press would look like a repeat and be refused.
  keys_down down;
  const uint8_t alt = 0x38, a = 0x1E;
  down.key_message(alt, true);
  EXPECT_TRUE(down.press(alt, key_left_alt, true));
  down.key_message(alt, false);
  EXPECT_EQ(down.release(alt), key_left_alt);
  EXPECT_TRUE(down.character_without_its_key(alt)) << "the character typed with Alt's release";
  down.key_message(alt, true);
  EXPECT_TRUE(down.press(alt, key_left_alt, true)) << "Alt's next press";
  down.key_message(a, true);
  EXPECT_FALSE(down.character_without_its_key(a)) << "an ordinary key's character, between its down and up";
  // No press was recorded for a, just its message, so release_all must also forget the keys that
  // key_message marked as down.
  down.release_all([](int32_t) {});
  EXPECT_TRUE(down.character_without_its_key(a)) << "after the window lost the keyboard";
}
