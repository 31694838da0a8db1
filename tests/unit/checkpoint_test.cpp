// The statement checkpoint, runtime errors and their reports, critical errors, and the
// shutdown sequence, on the real runtime threads with the fake platform.
#include "base/checkpoint.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/flags.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fresh_state.h"
#include "tests/support/headless_runtime.h"
#include "tests/support/poll_until.h"

namespace {

class Checkpoint : public testing::Test {
 protected:
  // The flags and the fake platform are global, so what one test leaves behind would reach the
  // next.
  void SetUp() override { reset_all_state(); }
};

TEST_F(Checkpoint, FirstErrorWinsAndNumbersUpToZeroCountAsFive) {
  struct Case {
    int first, second, pending;
  };
  // In {-3, 9, 5} the -3 is stored as 5 and the later 9 is ignored; in {9, 5, 9} the 9 is kept as
  // it is. Both calls return the number that is pending, not the one passed in.
  const Case cases[] = {{5, 7, 5}, {0, 7, 5}, {-3, 9, 5}, {9, 5, 9}, {501, 5, 501}, {519, 5, 519}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first " << c.first << ", then " << c.second);
    // Without this the first case's 5 would still be pending and would win in all the cases after
    // it.
    reset_runtime_flags();
    EXPECT_EQ(raise_error(c.first), c.pending);
    EXPECT_EQ(flags.checkpoint_pending.load(), 1);
    EXPECT_EQ(raise_error(c.second), c.pending);
    EXPECT_EQ(flags.pending_error.load(), c.pending);
  }
}

TEST_F(Checkpoint, CriticalErrorsShowTheirBoxAndEndTheProcessWithAFailureCode) {
  struct Case {
    int number;
    const char* caption;
    const char* text;
  };
  const Case cases[] = {
      {11, "Critical Error", "Division by zero"},  {256, "Critical Error", "Out of stack space"},
      {257, "Critical Error #1", "Out of memory"}, {502, "Critical Error #2", "Out of memory"},
      {503, "Critical Error #3", "Out of memory"}, {518, "Critical Error #18", "Out of memory"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    reset_all_state();
    // The fake platform ends the process by throwing, so the test survives the exit and can read
    // the code and the box afterwards. No event_check is needed: a critical error acts inside
    // raise_error itself.
    EXPECT_THROW(raise_error(c.number), fake::process_exit);
    EXPECT_EQ(fake::exit_code(), exit_code_critical_error);
    // Checked apart from the constant, so that changing the constant to 0 would still fail here.
    EXPECT_NE(fake::exit_code(), 0);
    const auto boxes = fake::shown_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].buttons, front_end::box_buttons::ok);
    EXPECT_EQ(flags.pending_error.load(), 0) << "a critical error is never left pending";
  }
}

TEST_F(Checkpoint, ReportShowsLineTextAndContinueAndYesClearsTheError) {
  struct Case {
    int number;
    uint32_t line;
    const char* caption;
    const char* body;
  };
  // Number 0 is reported as 5, and 6 gets the general text because it has none of its own.
  const Case cases[] = {{5, 42, "Unhandled Error #5", "Line:42\nIllegal function call\nContinue?"},
                        {0, 7, "Unhandled Error #5", "Line:7\nIllegal function call\nContinue?"},
                        {6, 281, "Unhandled Error #6", "Line:281\nUnprintable error\nContinue?"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    reset_all_state();
    raise_error(c.number);
    // raise_error only marks an ordinary error; the box comes at the next checkpoint and names the
    // line passed there.
    event_check(c.line);
    const auto boxes = fake::shown_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].text, c.body);
    EXPECT_EQ(boxes[0].buttons, front_end::box_buttons::yes_no);
    EXPECT_EQ(flags.pending_error.load(), 0);
    EXPECT_EQ(flags.checkpoint_pending.load(), 0);
    // No answer is set in this test, so the box takes the fake's default, Yes, and the program is
    // not asked to stop.
    EXPECT_EQ(flags.stop_requested.load(), 0);
  }
}

TEST_F(Checkpoint, AStatementWithoutEventsCostsOnlyTheFlagTest) {
  // The reset has left no error or event waiting, so the checkpoint must return without a box.
  event_check(10);
  EXPECT_TRUE(fake::shown_boxes().empty());
}

