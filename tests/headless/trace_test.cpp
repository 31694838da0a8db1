// The script line numbers that the event checks report, in the order the script runs them.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/checkpoint.h"
#include "game/game.h"
#include "tests/game_suite/played_game.h"
#include "tests/headless/headless_driver.h"

namespace {

// Written by the program thread while the game runs; read once its threads have ended.
std::vector<uint32_t> trace;

void traced_game() {
  checkpoint_trace = &trace;
  flags.checkpoint_pending = 1;
  run_game();
}

// Reads a trace front to back. The runtime's own waits report line 0 and a loop of the
// script reports its line on every pass; both are dropped, so each statement reads once.
class trace_reader {
 public:
  explicit trace_reader(const std::vector<uint32_t>& lines) {
    for (const uint32_t line : lines) {
      if (line != 0 && (lines_.empty() || lines_.back() != line)) lines_.push_back(line);
    }
  }
  uint32_t peek() const { return at_ < lines_.size() ? lines_[at_] : 0; }
  ::testing::AssertionResult take(const std::vector<uint32_t>& expected) {
    for (const uint32_t line : expected) {
      if (peek() != line) {
        return ::testing::AssertionFailure()
               << "at position " << at_ << " expected line " << line << ", found " << peek() << " (after "
               << (at_ > 0 ? lines_[at_ - 1] : 0) << ")";
      }
      ++at_;
    }
    return ::testing::AssertionSuccess();
  }

 private:
  std::vector<uint32_t> lines_;
  size_t at_ = 0;
};

std::vector<uint32_t> lines(uint32_t first, uint32_t last) {
  std::vector<uint32_t> range;
  for (uint32_t line = first; line <= last; ++line) range.push_back(line);
  return range;
}

std::vector<uint32_t> operator+(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One turn from its start to the first pass of its command entry.
std::vector<uint32_t> turn_until_entry(const std::vector<uint32_t>& scene_lines, uint32_t scene_test) {
  std::vector<uint32_t> turn = std::vector<uint32_t>{38} + lines(39, 64) + std::vector<uint32_t>{69};
  for (uint32_t test_line = 70; test_line <= 78; ++test_line) {
    turn.push_back(test_line);
    if (test_line == scene_test) turn = turn + scene_lines;
  }
  return turn + std::vector<uint32_t>{80, 65, 82, 83, 239, 240, 241, 243, 245};
}

// The queues are emptied in passes of three statements, then the edit loop starts.
::testing::AssertionResult take_queue_clearing(trace_reader& reader) {
  do {
    if (auto taken = reader.take({246, 247, 248}); !taken) return taken;
  } while (reader.peek() == 246);
  return reader.take({250});
}

// Passes of the edit loop; returns whether one of them took a letter. A pass takes its key and
// edits the line (255 to 260) before it prints the line (253).
::testing::AssertionResult take_edit_passes(trace_reader& reader, bool& took_letter) {
  took_letter = false;
  while (reader.peek() == 251) {
    if (auto taken = reader.take({251, 252, 255, 257, 259}); !taken) return taken;
    if (reader.peek() == 260) {
      took_letter = true;
      reader.take({260});
    }
    if (auto taken = reader.take({253, 263, 264, 265, 266, 267, 268, 270}); !taken) return taken;
  }
  return ::testing::AssertionSuccess();
}

TEST(Trace, TheOpeningAndOneTurnReportTheirScriptLinesInOrder) {
  trace.clear();
  {
    played_game game(std::make_unique<headless_driver>(nullptr, traced_game));
    ASSERT_TRUE(game.leave_intro());
    ASSERT_TRUE(game.go("e", 2));
  }
  checkpoint_trace = nullptr;

  trace_reader reader(trace);
  const std::vector<uint32_t> opening = std::vector<uint32_t>{1, 3, 6, 7, 8, 11, 12, 13} + lines(16, 24) +
                                        lines(26, 33) + std::vector<uint32_t>{35, 36};
  ASSERT_TRUE(reader.take(opening)) << "the opening sequence";

  ASSERT_TRUE(reader.take(turn_until_entry({178, 179}, 70))) << "the first turn";
  ASSERT_TRUE(take_queue_clearing(reader));
  bool took_letter = false;
  ASSERT_TRUE(take_edit_passes(reader, took_letter));
  EXPECT_TRUE(took_letter);
  // Enter returns the line; "E" passes the tests before the moves, and the first east pair
  // that matches ends the step.
  ASSERT_TRUE(reader.take({271, 272, 84, 85, 86, 89, 107, 117, 123, 124, 66, 67})) << "the command";
  ASSERT_TRUE(reader.take(turn_until_entry({183, 184}, 71))) << "the second turn";
}

}  // namespace
