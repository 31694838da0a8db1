#include "input/key_reads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/checkpoint.h"
#include "base/flags.h"
#include "input/clock.h"
#include "input/keyboard.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fresh_state.h"
#include "tests/support/headless_runtime.h"
#include "tests/support/poll_until.h"

namespace {

class KeyReads : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_state(); }
};

// Runs a wait on a thread of its own, as the program thread would, and returns once the
// wait has begun (wait_key clears sleep_wake first), so that a key pressed afterwards
// falls inside the wait.
class waiting_thread {
 public:
  explicit waiting_thread(std::function<void()> wait) {
    flags.sleep_wake = 1;
    thread_ = std::thread([this, wait] {
      try {
        wait();
      } catch (const fake::thread_ended&) {
      }
      done_ = true;
    });
    EXPECT_TRUE(poll_until([] { return flags.sleep_wake.load() == 0; }, 10000));
  }
  ~waiting_thread() { thread_.join(); }
  bool done() const { return done_.load(); }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// Freezes the clocks under the test's control and starts the timer on them.
void start_virtual_clock() {
  fake::use_virtual_clock(0);
  timer_start();
}

void type_key(int32_t code) {
  press_key(code);
  release_key(code);
}

}  // namespace

TEST_F(KeyReads, ReadKeyGivesEachPairAsZeroOneOrTwoBytes) {
  struct Case {
    const char* name;
    int32_t code;
    std::string read;
  };
  const Case cases[] = {
      {"empty buffer", -1, ""},
      {"letter a", 'a', "a"},
      {"Up", 0x4800, std::string{'\0', 0x48}},
      {"pair (0, 0)", 0, std::string(1, '\0')},
      {"character 200", 200, std::string(1, static_cast<char>(200))},
  };
  for (const Case& c : cases) {
    keyboard_start();
    if (c.code >= 0) type_key(c.code);
    EXPECT_EQ(read_key(), c.read) << c.name;
    EXPECT_EQ(read_key(), "") << c.name;
  }
}

TEST_F(KeyReads, KeyHitGivesEachCodeOnceInOrderThenZero) {
  type_key('a');
  type_key(0x4800);
  for (int32_t expected : {97, -97, 18432, -18432, 0, 0}) EXPECT_EQ(key_hit(), expected);
}

// The script waits for a key in a loop of read_key: the reads of an empty buffer must sleep,
// not merely yield, or the wait keeps a processor busy. A waiting key is given at once.
TEST_F(KeyReads, PollingAnEmptyBufferSleepsAndAWaitingKeyIsGivenAtOnce) {
  start_virtual_clock();
  int64_t start = ms_clock();
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(read_key(), "");
  EXPECT_GE(ms_clock() - start, 3900);
  type_key('a');
  start = ms_clock();
  EXPECT_EQ(read_key(), "a");
  EXPECT_EQ(ms_clock() - start, 0);
}

// The command entry empties both queues with one key_hit and two read_key calls per pass
// until both are empty. Behind a long key_hit_queue that loop must not sleep on its empty
// reads: found with a flood of keys, which held the entry's first pass back for seconds.
TEST_F(KeyReads, EmptyingBothQueuesTogetherDoesNotSleepPerCode) {
  start_virtual_clock();
  for (int i = 0; i < 2000; ++i) type_key('z');  // 4,000 codes; the buffer keeps 15 pairs
  const int64_t start = ms_clock();
  int passes = 0;
  for (bool empty = false; !empty; ++passes) {
    const int32_t code = key_hit();
    read_key();
    empty = code == 0 && read_key().empty();
  }
  EXPECT_EQ(passes, 4001);
  EXPECT_LT(ms_clock() - start, 100);
}

TEST_F(KeyReads, TheQueuesAreReadIndependently) {
  type_key('a');
  EXPECT_EQ(read_key(), "a");
  EXPECT_EQ(key_hit(), 'a');
  EXPECT_EQ(key_hit(), -'a');
  press_key('b');
  EXPECT_EQ(key_hit(), 'b');
  EXPECT_EQ(read_key(), "b");
}

TEST_F(KeyReads, APendingErrorEmptiesReadKeyButNotKeyHit) {
  type_key('a');
  raise_error(error_illegal_function_call);
  EXPECT_EQ(read_key(), "");
  EXPECT_EQ(key_hit(), 'a');
  flags.pending_error = 0;
  EXPECT_EQ(read_key(), "a");
}

