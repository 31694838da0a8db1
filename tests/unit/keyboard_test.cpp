/*
 * Drives the keyboard through press_key, release_key and poll_lock_keys and checks what comes out
 * of the two queues: signed codes through key_hit, and character and scan pairs in key_buffer. The
 * two queues, the held keys and the flags are shared global state, so the fixture resets them
 * before a test, and several table loops call keyboard_start to empty queues and held keys between
 * rows. Most checks run on the test thread alone. The checkpoint test and the Caps Lock test add
 * threads and poll for the result, since its moment is not fixed.
 */
#include "input/keyboard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/checkpoint.h"
#include "base/flags.h"
#include "input/key_queues.h"
#include "input/key_reads.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fresh_state.h"
#include "tests/support/headless_runtime.h"
#include "tests/support/poll_until.h"

namespace {

class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_state(); }
};

// Reads until key_hit gives 0, its sign for an empty queue. This consumes the codes, so a test
// also calls it to throw away the codes of its set-up presses.
std::vector<int32_t> drain_key_hits() {
  std::vector<int32_t> codes;
  for (int32_t code = key_hit(); code != 0; code = key_hit()) codes.push_back(code);
  return codes;
}

// The pairs of key_buffer from head to tail, read from their low_memory positions.
std::vector<key_pair> buffered_pairs() {
  // Looks without consuming: head and tail stay as they are, so a later read_key still finds the
  // pairs. One byte of each offset is enough, as the offsets stay below 62.
  std::vector<key_pair> pairs;
  uint32_t head = low_memory_byte(key_buffer_head_address);
  const uint32_t tail = low_memory_byte(key_buffer_tail_address);
  while (head != tail) {
    pairs.push_back({low_memory_byte(0x400 + head), low_memory_byte(0x400 + head + 1)});
    head += 2;
    // The end offset is one past the last slot: after the pair at 60, head becomes 62 and goes
    // back to 30. Without this the walk would miss a tail that has already wrapped.
    if (head == key_buffer_end_offset) head = key_buffer_first_offset;
  }
  return pairs;
}

// Turns the pairs into text so that a failed comparison prints them in readable form; an empty
// list becomes "none".
std::string describe(const std::vector<key_pair>& pairs) {
  std::string text;
  for (const key_pair& pair : pairs)
    text += "(" + std::to_string(pair.character) + ", " + std::to_string(pair.scan) + ") ";
  return text.empty() ? "none" : text;
}

// Extended keys carry their scan code in the high byte and 0 in the low one, so 0x4800 is buffered
// as the pair (0, 0x48) when no modifier is held.
constexpr int32_t up = 0x4800;
constexpr int32_t delete_key = 0x5300;

}  // namespace

