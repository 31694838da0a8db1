// Real X key events, from the X server's XTest device through freeglut and the key watch,
// into the program's key_hit and read_key, as the keys test program reports them.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/poll_until.h"
#include "tests/window/harness.h"

namespace {

// What the program has reported so far, split by kind.
struct reports {
  std::vector<std::string> hits, reads;
  long ticks = 0;
};

reports parse(const std::string& output) {
  reports r;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("hit ", 0) == 0) r.hits.push_back(line.substr(4));
    if (line.rfind("read ", 0) == 0) r.reads.push_back(line.substr(5));
    if (line.rfind("tick ", 0) == 0) r.ticks = std::stol(line.substr(5));
  }
  return r;
}

std::vector<std::string> tail(const std::vector<std::string>& all, size_t from) {
  return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
}

long count(const std::vector<std::string>& items, const std::string& item) {
  return std::count(items.begin(), items.end(), item);
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += "[" + item + "] ";
  return text;
}

void with_modifier(KeySym modifier, KeySym key) {
  e2e::key_down(modifier);
  e2e::tap(key);
  e2e::key_up(modifier);
}

class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = program_.wait_for_window();
    ASSERT_NE(window_, None) << program_.standard_error();
    // The window can have the keyboard before the key watch is on freeglut's connection, and
    // an event read off the wire before that misses the watch. Pause comes only through the
    // watch: once its release is reported, every key is. The x that ends the pause, and a q
    // after it, mark the end of this start-up typing in both queues.
    ASSERT_TRUE(e2e::poll_until(
        [&] {
          e2e::tap(XK_Pause);
          e2e::tap(XK_x);
          return e2e::poll_until([&] { return count(parse(program_.standard_output()).hits, "-100019") > 0; },
                                 500);
        },
        15000));
    e2e::tap(XK_q);
    ASSERT_TRUE(e2e::poll_until(
        [&] {
          const reports r = parse(program_.standard_output());
          return count(r.hits, "-113") > 0 && count(r.reads, "113") > 0;
        },
        5000));
    new_reports(0, 0);
  }

  // Waits until at least the expected numbers of new hits and reads have come, then gives
  // back everything new since the last call.
  reports new_reports(size_t hits, size_t reads, int timeout_ms = 5000) {
    reports all;
    e2e::poll_until(
        [&] {
          all = parse(program_.standard_output());
          return all.hits.size() >= seen_hits_ + hits && all.reads.size() >= seen_reads_ + reads;
        },
        timeout_ms);
    reports fresh{tail(all.hits, seen_hits_), tail(all.reads, seen_reads_), all.ticks};
    seen_hits_ = all.hits.size();
    seen_reads_ = all.reads.size();
    return fresh;
  }

  e2e::program program_{e2e::binary_path("e2e_keys_program")};
  Window window_ = None;
  size_t seen_hits_ = 0, seen_reads_ = 0;
};

}  // namespace

