// Each location's compass and scene, and every move between the locations.
#include <gtest/gtest.h>

#include "tests/game_suite/game_suite.h"

namespace {

struct exits {
  bool north, east, south, west;
};

// The exits of location n at index n - 1.
constexpr exits compass_of[] = {
    {false, true, false, false}, {false, false, true, true}, {true, true, false, false},
    {false, true, false, true},  {false, false, true, true}, {true, false, true, true},
    {true, false, false, false}, {false, true, true, false}, {true, false, false, false},
};

::testing::AssertionResult shows_compass(const screen_grid& grid, int location) {
  const exits e = compass_of[location - 1];
  const std::string north = e.north ? std::string(38, ' ') + "N" : "";
  const std::string south = e.south ? std::string(38, ' ') + "S" : "";
  const std::string middle = "*" + std::string(33, '-') + "* " + (e.west ? "W" : " ") + " + " +
                             (e.east ? "E" : " ") + " *" + std::string(36, '-') + "*";
  if (row_reads(grid, 14, north) && grid.row_text(15) == middle && row_reads(grid, 16, south)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "wrong compass for location " << location << ":\n" << grid.dump();
}

// One walk that takes every pair of every direction once and tries moves that lead nowhere;
// each step starts where the one before ended.
TEST_P(Movement, EveryPairMovesOneStepAndOtherDirectionsChangeNothing) {
  struct step {
    const char* command;
    int from;
    int to;
  };
  const step walk[] = {
      {"n", 1, 1},     {"s", 1, 1},        {"w", 1, 1},       {"e", 1, 2}, {"e", 2, 2},
      {"n", 2, 2},     {"w", 2, 1},        {"go east", 1, 2}, {"s", 2, 3}, {"north", 3, 2},
      {"south", 2, 3}, {"s", 3, 3},        {"w", 3, 3},       {"e", 3, 4},  // not on to 5
      {"w", 4, 3},     {"e", 3, 4},        {"n", 4, 4},       {"s", 4, 4}, {"east", 4, 5},
      {"w", 5, 4},                                                          // not on to 3
      {"e", 4, 5},     {"n", 5, 5},        {"e", 5, 5},       {"s", 5, 6},  // not on to 7
      {"e", 6, 6},     {"s", 6, 7},        {"e", 7, 7},       {"s", 7, 7}, {"w", 7, 7},
      {"n", 7, 6},  // not on to 5
      {"n", 6, 5},     {"go south", 5, 6}, {"w", 6, 8},       {"n", 8, 8}, {"w", 8, 8},
      {"e", 8, 6},     {"go west", 6, 8},  {"s", 8, 9},       {"e", 9, 9}, {"s", 9, 9},
      {"w", 9, 9},     {"go north", 9, 8}, {"west", 8, 8},    {"s", 8, 9},
  };
  played_game game = start();
  // Lines tell a compass row only when it changed, in no place of its own: the scenes show
  // where the walk went.
  const bool compass_in_place = !game.reads_lines();
  ASSERT_TRUE(game.leave_intro());
  if (compass_in_place) {
    ASSERT_TRUE(shows_compass(game.seen(), 1));
  }
  for (const step& s : walk) {
    ASSERT_TRUE(game.go(s.command, s.to)) << s.command << " from " << s.from;
    if (compass_in_place) {
      ASSERT_TRUE(shows_compass(game.seen(), s.to)) << s.command << " from " << s.from;
    }
  }
}

}  // namespace