TEST_F(Keyboard, PressQueuesTheCodeAndThePairOfTheHeldModifiers) {
  struct Case {
    const char* name;
    std::vector<int32_t> held;  // modifier codes pressed first
    int32_t code;
    // Differs from code just for character 0, which is queued as key_code_zero_char because a 0
    // from key_hit means an empty queue.
    int32_t queued;
    // nullopt means that nothing may be buffered, which is not the same as the pair (0, 0) that
    // character 0 gives.
    std::optional<key_pair> pair;
  };
  const std::vector<int32_t> shift{key_left_shift}, ctrl{key_left_ctrl}, alt{key_left_alt};
  const std::vector<int32_t> right_shift{key_right_shift}, right_ctrl{key_right_ctrl},
      right_alt{key_right_alt};
  // Alt wins over Ctrl and Ctrl over Shift, in whichever order they went down. Ctrl with a letter
  // gives its place in the alphabet, so z gives 26. The modifiers change the pair alone; the
  // queued code is the one passed in. Characters that belong to no key of the table keep their
  // value with scan code 0, even with Alt or Ctrl held.
  const Case cases[] = {
      {"a", {}, 'a', 'a', key_pair{97, 0x1E}},
      {"Shift+a", shift, 'A', 'A', key_pair{65, 0x1E}},
      {"Ctrl+A", ctrl, 'a', 'a', key_pair{1, 0x1E}},
      {"Ctrl+Shift+A", {key_left_ctrl, key_left_shift}, 'A', 'A', key_pair{1, 0x1E}},
      {"Alt+A", alt, 'a', 'a', key_pair{0, 0x1E}},
      {"Enter", {}, 13, 13, key_pair{13, 0x1C}},
      {"Shift+Enter", shift, 13, 13, key_pair{13, 0x1C}},
      {"Ctrl+Enter", ctrl, 13, 13, key_pair{10, 0x1C}},
      {"Backspace", {}, 8, 8, key_pair{8, 0x0E}},
      {"Shift+Backspace", shift, 8, 8, key_pair{8, 0x0E}},
      {"Ctrl+Backspace", ctrl, 8, 8, key_pair{0x7F, 0x0E}},
      {"Alt+Backspace", alt, 8, 8, key_pair{0, 0x0E}},
      {"Escape", {}, 27, 27, key_pair{27, 0x01}},
      {"Ctrl+Escape", ctrl, 27, 27, key_pair{27, 0x01}},
      {"Alt+Escape", alt, 27, 27, std::nullopt},
      {"Space", {}, 32, 32, key_pair{32, 0x39}},
      {"Ctrl+Space", ctrl, 32, 32, key_pair{32, 0x39}},
      {"Alt+Space", alt, 32, 32, std::nullopt},
      {"Tab", {}, 9, 9, key_pair{9, 0x0F}},
      {"Shift+Tab", shift, 9, 9, key_pair{0, 0x0F}},
      {"Ctrl+Tab", ctrl, 9, 9, key_pair{0, 0x94}},
      {"Alt+Tab", alt, 9, 9, std::nullopt},
      {"Up", {}, up, up, key_pair{0, 0x48}},
      {"Ctrl+Up", ctrl, up, up, key_pair{0, 0x8D}},
      {"Alt+Up", alt, up, up, key_pair{0, 0x98}},
      {"Delete", {}, delete_key, delete_key, key_pair{0, 0x53}},
      {"Alt+Delete", alt, delete_key, delete_key, key_pair{0, 0xA3}},
      {"Ctrl+1", ctrl, '1', '1', std::nullopt},
      {"Alt+!", alt, '!', '!', key_pair{0, 0x78}},
      {"Ctrl+2", ctrl, '2', '2', key_pair{0, 0x03}},
      {"Ctrl+6", ctrl, '6', '6', key_pair{0x1E, 0x07}},
      {"Ctrl+minus", ctrl, '-', '-', key_pair{0x1F, 0x0C}},
      {"Ctrl+[", ctrl, '[', '[', key_pair{0x1B, 0x1A}},
      {"Ctrl+}", ctrl, '}', '}', key_pair{0x1D, 0x1B}},
      {"Ctrl+backslash", ctrl, '\\', '\\', key_pair{0x1C, 0x2B}},
      {"Shift+~", shift, '~', '~', key_pair{'~', 0x29}},
      {"Alt+0", alt, '0', '0', key_pair{0, 0x81}},
      {"Alt+=", alt, '=', '=', key_pair{0, 0x83}},
      {"Alt+/", alt, '/', '/', key_pair{0, 0x35}},
      {"m", {}, 'm', 'm', key_pair{'m', 0x32}},
      {"Ctrl+z", right_ctrl, 'z', 'z', key_pair{26, 0x2C}},
      {"Alt+Z", right_alt, 'Z', 'Z', key_pair{0, 0x2C}},
      {"right Shift+q", right_shift, 'Q', 'Q', key_pair{'Q', 0x10}},
      {"F1", {}, 0x3B00, 0x3B00, key_pair{0, 0x3B}},
      {"Shift+F1", shift, 0x3B00, 0x3B00, key_pair{0, 0x54}},
      {"Ctrl+F10", ctrl, 0x4400, 0x4400, key_pair{0, 0x67}},
      {"Alt+F10", alt, 0x4400, 0x4400, key_pair{0, 0x71}},
      {"Shift+F11", shift, 0x8500, 0x8500, key_pair{0, 0x85}},
      {"Ctrl+F11", ctrl, 0x8500, 0x8500, key_pair{0, 0x89}},
      {"Alt+F12", alt, 0x8600, 0x8600, key_pair{0, 0x8C}},
      {"Alt+Home", alt, 0x4700, 0x4700, key_pair{0, 0x97}},
      {"Ctrl+Page Down", ctrl, 0x5100, 0x5100, key_pair{0, 0x76}},
      {"Shift+Insert", shift, 0x5200, 0x5200, key_pair{0, 0x52}},
      {"Ctrl+Shift+a: Ctrl beats Shift", {key_left_shift, key_left_ctrl}, 'a', 'a', key_pair{1, 0x1E}},
      {"Ctrl+Alt+a: Alt beats Ctrl", {key_left_ctrl, key_left_alt}, 'a', 'a', key_pair{0, 0x1E}},
      {"Ctrl+Alt+Shift+Up", {key_left_shift, key_left_ctrl, key_left_alt}, up, up, key_pair{0, 0x98}},
      {"character 0", {}, 0, key_code_zero_char, key_pair{0, 0}},
      {"character 0 with Alt", alt, 0, key_code_zero_char, key_pair{0, 0}},
      {"character 200, no key of the table", alt, 200, 200, key_pair{200, 0}},
      {"character 5, no key of the table", ctrl, 5, 5, key_pair{5, 0}},
      {"character 127, no key of the table", {}, 127, 127, key_pair{127, 0}},
      {"extended code without a row", {}, 0x3A00, 0x3A00, key_pair{0, 0x3A}},
      {"Scroll Lock gives no pair", {}, key_scroll_lock, key_scroll_lock, std::nullopt},
  };
  for (const Case& c : cases) {
    // Lets go of the modifiers held by the previous row, which would otherwise change this row's
    // pair.
    keyboard_start();
    for (int32_t modifier : c.held) press_key(modifier);
    // Removes the modifiers' own codes, so that the next drain shows the tested press alone.
    // key_buffer needs no such step, as modifiers write no pair.
    drain_key_hits();
    press_key(c.code);
    EXPECT_EQ(drain_key_hits(), std::vector<int32_t>{c.queued}) << c.name;
    const std::vector<key_pair> expected = c.pair ? std::vector<key_pair>{*c.pair} : std::vector<key_pair>{};
    EXPECT_EQ(describe(buffered_pairs()), describe(expected)) << c.name;
  }
}

