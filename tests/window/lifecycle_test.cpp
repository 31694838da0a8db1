// The runtime's lifecycle end to end: the close request, error reports and critical errors,
// on real windows under Xvfb.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>

#include "tests/support/poll_until.h"
#include "tests/support/screen_decoder.h"
#include "tests/window/harness.h"

namespace {

using clock_type = std::chrono::steady_clock;

std::string lifecycle_program() {
  return e2e::binary_path("e2e_lifecycle_program");
}

// The text lines of a message box: its text is drawn black on white in the 8x16 font from
// 16 pixels in from the top left corner, so the capture decodes like a page.
std::vector<std::string> box_lines(Window box, int lines) {
  int width = 0, height = 0;
  const std::vector<uint8_t> rgb = e2e::capture(box, width, height);
  const int columns = (width - 32) / 8;
  if (rgb.empty() || columns <= 0 || height < 16 + lines * 16) return {};
  std::vector<uint8_t> text(static_cast<size_t>(columns) * 8 * lines * 16 * 3);
  for (int y = 0; y < lines * 16; ++y)
    std::copy_n(&rgb[(static_cast<size_t>(16 + y) * width + 16) * 3], columns * 8 * 3,
                &text[static_cast<size_t>(y) * columns * 8 * 3]);
  const screen_grid grid = decode_rgb(text.data(), columns * 8, lines * 16, e2e::vga_colors);
  std::vector<std::string> result;
  for (int row = 1; row <= lines; ++row) {
    std::string line = grid.row_text(row);
    line.erase(line.find_last_not_of(' ') + 1);
    result.push_back(line);
  }
  return result;
}

// Sends the close request and returns the milliseconds until the process ended.
double close_and_time_exit(e2e::program& program, Window window, int& exit_code) {
  const auto sent = clock_type::now();
  e2e::send_close_request(window);
  const auto code = program.wait_exit(e2e::close_hang_ms() + 3000);
  const auto ended = clock_type::now();
  exit_code = code.value_or(-1);
  return std::chrono::duration<double, std::milli>(ended - sent).count();
}

TEST(CloseRequest, EndsTheProgramWithExitCodeZeroAtAnyMoment) {
  struct moment {
    const char* mode;
    int delay_ms;  // after the window appears
  };
  std::vector<moment> moments;
  const char* modes[] = {"waits", "sleeps", "busy"};
  for (int i = 0; i < 20; ++i) moments.push_back({modes[i % 3], i < 3 ? 0 : (i * 53) % 400});
  std::vector<double> times;
  for (const moment& m : moments) {
    SCOPED_TRACE(std::string(m.mode) + " after " + std::to_string(m.delay_ms) + " ms");
    e2e::program program(lifecycle_program(), {m.mode});
    const Window window = program.wait_for_window();
    ASSERT_NE(window, None);
    std::this_thread::sleep_for(std::chrono::milliseconds(m.delay_ms));
    ASSERT_TRUE(program.running()) << "the program ended before the close request";
    int exit_code = -1;
    const double ms = close_and_time_exit(program, window, exit_code);
    EXPECT_EQ(exit_code, 0) << program.standard_error();
    EXPECT_LT(ms, e2e::close_hang_ms());  // a hang, not the latency: that is measured and reported below
    EXPECT_EQ(program.standard_error().find("freeglut"), std::string::npos) << program.standard_error();
    times.push_back(ms);
  }
  std::sort(times.begin(), times.end());
  std::cout << "close request to exit: median " << times[times.size() / 2] << " ms, max " << times.back()
            << " ms over " << times.size() << " closes\n";
}

TEST(CloseRequest, SentTheMomentTheWindowExistsStillEndsThroughTheShutdown) {
  // freeglut ends the process itself with exit() if a close request reaches it, under the
  // running threads; one sent before the program has set up its watch must not get there.
  for (int attempt = 0; attempt < 5; ++attempt) {
    SCOPED_TRACE(attempt);
    e2e::program program(lifecycle_program(), {"busy"});
    // Under wine the X window exists before wine takes messages for it, and wine drops a
    // request sent to it then; there the earliest moment is the window's first showing, and
    // the request goes again each second until wine takes one.
    const bool windows_build = e2e::testing_windows_build();
    Window window = None;
    ASSERT_TRUE(e2e::poll_until(
        [&] { return (window = e2e::find_window("Untitled", !windows_build)) != None; }, 15000));
    e2e::send_close_request(window);
    std::optional<int> code = program.wait_exit(windows_build ? 1000 : 5000);
    for (int again = 0; windows_build && !code && again < 10; ++again) {
      // wine may have put a new X window in the first one's place.
      if (Window now = e2e::find_window("Untitled"); now != None) window = now;
      e2e::send_close_request(window);
      code = program.wait_exit(1000);
    }
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0) << program.standard_error();
  }
}

TEST(CloseRequest, LeavesTheWindowOpenUntilTheProcessEnds) {
  // A script in a long statement cannot park at once: the window must stay up meanwhile.
  e2e::program program(lifecycle_program(), {"sleeps"});
  const Window window = program.wait_for_window();
  ASSERT_NE(window, None);
  e2e::send_close_request(window);
  ASSERT_TRUE(program.wait_exit(5000).has_value());
  EXPECT_EQ(*program.wait_exit(0), 0);
  EXPECT_EQ(program.standard_error().find("freeglut"), std::string::npos) << program.standard_error();
}