TEST_F(Keys, EachKeyReachesBothQueuesWithItsCodes) {
  struct Case {
    const char* name;
    std::function<void()> type;
    std::vector<std::string> hits, reads;
  };
  const Case cases[] = {
      {"a", [] { e2e::tap(XK_a); }, {"97", "-97"}, {"97"}},
      {"Shift+a", [] { with_modifier(XK_Shift_L, XK_a); }, {"100304", "65", "-65", "-100304"}, {"65"}},
      {"right Shift+z", [] { with_modifier(XK_Shift_R, XK_z); }, {"100303", "90", "-90", "-100303"}, {"90"}},
      {"Ctrl+a", [] { with_modifier(XK_Control_L, XK_a); }, {"100306", "97", "-97", "-100306"}, {"1"}},
      // Ctrl+1 has no code in the key table's Ctrl column.
      {"Ctrl+1", [] { with_modifier(XK_Control_L, XK_1); }, {"100306", "49", "-49", "-100306"}, {}},
      {"Alt+a", [] { with_modifier(XK_Alt_L, XK_a); }, {"100308", "97", "-97", "-100308"}, {"0 30"}},
      {"Enter", [] { e2e::tap(XK_Return); }, {"13", "-13"}, {"13"}},
      {"Ctrl+Enter",
       [] { with_modifier(XK_Control_L, XK_Return); },
       {"100306", "13", "-13", "-100306"},
       {"10"}},
      {"Backspace", [] { e2e::tap(XK_BackSpace); }, {"8", "-8"}, {"8"}},
      {"Ctrl+Backspace",
       [] { with_modifier(XK_Control_L, XK_BackSpace); },
       {"100306", "8", "-8", "-100306"},
       {"127"}},
      {"Tab", [] { e2e::tap(XK_Tab); }, {"9", "-9"}, {"9"}},
      {"Shift+Tab", [] { with_modifier(XK_Shift_L, XK_Tab); }, {"100304", "9", "-9", "-100304"}, {"0 15"}},
      {"Escape", [] { e2e::tap(XK_Escape); }, {"27", "-27"}, {"27"}},
      {"Space", [] { e2e::tap(XK_space); }, {"32", "-32"}, {"32"}},
      {"Up", [] { e2e::tap(XK_Up); }, {"18432", "-18432"}, {"0 72"}},
      {"Down", [] { e2e::tap(XK_Down); }, {"20480", "-20480"}, {"0 80"}},
      {"Left", [] { e2e::tap(XK_Left); }, {"19200", "-19200"}, {"0 75"}},
      {"Right", [] { e2e::tap(XK_Right); }, {"19712", "-19712"}, {"0 77"}},
      {"Ctrl+Up",
       [] { with_modifier(XK_Control_L, XK_Up); },
       {"100306", "18432", "-18432", "-100306"},
       {"0 141"}},
      {"Delete", [] { e2e::tap(XK_Delete); }, {"21248", "-21248"}, {"0 83"}},
      {"F1", [] { e2e::tap(XK_F1); }, {"15104", "-15104"}, {"0 59"}},
      {"F12", [] { e2e::tap(XK_F12); }, {"34304", "-34304"}, {"0 134"}},
      {"Home", [] { e2e::tap(XK_Home); }, {"18176", "-18176"}, {"0 71"}},
      // X turns these into control characters under Ctrl; the key table's Ctrl column wants the keys.
      {"Ctrl+Space",
       [] { with_modifier(XK_Control_L, XK_space); },
       {"100306", "32", "-32", "-100306"},
       {"32"}},
      {"Ctrl+2", [] { with_modifier(XK_Control_L, XK_2); }, {"100306", "50", "-50", "-100306"}, {"0 3"}},
      {"Ctrl+3", [] { with_modifier(XK_Control_L, XK_3); }, {"100306", "51", "-51", "-100306"}, {}},
      {"Ctrl+6", [] { with_modifier(XK_Control_L, XK_6); }, {"100306", "54", "-54", "-100306"}, {"30"}},
      {"Ctrl+8", [] { with_modifier(XK_Control_L, XK_8); }, {"100306", "56", "-56", "-100306"}, {}},
      {"Ctrl+/", [] { with_modifier(XK_Control_L, XK_slash); }, {"100306", "47", "-47", "-100306"}, {}},
      {"Ctrl+minus",
       [] { with_modifier(XK_Control_L, XK_minus); },
       {"100306", "45", "-45", "-100306"},
       {"31"}},
      {"Ctrl+[",
       [] { with_modifier(XK_Control_L, XK_bracketleft); },
       {"100306", "91", "-91", "-100306"},
       {"27"}},
      {"keypad Delete, Num Lock off", [] { e2e::tap(XK_KP_Delete); }, {"21248", "-21248"}, {"0 83"}},
      {"keypad Enter", [] { e2e::tap(XK_KP_Enter); }, {"13", "-13"}, {"13"}},
  };
  for (const Case& c : cases) {
    c.type();
    const reports r = new_reports(c.hits.size(), c.reads.size());
    EXPECT_EQ(joined(r.hits), joined(c.hits)) << c.name;
    EXPECT_EQ(joined(r.reads), joined(c.reads)) << c.name;
  }
}

