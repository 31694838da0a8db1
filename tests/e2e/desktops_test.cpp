// The game window on the desktops players have: a bare X server, two window managers, and two
// monitors side by side. Window growth, full screen and back, the close request and an error
// box answered by keys alone.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/harness.h"

namespace {

constexpr int timeout_ms = 15000;

void alt_enter() {
  e2e::key_down(XK_Alt_L);
  e2e::tap(XK_Return);
  e2e::key_up(XK_Alt_L);
}

bool geometry_is(Window window, int x, int y, int width, int height) {
  const e2e::geometry g = e2e::window_geometry(window);
  return g.x == x && g.y == y && g.width == width && g.height == height;
}

std::string describe(Window window) {
  const e2e::geometry g = e2e::window_geometry(window);
  return std::to_string(g.width) + "x" + std::to_string(g.height) + " at " + std::to_string(g.x) + "," +
         std::to_string(g.y);
}

// Waits for the game's window at 640x480 and returns its place; None if it never grew.
Window grown_window(e2e::program& game) {
  const Window window = game.wait_for_window();
  if (window == None) return None;
  const bool grown = e2e::poll_until(
      [&] {
        const e2e::geometry g = e2e::window_geometry(window);
        return g.width == 640 && g.height == 480;
      },
      timeout_ms);
  return grown ? window : None;
}

// The window's geometry once a manager has stopped moving it: two reads 200 ms apart agree.
e2e::geometry settled_geometry(Window window) {
  e2e::geometry last = e2e::window_geometry(window);
  e2e::poll_until(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const e2e::geometry now = e2e::window_geometry(window);
        const bool same =
            now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height;
        last = now;
        return same;
      },
      timeout_ms);
  return last;
}

// Four more Alt+Enter presses after the first walk the cycle back to a window.
void alt_enter_back_to_window() {
  for (int i = 0; i < 4; ++i) alt_enter();
}

class Desktop : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    e2e::server_setup setup;
    setup.window_manager = GetParam();
    ASSERT_EQ(e2e::use_server(setup), "");
  }
  void TearDown() override { e2e::use_server({}); }
};

TEST_P(Desktop, TheWindowGrowsGoesFullScreenAndComesBackToItsPlace) {
  e2e::program game(e2e::binary_path("gloamfiend"));
  const Window window = grown_window(game);
  ASSERT_NE(window, None) << game.standard_error();
  // Away from the corner that full screen starts from, so that coming back shows.
  XMoveWindow(e2e::client(), window, 300, 200);
  XSync(e2e::client(), False);
  e2e::focus(window);
  const e2e::geometry before = settled_geometry(window);

  alt_enter();
  EXPECT_TRUE(e2e::poll_until([&] { return geometry_is(window, 0, 0, 1920, 1080); }, timeout_ms))
      << "full screen: " << describe(window);
  alt_enter_back_to_window();
  EXPECT_TRUE(e2e::poll_until([&] { return geometry_is(window, before.x, before.y, 640, 480); }, timeout_ms))
      << "back from full screen: " << describe(window) << ", was at " << before.x << "," << before.y;
  ASSERT_TRUE(game.running());
}

TEST_P(Desktop, TheCloseRequestEndsTheGameWithExitCodeZero) {
  e2e::program game(e2e::binary_path("gloamfiend"));
  const Window window = grown_window(game);
  ASSERT_NE(window, None) << game.standard_error();
  e2e::send_close_request(window);
  const auto code = game.wait_exit(5000);
  ASSERT_TRUE(code.has_value()) << "still running 5 s after the close request";
  EXPECT_EQ(*code, 0) << game.standard_error();
}

TEST_P(Desktop, AnErrorBoxIsAnsweredByKeysWithoutBeingFocusedByTheTest) {
  e2e::program program(e2e::binary_path("e2e_lifecycle_program"), {"error5"});
  const Window box = e2e::wait_for_window_titled("Unhandled Error #5", timeout_ms);
  ASSERT_NE(box, None) << program.standard_error();
  // The box has the keyboard once the server says so; the test only waits for that.
  e2e::poll_until(
      [&] {
        Window focused = None;
        int revert = 0;
        XGetInputFocus(e2e::client(), &focused, &revert);
        return focused == box;
      },
      timeout_ms);
  e2e::tap(XK_y);
  const auto code = program.wait_exit(5000);
  ASSERT_TRUE(code.has_value()) << "the box did not take the answer";
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(program.standard_output(), "continued\n");
}

// The keys program's last "tick N" line: it counts while the program runs.
long ticks(const std::string& output) {
  const size_t at = output.rfind("tick ");
  return at == std::string::npos ? -1 : std::stol(output.substr(at + 5));
}

TEST_P(Desktop, PauseHoldsTheProgramUntilTheNextKey) {
  e2e::program program(e2e::binary_path("e2e_keys_program"));
  const Window window = program.wait_for_window();
  ASSERT_NE(window, None) << program.standard_error();
  e2e::focus(window);
  // Held: the ticks stop, two looks 300 ms apart agree. A Pause tapped before the window took
  // the keyboard is lost, so it is tapped again (with a key after it to end a pause that held).
  long held_at = -1;
  ASSERT_TRUE(e2e::poll_until(
      [&] {
        e2e::tap(XK_Pause);
        const long before = ticks(program.standard_output());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        held_at = ticks(program.standard_output());
        if (held_at == before && held_at >= 0) return true;
        e2e::tap(XK_x);
        return false;
      },
      timeout_ms))
      << "the program never held";
  e2e::tap(XK_x);
  EXPECT_TRUE(e2e::poll_until([&] { return ticks(program.standard_output()) > held_at; }, timeout_ms))
      << "the next key did not end the pause";
}

INSTANTIATE_TEST_SUITE_P(Managers, Desktop, testing::Values("", "openbox", "metacity"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "bare"); });

TEST(TwoMonitors, FullScreenCoversTheMonitorThatHoldsMostOfTheWindow) {
  e2e::server_setup two_monitors;
  two_monitors.two_monitors = true;
  if (const std::string why = e2e::use_server(two_monitors); !why.empty())
    GTEST_SKIP() << "no Xorg with two dummy monitors here: " << why;
  e2e::program game(e2e::binary_path("gloamfiend"));
  const Window window = grown_window(game);
  ASSERT_NE(window, None) << game.standard_error();
  // Mostly on the right monitor.
  XMoveWindow(e2e::client(), window, 1700, 200);
  XSync(e2e::client(), False);
  ASSERT_TRUE(e2e::poll_until([&] { return geometry_is(window, 1700, 200, 640, 480); }, timeout_ms));
  e2e::focus(window);

  alt_enter();
  EXPECT_TRUE(e2e::poll_until([&] { return geometry_is(window, 1920, 0, 1920, 1080); }, timeout_ms))
      << "full screen: " << describe(window);
  alt_enter_back_to_window();
  EXPECT_TRUE(e2e::poll_until([&] { return geometry_is(window, 1700, 200, 640, 480); }, timeout_ms))
      << "back from full screen: " << describe(window);
  e2e::use_server({});
}

}  // namespace