// Answers the box with key and returns the program's exit code once it has ended. Under wine a
// box can be on the screen before it takes keys, and a key it is given then is lost: there the
// key goes again each second until the program ends.
std::optional<int> answer_box(e2e::program& program, Window box, KeySym key) {
  const bool windows_build = e2e::testing_windows_build();
  std::optional<int> code;
  for (int attempt = 0; !code && attempt < (windows_build ? 10 : 1); ++attempt) {
    e2e::focus(box);
    e2e::tap(key);
    code = program.wait_exit(windows_build ? 1000 : 5000);
  }
  return code;
}

struct error_report_case {
  const char* name;
  KeySym answer;
  bool continues;
};

class ErrorReport : public testing::TestWithParam<error_report_case> {};

TEST_P(ErrorReport, ShowsLineAndTextThenYesContinuesAndNoEnds) {
  const error_report_case& c = GetParam();
  // The system's Yes/No box on Windows takes no Escape, and draws in the system's font.
  const bool windows = e2e::testing_windows_build();
  if (windows && c.answer == XK_Escape) GTEST_SKIP() << "a Windows Yes/No box has no Escape";
  e2e::program program(lifecycle_program(), {"error5"});
  const Window box = e2e::wait_for_window_titled("Unhandled Error #5", 15000);
  ASSERT_NE(box, None) << program.standard_error();
  if (!windows) {
    std::vector<std::string> lines;
    e2e::poll_until([&] { return (lines = box_lines(box, 3)).size() == 3 && lines[2] == "Continue?"; }, 5000);
    EXPECT_EQ(lines, (std::vector<std::string>{"Line:42", "Illegal function call", "Continue?"}));
  }
  const auto code = answer_box(program, box, c.answer);
  ASSERT_TRUE(code.has_value());
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(program.standard_output() == "continued\n", c.continues) << program.standard_output();
}

INSTANTIATE_TEST_SUITE_P(Answers, ErrorReport,
                         testing::Values(error_report_case{"Yes", XK_y, true},
                                         error_report_case{"No", XK_n, false},
                                         error_report_case{"Escape", XK_Escape, false},
                                         error_report_case{"Enter", XK_Return, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct critical_case {
  const char* mode;
  const char* caption;
  const char* text;
};

class CriticalError : public testing::TestWithParam<critical_case> {};

TEST_P(CriticalError, ShowsItsBoxAndEndsTheProcessWithAFailureCode) {
  const critical_case& c = GetParam();
  e2e::program program(lifecycle_program(), {c.mode});
  const Window box = e2e::wait_for_window_titled(c.caption, 15000);
  ASSERT_NE(box, None) << program.standard_error();
  EXPECT_TRUE(program.running());
  if (!e2e::testing_windows_build()) {  // the system's box on Windows draws in its own font
    std::vector<std::string> lines;
    e2e::poll_until([&] { return (lines = box_lines(box, 1)) == std::vector<std::string>{c.text}; }, 5000);
    EXPECT_EQ(lines, std::vector<std::string>{c.text});
  }
  const auto code = answer_box(program, box, XK_Return);
  ASSERT_TRUE(code.has_value());
  EXPECT_NE(*code, 0);
  EXPECT_LT(*code, 128) << "ended by a signal, not by the error report";
}

INSTANTIATE_TEST_SUITE_P(Numbers, CriticalError,
                         testing::Values(critical_case{"error502", "Critical Error #2", "Out of memory"},
                                         critical_case{"divide", "Critical Error", "Division by zero"}),
                         [](const auto& info) { return std::string(info.param.mode); });

// An arithmetic fault taken by the window's own thread (the process's first), which may hold
// the window system's locks when it is interrupted, cannot show a box: the process ends at
// once with the critical error's code and its text on standard error, wherever the thread was.
TEST(CriticalError, OnTheWindowsThreadEndsTheProcessWithItsTextAndCode2) {
  if (e2e::testing_windows_build()) GTEST_SKIP() << "a signal to one thread is a Linux test";
  for (int attempt = 0; attempt < 5; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    e2e::program program(e2e::binary_path("gloamfiend"), {});
    ASSERT_NE(program.wait_for_window(), None) << program.standard_error();
    syscall(SYS_tgkill, program.pid(), program.pid(), SIGFPE);
    const auto code = program.wait_exit(15000);
    ASSERT_TRUE(code.has_value()) << "the process hung";
    EXPECT_EQ(*code, 2);
    EXPECT_EQ(program.standard_error(), "Critical Error\nDivision by zero\n");
  }
}

}  // namespace

TEST(Display, WithoutGlxEndsWithExitCodeOneAndAOneLineReason) {
  e2e::server_setup without_glx;
  without_glx.xvfb_arguments = {"-extension", "GLX"};
  ASSERT_EQ(e2e::use_server(without_glx), "");
  e2e::program program(e2e::binary_path("gloamfiend"));
  const auto code = program.wait_exit(10000);
  const std::string reason = program.standard_error();
  e2e::use_server({});
  ASSERT_TRUE(code.has_value()) << "still running 10 s after start on a display without GLX";
  EXPECT_EQ(*code, 1);
  EXPECT_NE(reason.find("gloamfiend: "), std::string::npos) << reason;
  EXPECT_EQ(std::count(reason.begin(), reason.end(), '\n'), 1) << reason;
}
