// The slot choices of the builder and the front end, over every shape of slot states that the
// hand-off can reach.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "present/frames.h"

// Bands in failure messages as first-last, sets as their bands.
void PrintTo(const row_band& band, std::ostream* out) {
  *out << band.first << "-" << band.last;
}
void PrintTo(const row_set& rows, std::ostream* out) {
  for (const row_band& band : rows) {
    PrintTo(band, out);
    *out << " ";
  }
}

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
    frame_take expected;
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
    const frame_take take = take_newest_frame(marks);
    EXPECT_EQ(take.taken, c.expected.taken) << c.name;
    EXPECT_EQ(take.newly_taken, c.expected.newly_taken) << c.name;
    EXPECT_EQ(describe(marks), describe(c.after)) << c.name;
  }
}

// A set of changed rows keeps its bands in order and apart, and once it has no band to spare
// joins the two nearest with the rows between them: it may gain rows, never lose one.
TEST(RowSet, BandsStayInOrderApartAndTheNearestJoinWhenFull) {
  struct Case {
    const char* name;
    std::vector<row_band> added;
    std::vector<row_band> expected;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"an empty band adds nothing", {{5, 4}}, {}},
      {"apart, added out of order", {{40, 41}, {2, 3}}, {{2, 3}, {40, 41}}},
      {"touching bands become one", {{2, 3}, {4, 9}}, {{2, 9}}},
      {"overlapping bands become one", {{10, 20}, {5, 12}}, {{5, 20}}},
      {"one band bridging three", {{0, 1}, {5, 6}, {10, 11}, {1, 10}}, {{0, 11}}},
      {"the clock and the typed line stay two", {{16, 31}, {336, 351}}, {{16, 31}, {336, 351}}},
      {"four apart fit", {{0, 0}, {10, 10}, {20, 20}, {30, 30}}, {{0, 0}, {10, 10}, {20, 20}, {30, 30}}},
      {"a fifth joins the nearest two",
       {{0, 0}, {10, 10}, {20, 20}, {30, 30}, {33, 33}},
       {{0, 0}, {10, 10}, {20, 20}, {30, 33}}},
      {"a fifth at the front",
       {{10, 10}, {30, 30}, {60, 60}, {100, 100}, {8, 8}},
       {{8, 10}, {30, 30}, {60, 60}, {100, 100}}},
  };
  for (const Case& c : cases) {
    row_set rows;
    for (const row_band& band : c.added) rows.add(band);
    const std::vector<row_band> bands(rows.begin(), rows.end());
    EXPECT_EQ(bands, c.expected) << c.name;
  }
}

// A front end takes the rows a frame knows it differs in from the frame the front end holds,
// and every row for a frame it knows nothing about (none held, or one made too long before).
TEST(RowSet, AFrontEndTakesTheKnownDifferenceOrEveryRow) {
  frame_slot slot;
  slot.width = 640;
  slot.height = 480;
  slot.differs_from[0].number = 7;
  slot.differs_from[0].rows.add({16, 31});
  slot.differs_from[0].rows.add({336, 351});
  slot.differs_from[2].number = 6;
  slot.differs_from[2].rows.add({0, 999});
  const row_set known = rows_since(slot, 7);
  const std::vector<row_band> from_7(known.begin(), known.end());
  EXPECT_EQ(from_7, (std::vector<row_band>{{16, 31}, {336, 351}}));
  EXPECT_EQ(rows_since(slot, 6), row_set::all(480)) << "rows beyond the frame";
  EXPECT_EQ(rows_since(slot, 5), row_set::all(480)) << "a frame it knows nothing about";
  EXPECT_EQ(rows_since(slot, 0), row_set::all(480)) << "nothing held";
  EXPECT_EQ(rows_since(slot, 7).span(), (row_band{16, 351}));
}