TEST_F(KeyReads, WaitKeyIsNotEndedByAKeyTypedBeforeIt) {
  start_virtual_clock();
  type_key('a');
  const int64_t start = ms_clock();
  wait_key(2, 1);
  EXPECT_GE(ms_clock() - start, 2000);
  EXPECT_EQ(read_key(), "a");
}

TEST_F(KeyReads, WaitKeyWithADurationReturnsWhenItIsOver) {
  struct Case {
    const char* name;
    int32_t seconds;
  };
  const Case cases[] = {{"one second", 1}, {"two seconds", 2}, {"five seconds", 5}};
  for (const Case& c : cases) {
    start_virtual_clock();
    const int64_t start = ms_clock();
    wait_key(c.seconds, 1);
    const int64_t waited = ms_clock() - start;
    EXPECT_GE(waited, c.seconds * 1000) << c.name;
    EXPECT_LT(waited, c.seconds * 1000 + 10) << c.name;
  }
}

TEST_F(KeyReads, WaitKeyEndsSoonAfterAPressAndLeavesTheKeyInBothQueues) {
  waiting_thread waiter([] { wait_key(0, 0); });
  press_key('a');
  EXPECT_TRUE(poll_until([&] { return waiter.done(); }, 10000));
  EXPECT_EQ(key_hit(), 'a');
  EXPECT_EQ(read_key(), "a");
}

TEST_F(KeyReads, WaitKeyIsNotEndedByAReleaseOrALockTurningOff) {
  waiting_thread waiter([] { wait_key(0, 0); });
  release_key('a');
  release_key(key_caps_lock);
  // Ending on a release is a fault however soon it is looked at.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(waiter.done());
  press_key(key_left_shift);  // even a lone modifier ends it
  EXPECT_TRUE(poll_until([&] { return waiter.done(); }, 10000));
}

TEST_F(KeyReads, WaitKeyWithoutAPositiveDurationHasNoTimeLimit) {
  struct Case {
    const char* name;
    int32_t seconds, given;
  };
  const Case cases[] = {{"no duration", 0, 0}, {"duration 0", 0, 1}, {"negative duration", -3, 1}};
  for (const Case& c : cases) {
    start_virtual_clock();
    waiting_thread waiter([&c] { wait_key(c.seconds, c.given); });
    ASSERT_TRUE(poll_until([] { return ms_clock() > 20'000; }, 10000)) << c.name;
    EXPECT_FALSE(waiter.done()) << c.name;
    press_key('a');
    EXPECT_TRUE(poll_until([&] { return waiter.done(); }, 10000)) << c.name;
  }
}

TEST_F(KeyReads, WaitKeyServesCheckpointsBetweenItsSlices) {
  start_virtual_clock();
  std::vector<uint32_t> trace;
  checkpoint_trace = &trace;
  wait_key(1, 1);
  checkpoint_trace = nullptr;
  // About one checkpoint per 9 ms slice, each with line 0.
  EXPECT_GE(trace.size(), 100u);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), 0u), static_cast<long>(trace.size()));
}

// The shutdown ends the wait at its next pass: its checkpoint parks the program thread, or,
// where the pass had gone by its checkpoint when the flag came, the wait returns (and the
// script's next event check parks the thread).
TEST_F(KeyReads, WaitKeyEndsWhenTheProgramEnds) {
  waiting_thread waiter([] { wait_key(0, 0); });
  // As the shutdown does: the wait naps until a wake, or still_wait_ms.
  flags.program_exiting = 1;
  platform::wake_sleepers();
  EXPECT_TRUE(poll_until(
      [&] { return (flags.threads_done.load() & thread_done_program) != 0 || waiter.done(); }, 10000));
  fake::end_process();
  EXPECT_TRUE(poll_until([&] { return waiter.done(); }, 10000));
}

TEST_F(KeyReads, WaitKeyReturnsAtOnceWithAnErrorPending) {
  start_virtual_clock();
  raise_error(error_illegal_function_call);
  flags.sleep_wake = 1;
  const int64_t start = ms_clock();
  wait_key(5, 1);
  EXPECT_EQ(ms_clock(), start);
  EXPECT_EQ(flags.sleep_wake.load(), 1);
}