// A modifier pressed alone can be seen through key_hit but not through read_key.
TEST_F(Keyboard, ModifierPressesQueueTheirCodesWithoutPairs) {
  for (int32_t code :
       {key_left_shift, key_right_shift, key_left_ctrl, key_right_ctrl, key_left_alt, key_right_alt})
    press_key(code);
  EXPECT_EQ(drain_key_hits(), (std::vector<int32_t>{key_left_shift, key_right_shift, key_left_ctrl,
                                                    key_right_ctrl, key_left_alt, key_right_alt}));
  EXPECT_TRUE(buffered_pairs().empty());
}

TEST_F(Keyboard, AltEnterSwitchesTheScreenInsteadOfQueueingButItsReleaseIsQueued) {
  press_key(key_left_alt);
  drain_key_hits();
  // The switch is reported to the caller through the result, and the press enters neither queue.
  // The release below is still queued, so a reader of key_hit can meet -13 without a 13 before it.
  EXPECT_EQ(press_key(13), key_press_result::switch_full_screen);
  EXPECT_TRUE(drain_key_hits().empty());
  EXPECT_TRUE(buffered_pairs().empty());
  EXPECT_EQ(flags.sleep_wake.load(), 1);
  release_key(13);
  EXPECT_EQ(drain_key_hits(), std::vector<int32_t>{-13});
  release_key(key_left_alt);
  EXPECT_EQ(press_key(13), key_press_result::none) << "Enter without Alt";
}

// Releases go to key_hit's queue alone. Character 0 has no negative, so its release is the
// negative of key_code_zero_char. sleep_wake must stay 0, because a release may not end a
// wait_key.
TEST_F(Keyboard, ReleaseQueuesTheNegativeCodeOnlyAndKeepsSleepWake) {
  struct Case {
    const char* name;
    int32_t code;
    int32_t queued;
  };
  const Case cases[] = {
      {"letter", 'a', -'a'},
      {"extended key", up, -up},
      {"character 0", 0, -key_code_zero_char},
      {"modifier", key_left_shift, -key_left_shift},
  };
  for (const Case& c : cases) {
    keyboard_start();
    release_key(c.code);
    EXPECT_EQ(drain_key_hits(), std::vector<int32_t>{c.queued}) << c.name;
    EXPECT_TRUE(buffered_pairs().empty()) << c.name;
    EXPECT_EQ(flags.sleep_wake.load(), 0) << c.name;
  }
}