TEST_F(Keys, CapsLockTurningOnAndOffIsQueuedAsAPressAndARelease) {
  e2e::tap(XK_Caps_Lock);
  EXPECT_EQ(joined(new_reports(1, 0).hits), joined({"100301"}));
  e2e::tap(XK_a);  // the window gives the capital, with no Shift held
  const reports typed = new_reports(2, 1);
  EXPECT_EQ(joined(typed.hits), joined({"65", "-65"}));
  EXPECT_EQ(joined(typed.reads), joined({"65"}));
  // Ctrl+letter gives the small letter: Caps Lock is not Shift.
  with_modifier(XK_Control_L, XK_a);
  const reports control = new_reports(4, 1);
  EXPECT_EQ(joined(control.hits), joined({"100306", "97", "-97", "-100306"}));
  EXPECT_EQ(joined(control.reads), joined({"1"}));
  e2e::tap(XK_Caps_Lock);
  EXPECT_EQ(joined(new_reports(1, 0).hits), joined({"-100301"}));
}

TEST_F(Keys, AHeldKeyRepeatsAsPressesWithOneRelease) {
  const size_t before = parse(program_.standard_output()).hits.size();
  e2e::key_down(XK_k);
  // Hold until the key has repeated a few times (the server's repeat begins after a delay).
  const bool repeated =
      e2e::poll_until([&] { return parse(program_.standard_output()).hits.size() >= before + 4; }, 10000);
  e2e::key_up(XK_k);
  ASSERT_TRUE(repeated);
  ASSERT_TRUE(
      e2e::poll_until([&] { return count(parse(program_.standard_output()).hits, "-107") > 0; }, 5000));
  const reports r = new_reports(0, 0);
  ASSERT_GE(r.hits.size(), 5u) << joined(r.hits);
  EXPECT_EQ(r.hits.back(), "-107") << joined(r.hits);
  EXPECT_EQ(count(r.hits, "107"), static_cast<long>(r.hits.size() - 1)) << joined(r.hits);
  EXPECT_EQ(count(r.reads, "107"), static_cast<long>(r.hits.size() - 1)) << joined(r.reads);
}

TEST_F(Keys, PauseHoldsTheProgramUntilTheNextKeyWhichReachesNeitherQueue) {
  e2e::tap(XK_Pause);
  // Held: the ticks stop. Wait until two looks 300 ms apart agree.
  long held_at = -1;
  ASSERT_TRUE(e2e::poll_until(
      [&] {
        const long before = parse(program_.standard_output()).ticks;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        held_at = parse(program_.standard_output()).ticks;
        return held_at == before;
      },
      10000))
      << joined(parse(program_.standard_output()).hits);
  e2e::tap(XK_x);
  EXPECT_TRUE(e2e::poll_until([&] { return parse(program_.standard_output()).ticks > held_at; }, 5000));
  const reports r = new_reports(2, 0);
  EXPECT_EQ(joined(r.hits), joined({"-100019", "-120"}));
  EXPECT_TRUE(r.reads.empty()) << joined(r.reads);
}

TEST_F(Keys, CtrlBreakEndsTheProgramWithExitCodeZero) {
  e2e::key_down(XK_Control_L);
  e2e::key_down(XK_Pause);
  const auto code = program_.wait_exit(5000);
  e2e::key_up(XK_Pause);
  e2e::key_up(XK_Control_L);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
}

// Every pair of the six modifier keys, pressed one after the other and released in both
// orders: each key goes down once and comes up once whatever keysym the layout gives it while
// the other is down (the Alt keys are Meta under Shift), so none stays held and Enter after them
// is an ordinary Enter, not the full-screen switch.
TEST_F(Keys, ModifierChordsInEveryOrderLeaveNoKeyHeld) {
  struct modifier {
    const char* name;
    KeySym keysym;
    const char* code;
  };
  const modifier modifiers[] = {
      {"left Shift", XK_Shift_L, "100304"},  {"right Shift", XK_Shift_R, "100303"},
      {"left Ctrl", XK_Control_L, "100306"}, {"right Ctrl", XK_Control_R, "100305"},
      {"left Alt", XK_Alt_L, "100308"},      {"right Alt", XK_Alt_R, "100307"},
  };
  for (const modifier& first : modifiers) {
    for (const modifier& second : modifiers) {
      if (&first == &second) continue;
      for (const bool first_up_first : {true, false}) {
        const std::string chord = std::string(first.name) + " down, " + second.name + " down, " +
                                  (first_up_first ? first.name : second.name) + " up first";
        e2e::key_down(first.keysym);
        e2e::key_down(second.keysym);
        e2e::key_up(first_up_first ? first.keysym : second.keysym);
        e2e::key_up(first_up_first ? second.keysym : first.keysym);
        const std::string minus_first = std::string("-") + first.code,
                          minus_second = std::string("-") + second.code;
        const std::vector<std::string> expected =
            first_up_first ? std::vector<std::string>{first.code, second.code, minus_first, minus_second}
                           : std::vector<std::string>{first.code, second.code, minus_second, minus_first};
        EXPECT_EQ(joined(new_reports(4, 0).hits), joined(expected)) << chord;
      }
    }
  }
  e2e::tap(XK_Return);
  const reports enter = new_reports(2, 1);
  EXPECT_EQ(joined(enter.hits), joined({"13", "-13"}));
  EXPECT_EQ(joined(enter.reads), joined({"13"}));
}

