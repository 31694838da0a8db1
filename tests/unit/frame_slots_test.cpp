// The slot choices of the builder and the window, over every shape of slot states that the
// hand-off can reach.
#include <gtest/gtest.h>

#include <string>

#include "present/frames.h"

namespace {

constexpr slot_state F = slot_state::free;
constexpr slot_state L = slot_state::filling;
constexpr slot_state R = slot_state::ready;
constexpr slot_state S = slot_state::shown;

std::string describe(const slot_marks& marks) {
  std::string text;
  for (const slot_mark& m : marks) {
    const char* names = "?FLRS";
    text += names[int(m.state)];
    text += std::to_string(m.number) + " ";
  }
  return text;
}

}  // namespace

TEST(FrameSlots, BuilderPrefersTheHighestFreeSlotThenTheOldestReady) {
  struct Case {
    const char* name;
    slot_marks marks;
    int expected;
  };
  const Case cases[] = {
      {"all free at start", {{{F, 0}, {F, 0}, {F, 0}}}, 2},
      {"one ready, two free", {{{F, 0}, {F, 0}, {R, 1}}}, 1},
      {"free beats an older ready", {{{R, 1}, {F, 0}, {R, 2}}}, 1},
      {"shown and ready leave the free one", {{{F, 3}, {S, 4}, {R, 5}}}, 0},
      {"shown, two ready: the older ready is overwritten", {{{R, 7}, {S, 5}, {R, 6}}}, 2},
      {"three ready: the oldest", {{{R, 9}, {R, 8}, {R, 10}}}, 1},
      {"filling and shown, one free", {{{L, 3}, {F, 1}, {S, 2}}}, 1},
      {"nothing to take", {{{S, 1}, {L, 2}, {S, 3}}}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_build_slot(c.marks), c.expected) << c.name << ": " << describe(c.marks);
  }
}

TEST(FrameSlots, WindowTakesTheNewestReadyFrameAndFreesOlderOnes) {
  struct Case {
    const char* name;
    slot_marks before;
    window_take expected;
    slot_marks after;
  };
  const Case cases[] = {
      {"no frame yet", {{{F, 0}, {F, 0}, {F, 0}}}, {-1, false}, {{{F, 0}, {F, 0}, {F, 0}}}},
      {"only a frame being filled", {{{F, 0}, {F, 0}, {L, 1}}}, {-1, false}, {{{F, 0}, {F, 0}, {L, 1}}}},
      {"first frame", {{{F, 0}, {F, 0}, {R, 1}}}, {2, true}, {{{F, 0}, {F, 0}, {S, 1}}}},
      {"two ready before the window takes either: the newer, older freed",
       {{{F, 0}, {R, 2}, {R, 1}}},
       {1, true},
       {{{F, 0}, {S, 2}, {F, 1}}}},
      {"two ready past a shown one: all older freed",
       {{{R, 4}, {S, 2}, {R, 3}}},
       {0, true},
       {{{S, 4}, {F, 2}, {F, 3}}}},
      {"nothing newer: the shown frame stays",
       {{{F, 3}, {S, 4}, {F, 0}}},
       {1, false},
       {{{F, 3}, {S, 4}, {F, 0}}}},
      {"a filling slot is left to the builder",
       {{{L, 6}, {S, 4}, {R, 5}}},
       {2, true},
       {{{L, 6}, {F, 4}, {S, 5}}}},
  };
  for (const Case& c : cases) {
    slot_marks marks = c.before;
    const window_take take = take_newest_frame(marks);
    EXPECT_EQ(take.taken, c.expected.taken) << c.name;
    EXPECT_EQ(take.newly_taken, c.expected.newly_taken) << c.name;
    EXPECT_EQ(describe(marks), describe(c.after)) << c.name;
  }
}