// The release is queued with the code the caller passes, not one looked up from the press. Once
// Shift is up, the second letter gets the plain pair (97, 0x1E), and a release of a key that is
// not held is neither dropped nor refused.
TEST_F(Keyboard, ShiftThenLetterReleasesWithTheCharacterOfTheMomentOfRelease) {
  press_key(key_left_shift);
  press_key('A');
  release_key('A');
  release_key(key_left_shift);
  press_key('a');
  release_key(key_left_shift);  // not held any more: queued all the same
  EXPECT_EQ(drain_key_hits(),
            (std::vector<int32_t>{key_left_shift, 'A', -'A', -key_left_shift, 'a', -key_left_shift}));
  EXPECT_EQ(describe(buffered_pairs()), describe({{65, 0x1E}, {97, 0x1E}}));
}

TEST_F(Keyboard, HeldKeysListEachKeyOnceUntilItsRelease) {
  press_key(key_left_ctrl);
  press_key('a');
  // The repeat must not add a second entry, or the single release below would leave 'a' held.
  press_key('a');  // a repeat
  EXPECT_TRUE(key_is_held('a'));
  EXPECT_TRUE(held_modifiers().ctrl);
  EXPECT_FALSE(held_modifiers().shift);
  release_key('a');
  EXPECT_FALSE(key_is_held('a'));
  EXPECT_TRUE(key_is_held(key_left_ctrl));
  press_key(0);
  EXPECT_TRUE(key_is_held(key_code_zero_char));
  release_key(0);
  EXPECT_FALSE(key_is_held(key_code_zero_char));
}

TEST_F(Keyboard, EveryPressSetsSleepWake) {
  // The order matters: key_pause starts a pause, so 'x' is the press that ends it. That press is
  // swallowed by both queues and must set the flag all the same.
  for (int32_t code : {int32_t{'a'}, key_left_shift, key_caps_lock, key_pause, int32_t{'x'}, key_break}) {
    flags.sleep_wake = 0;
    press_key(code);
    EXPECT_EQ(flags.sleep_wake.load(), 1) << code;
  }
}

TEST_F(Keyboard, AHeldLetterRepeatsAsPressesWithOneRelease) {
  for (int i = 0; i < 4; ++i) press_key('k');
  release_key('k');
  EXPECT_EQ(drain_key_hits(), (std::vector<int32_t>{'k', 'k', 'k', 'k', -'k'}));
  EXPECT_EQ(buffered_pairs().size(), 4u);
}

// The buffer has 16 slots of two bytes, offsets 30 to 60, but holds 15 pairs, since equal head and
// tail mean empty. The sixteenth key, 'p', is therefore lost to read_key, while key_hit still
// gives all 32 codes.
TEST_F(Keyboard, SixteenKeysFillTheBufferWithTheFirstFifteenAndTheQueueWithAll) {
  const std::string typed = "abcdefghijklmnop";
  std::vector<int32_t> expected_hits;
  for (char key : typed) {
    press_key(key);
    release_key(key);
    expected_hits.push_back(key);
    expected_hits.push_back(-key);
  }
  EXPECT_EQ(drain_key_hits(), expected_hits);
  std::string read;
  // One read more than there are pairs: the last gives "" and adds nothing.
  for (int i = 0; i < 16; ++i) read += read_key();
  EXPECT_EQ(read, typed.substr(0, 15));
}

TEST_F(Keyboard, AFullKeyHitQueueKeepsTheNewest8191Codes) {
  // Releases add one code each and no pair. With 8,192 of them the oldest, -1,000,001, is
  // discarded, so the queue starts at -1,000,002.
  for (int32_t i = 1; i <= 8192; ++i) release_key(1'000'000 + i);
  const std::vector<int32_t> codes = drain_key_hits();
  ASSERT_EQ(codes.size(), 8191u);
  EXPECT_EQ(codes.front(), -1'000'002);
  EXPECT_EQ(codes.back(), -1'008'192);
}