// Alt held over number pad keys (on Windows, Alt+number pad types the character of that
// number when Alt comes up): Alt goes down and up once, and its next press is a press again,
// so Alt+Enter after it is not lost.
TEST_F(Keys, AltOverNumberPadKeysLeavesAltFreeForItsNextPress) {
  e2e::key_down(XK_Alt_L);
  e2e::tap(XK_KP_Insert);
  e2e::tap(XK_KP_End);
  e2e::tap(XK_KP_Page_Down);
  e2e::tap(XK_KP_Insert);
  e2e::key_up(XK_Alt_L);
  e2e::tap(XK_q);
  reports typed;
  ASSERT_TRUE(e2e::poll_until(
      [&] {
        typed = parse(program_.standard_output());
        return count(typed.hits, "-113") >= 2;
      },
      5000));
  EXPECT_EQ(count(typed.hits, "100308"), 1) << joined(typed.hits);
  EXPECT_EQ(count(typed.hits, "-100308"), 1) << joined(typed.hits);
  new_reports(0, 0);
  e2e::key_down(XK_Alt_L);
  e2e::key_up(XK_Alt_L);
  EXPECT_EQ(joined(new_reports(2, 0).hits), joined({"100308", "-100308"}));
}

TEST_F(Keys, KeysHeldWhenTheWindowLosesTheKeyboardComeUpAndNoneIsInventedWhenItReturns) {
  Display* display = e2e::client();
  const Window root = DefaultRootWindow(display);
  e2e::key_down(XK_Alt_L);
  EXPECT_EQ(joined(new_reports(1, 0).hits), joined({"100308"}));
  e2e::focus(root);  // Alt+Tab away: the release goes elsewhere
  EXPECT_EQ(joined(new_reports(1, 0).hits), joined({"-100308"}));
  // wine lets a window it keeps from the window manager (as the tests run it) take the
  // keyboard back only by its own activation, not by a focus another X client sets.
  if (e2e::testing_windows_build()) return;
  e2e::key_up(XK_Alt_L);
  e2e::key_down(XK_Shift_L);  // held when the keyboard comes back
  e2e::focus(window_);
  e2e::key_up(XK_Shift_L);
  e2e::tap(XK_Return);
  const reports back = new_reports(2, 1);
  EXPECT_EQ(joined(back.hits), joined({"13", "-13"}));
  EXPECT_EQ(joined(back.reads), joined({"13"}));
}

