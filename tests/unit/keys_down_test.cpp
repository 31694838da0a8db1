#include "window/keys_down.h"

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
  EXPECT_EQ(released, (std::vector<int32_t>{'A', key_left_shift, key_left_alt}));
  EXPECT_EQ(down.release(64), 0) << "its real release, when the keyboard is back";
  released.clear();
  down.release_all([&](int32_t code) { released.push_back(code); });
  EXPECT_TRUE(released.empty());
}