TEST_F(Checkpoint, TraceRecordsEveryStatementLine) {
  std::vector<uint32_t> trace;
  checkpoint_trace = &trace;
  flags.checkpoint_pending = 1;
  for (uint32_t line : {1u, 3u, 6u, 7u}) event_check(line);
  // The trace vector is local, so the global pointer must be cleared before it goes out of scope.
  checkpoint_trace = nullptr;
  EXPECT_EQ(trace, (std::vector<uint32_t>{1, 3, 6, 7}));
}

TEST_F(Checkpoint, PauseHoldsTheProgramThreadUntilCleared) {
  flags.program_paused = 1;
  flags.checkpoint_pending = 1;
  std::atomic<bool> returned{false};
  std::thread program([&] {
    event_check(12);
    returned = true;
  });
  // Time for the thread to reach the pause. A thread slow to start also leaves returned false, so
  // a busy machine cannot make the next check fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(returned.load());
  // The pause must be lifted before the join, which would otherwise wait for ever.
  flags.program_paused = 0;
  EXPECT_TRUE(poll_until([&] { return returned.load(); }, 10000));
  program.join();
}

// A script for the headless runtime, chosen before it starts.
std::atomic<int> script_choice{0};
std::atomic<bool> continued{false};

// Runs as the program in the headless runtime. Script 0 raises an ordinary error and meets two
// checkpoints, script 1 takes an arithmetic fault, and any other choice pauses at its first
// checkpoint.
void error_script() {
  if (script_choice == 0) {
    raise_error(5);
    event_check(42);
    continued = true;
    event_check(43);
  } else if (script_choice == 1) {
    fake::raise_arithmetic_fault();
    event_check(60);
  } else {
    flags.program_paused = 1;
    flags.checkpoint_pending = 1;
    // The loop has no end of its own: the thread leaves it only when the shutdown takes it out of
    // event_check.
    for (uint32_t line = 1;; ++line) event_check(line);
  }
}

TEST(ErrorReport, YesContinuesAndNoEndsThroughTheShutdownWithExitCodeZero) {
  for (const auto answer : {front_end::box_answer::yes, front_end::box_answer::no}) {
    const bool yes = answer == front_end::box_answer::yes;
    SCOPED_TRACE(yes ? "Yes" : "No");
    // Both globals are set before the runtime is built, since the script reads them on another
    // thread; continued must also lose the value left by the Yes round.
    script_choice = 0;
    continued = false;
    // Has no captures, so it converts to the plain function pointer the runtime takes. The Yes
    // round passes none and relies on the fake's default answer.
    void (*answer_no)() = [] { fake::set_box_answer(front_end::box_answer::no); };
    headless_runtime runtime(error_script, yes ? nullptr : answer_no);
    ASSERT_TRUE(runtime.wait_for_exit(10000));
    EXPECT_EQ(runtime.exit_code(), 0);
    EXPECT_EQ(continued.load(), yes);
  }
}

// The fault must end in the same box and exit code as raising error 11 directly.
TEST(ErrorReport, ArithmeticFaultOnTheProgramThreadIsTheCriticalDivisionByZero) {
  script_choice = 1;
  headless_runtime runtime(error_script);
  ASSERT_TRUE(runtime.wait_for_exit(10000));
  EXPECT_EQ(runtime.exit_code(), exit_code_critical_error);
  const auto boxes = fake::shown_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Critical Error");
  EXPECT_EQ(boxes[0].text, "Division by zero");
}

TEST(Shutdown, ClosingTheWindowDuringAPauseEndsTheProgram) {
  script_choice = 2;
  headless_runtime runtime(error_script);
  // Gives the script time to enter its pause, so that the close arrives while the program thread
  // is held.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  runtime.close_window();
  ASSERT_TRUE(runtime.wait_for_exit(10000));
  EXPECT_EQ(runtime.exit_code(), 0);
  // Still 1, which shows that the close itself released the waiting thread.
  EXPECT_EQ(flags.program_paused.load(), 1) << "the pause is never lifted";
  EXPECT_EQ(flags.threads_done.load(), threads_all_done);
}

}  // namespace