// The same physical keys under the layouts us, de, fr and ru, set while the program runs: each
// letter as the layout gives it, a Cyrillic letter as a key with character 0, a dead key as a
// key that types nothing, and AltGr as the right Alt key.
TEST_F(Keys, EachLayoutsKeysReachBothQueues) {
  struct restore_us {
    ~restore_us() { e2e::set_layout("us"); }
  } restore;
  const KeyCode q = e2e::us_key(XK_q), a = e2e::us_key(XK_a), z = e2e::us_key(XK_z), y = e2e::us_key(XK_y);
  const KeyCode bracket = e2e::us_key(XK_bracketleft), e = e2e::us_key(XK_e),
                right_alt = e2e::us_key(XK_Alt_R);
  auto press = [](KeyCode key) {
    e2e::key_code_down(key);
    e2e::key_code_up(key);
  };
  struct typed {
    std::vector<KeyCode> keys;
    std::vector<std::string> hits, reads;
  };
  const std::string zero = "200013";
  const struct {
    const char* layout;
    std::vector<typed> keys;
  } layouts[] = {
      {"us",
       {{{q}, {"113", "-113"}, {"113"}}, {{z}, {"122", "-122"}, {"122"}}, {{y}, {"121", "-121"}, {"121"}}}},
      {"de",
       {{{q}, {"113", "-113"}, {"113"}},
        {{z}, {"121", "-121"}, {"121"}},
        {{y}, {"122", "-122"}, {"122"}},
        // AltGr+q is the at sign with the right Alt key held: the key table's Alt column.
        {{right_alt, q}, {"100307", "64", "-64", "-100307"}, {"0 121"}}}},
      {"fr",
       {{{q}, {"97", "-97"}, {"97"}},
        {{z}, {"119", "-119"}, {"119"}},
        // The dead circumflex and then e: a key without a character, then the plain letter.
        {{bracket, e}, {zero, "-" + zero, "101", "-101"}, {"0", "101"}}}},
      {"ru", {{{q}, {zero, "-" + zero}, {"0"}}, {{z}, {zero, "-" + zero}, {"0"}}}},
  };
  for (const auto& l : layouts) {
    ASSERT_TRUE(e2e::set_layout(l.layout)) << "setxkbmap " << l.layout;
    // The program reads the new keymap on its next redraw tick: the a key shows when it has.
    const std::string a_code = std::string(l.layout) == "fr"   ? "113"
                               : std::string(l.layout) == "ru" ? zero
                                                               : "97";
    ASSERT_TRUE(e2e::poll_until(
        [&] {
          press(a);
          const reports r = new_reports(2, 1);
          return !r.hits.empty() && r.hits.back() == "-" + a_code;
        },
        10000))
        << l.layout;
    for (const typed& t : l.keys) {
      // Two keys are a chord (the first held while the second is pressed), except the dead
      // key, which is pressed and released before the letter.
      if (t.keys.size() == 2 && t.keys[0] == bracket) {
        for (const KeyCode key : t.keys) press(key);
      } else {
        for (const KeyCode key : t.keys) e2e::key_code_down(key);
        for (auto key = t.keys.rbegin(); key != t.keys.rend(); ++key) e2e::key_code_up(*key);
      }
      const reports r = new_reports(t.hits.size(), t.reads.size());
      EXPECT_EQ(joined(r.hits), joined(t.hits)) << l.layout;
      EXPECT_EQ(joined(r.reads), joined(t.reads)) << l.layout;
    }
  }
}

namespace {

// Sets the German layout before the keys program starts and the US one again at the end. The
// US key numbers are read first, under the US layout. Left to the Linux runs: wine's X input
// method takes a dead key itself and gives the game only the character it composes.
struct german_layout_first {
  german_layout_first() {
    e2e::us_key(XK_grave);
    e2e::set_layout("de");
  }
  ~german_layout_first() { e2e::set_layout("us"); }
};

class GermanKeys : public german_layout_first, public Keys {};

}  // namespace

// The dead circumflex (the key left of 1) under Ctrl is a key of character code 0, and it
// leaves the layout's dead-key state alone: the e after it is a plain e, not an e with a
// circumflex. Alone, the dead key is also a key of character code 0.
TEST_F(GermanKeys, CtrlWithADeadKeyLeavesTheNextLetterPlain) {
  const KeyCode dead_circumflex = e2e::us_key(XK_grave), e = e2e::us_key(XK_e);
  const std::string zero = "200013";
  e2e::key_down(XK_Control_L);
  e2e::key_code_down(dead_circumflex);
  e2e::key_code_up(dead_circumflex);
  e2e::key_up(XK_Control_L);
  e2e::key_code_down(e);
  e2e::key_code_up(e);
  const reports typed = new_reports(6, 2);
  EXPECT_EQ(joined(typed.hits), joined({"100306", zero, "-" + zero, "-100306", "101", "-101"}));
  EXPECT_EQ(joined(typed.reads), joined({"0", "101"}));
  e2e::key_code_down(dead_circumflex);
  e2e::key_code_up(dead_circumflex);
  const reports dead = new_reports(2, 1);
  EXPECT_EQ(joined(dead.hits), joined({zero, "-" + zero}));
  EXPECT_EQ(joined(dead.reads), joined({"0"}));
}