TEST_F(Keyboard, KeyBufferSitsAtTheBiosPositionsAndWrapsAt62) {
  // Head and tail are two-byte offsets from 0x400, low byte first. Both start at 30, so the first
  // pair lands at 0x400 + 30 = 0x41E and moves the tail to 32.
  EXPECT_EQ(low_memory_byte(0x41A), 30);
  EXPECT_EQ(low_memory_byte(0x41B), 0);
  EXPECT_EQ(low_memory_byte(0x41C), 30);
  EXPECT_EQ(low_memory_byte(0x41D), 0);
  press_key('a');
  EXPECT_EQ(low_memory_byte(0x41E), 97);
  EXPECT_EQ(low_memory_byte(0x41F), 0x1E);
  EXPECT_EQ(low_memory_byte(0x41C), 32);

  keyboard_start();
  // Fifteen pairs written and read bring head and tail to 30 + 15 * 2 = 60, the last slot, with
  // the buffer empty.
  for (int i = 0; i < 15; ++i) press_key('b');
  for (int i = 0; i < 15; ++i) EXPECT_EQ(read_key(), "b");
  EXPECT_EQ(low_memory_byte(0x41A), 60);
  press_key('y');  // the last slot, 0x43C
  press_key('z');  // wraps round to the first
  EXPECT_EQ(low_memory_byte(0x43C), 'y');
  EXPECT_EQ(low_memory_byte(0x41E), 'z');
  EXPECT_EQ(low_memory_byte(0x41C), 32);
  EXPECT_EQ(read_key(), "y");
  EXPECT_EQ(read_key(), "z");
  EXPECT_EQ(read_key(), "");
  EXPECT_EQ(low_memory_byte(0x41A), 32);
}

// The press that starts a pause and the one that ends it are both kept out of the queues, but
// their releases are queued, so key_hit gives two negative codes with no presses before them.
TEST_F(Keyboard, PauseThenXEndsThePauseAndXReachesNeitherQueue) {
  press_key(key_pause);
  EXPECT_EQ(flags.program_paused.load(), 1);
  EXPECT_EQ(flags.checkpoint_pending.load(), 1);
  release_key(key_pause);
  press_key('x');
  EXPECT_EQ(flags.program_paused.load(), 0);
  release_key('x');
  EXPECT_EQ(drain_key_hits(), (std::vector<int32_t>{-key_pause, -'x'}));
  EXPECT_EQ(read_key(), "");
}

// Num Lock pauses when Ctrl is held. Neither it nor the press that ends the pause is queued, which
// leaves Ctrl's code alone in the queue.
TEST_F(Keyboard, CtrlNumLockPausesAndAnyPressEndsThePause) {
  struct Case {
    const char* name;
    int32_t ender;
  };
  const Case cases[] = {{"letter", 'q'}, {"modifier", key_left_alt}, {"lock turning on", key_caps_lock}};
  for (const Case& c : cases) {
    keyboard_start();
    press_key(key_right_ctrl);
    press_key(key_num_lock);
    EXPECT_EQ(flags.program_paused.load(), 1) << c.name;
    press_key(c.ender);
    EXPECT_EQ(flags.program_paused.load(), 0) << c.name;
    EXPECT_EQ(drain_key_hits(), std::vector<int32_t>{key_right_ctrl}) << c.name;
  }
}

// Unlike other presses, Break leaves the pause in force and sets stop_requested. Its press is not
// queued, but its release is.
TEST_F(Keyboard, BreakRequestsTheStopEvenWhilePaused) {
  press_key(key_pause);
  press_key(key_break);
  EXPECT_EQ(flags.stop_requested.load(), 1);
  EXPECT_EQ(flags.program_paused.load(), 1);
  release_key(key_break);
  EXPECT_EQ(drain_key_hits(), std::vector<int32_t>{-key_break});
}

TEST_F(Keyboard, PauseHoldsTheProgramThreadAtItsCheckpointUntilTheNextKey) {
  press_key(key_pause);
  std::atomic<bool> returned{false};
  // Stands in for the program thread: the checkpoint must block here because the pause was set
  // before the thread started.
  std::thread program([&] {
    statement_checkpoint(7);
    returned = true;
  });
  // A checkpoint that returned while paused is a fault however soon it is looked at.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(returned.load());
  press_key('x');
  EXPECT_TRUE(poll_until([&] { return returned.load(); }, 10000));
  program.join();
}

TEST_F(Keyboard, StartPutsHeldKeysAndLocksInHeldKeysButInNeitherQueue) {
  // What keyboard_start will find on the platform: for Scroll Lock, Shift and Alt whether the key
  // is down, for Caps Lock and Num Lock whether the lock is on.
  key_state state;
  state.scroll_lock_down = true;
  state.shift_right = true;
  state.alt_left = true;
  state.caps_lock_on = true;
  state.num_lock_on = true;
  fake::set_key_state(state);
  press_key('a');  // left over from before: the start empties it
  keyboard_start();
  for (int32_t code : {key_scroll_lock, key_right_shift, key_left_alt, key_caps_lock, key_num_lock})
    EXPECT_TRUE(key_is_held(code)) << code;
  EXPECT_FALSE(key_is_held('a'));
  // Left and right are separate keys: the right Shift was down at the start, the left was not.
  EXPECT_FALSE(key_is_held(key_left_shift));
  EXPECT_EQ(key_hit(), 0);
  EXPECT_EQ(read_key(), "");
  EXPECT_EQ(low_memory_byte(0x41A), 30);
  EXPECT_EQ(low_memory_byte(0x41C), 30);
}

// Pressing Num Lock with Ctrl held pauses, but finding both at the start is no press: Num Lock is
// recorded as held without raising program_paused or checkpoint_pending.
TEST_F(Keyboard, NumLockFoundOnWithCtrlHeldAtStartDoesNotPause) {
  key_state state;
  state.ctrl_left = true;
  state.num_lock_on = true;
  fake::set_key_state(state);
  keyboard_start();
  EXPECT_EQ(flags.program_paused.load(), 0);
  EXPECT_EQ(flags.checkpoint_pending.load(), 0);
  EXPECT_TRUE(key_is_held(key_num_lock));
}

// A lock turning on queues its code and one turning off the negative code. Each step builds on the
// state left by the one before, so a repeated state must queue nothing.
TEST_F(Keyboard, LockPollingQueuesEachChangeOnce) {
  struct Step {
    bool caps, num;
    std::vector<int32_t> queued;
  };
  const Step steps[] = {
      {true, false, {key_caps_lock}},  {true, false, {}},
      {true, true, {key_num_lock}},    {false, true, {-key_caps_lock}},
      {false, false, {-key_num_lock}}, {false, false, {}},
  };
  int index = 0;
  for (const Step& step : steps) {
    key_state state;
    state.caps_lock_on = step.caps;
    state.num_lock_on = step.num;
    fake::set_key_state(state);
    poll_lock_keys();
    EXPECT_EQ(drain_key_hits(), step.queued) << "step " << index;
    ++index;
  }
}

TEST_F(Keyboard, CapsLockReachesTheQueueWithinTwoHousekeepingPasses) {
  // The script never ends by itself and reads no keys, so a code can reach the queue just through
  // the runtime's own polling.
  headless_runtime runtime([] {
    for (;;) platform::sleep_ms(5);
  });
  key_state state;
  state.caps_lock_on = true;
  fake::set_key_state(state);
  std::vector<int32_t> seen;
  // The program thread is the only reader, but it runs a script that never reads, so the
  // test may take its place. The page stays still, so the housekeeping thread rests: it polls
  // the lock keys at least every still_wait_ms, which the waits allow for three times over.
  EXPECT_TRUE(poll_until(
      [&] {
        // Keeps every code drained, so that a change queued twice in one go would fail the
        // comparison below.
        for (int32_t code = key_hit(); code != 0; code = key_hit()) seen.push_back(code);
        return !seen.empty();
      },
      3 * still_wait_ms));
  EXPECT_EQ(seen, std::vector<int32_t>{key_caps_lock});
  // A default key_state has Caps Lock off, which must bring the negative code.
  fake::set_key_state({});
  seen.clear();
  EXPECT_TRUE(poll_until(
      [&] {
        for (int32_t code = key_hit(); code != 0; code = key_hit()) seen.push_back(code);
        return !seen.empty();
      },
      3 * still_wait_ms));
  EXPECT_EQ(seen, std::vector<int32_t>{-key_caps_lock});
}
