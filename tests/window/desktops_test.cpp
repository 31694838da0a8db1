// The game window on the desktops players have: a bare X server, two window managers, and two
// monitors side by side. Window growth, full screen and back, the close request, an error box
// answered by keys alone, a maximised window, and full screen under a manager without it (twm).
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/poll_until.h"
#include "tests/support/screen_decoder.h"
#include "tests/window/harness.h"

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

// The window's place and size, and the states the manager gives it (_NET_WM_STATE).
std::string describe(Window window) {
  const e2e::geometry g = e2e::window_geometry(window);
  std::string text = std::to_string(g.width) + "x" + std::to_string(g.height) + " at " + std::to_string(g.x) +
                     "," + std::to_string(g.y) + ", states:";
  Display* display = e2e::client();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), 0, 32, False, XA_ATOM,
                         &type, &format, &count, &after, &data) == Success &&
      data) {
    for (unsigned long i = 0; i < count; ++i) {
      char* name = XGetAtomName(display, reinterpret_cast<Atom*>(data)[i]);
      text += std::string(" ") + (name ? name : "?");
      if (name) XFree(name);
    }
  }
  if (data) XFree(data);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes))
    text += attributes.map_state == IsViewable   ? ", viewable"
            : attributes.map_state == IsUnmapped ? ", unmapped"
                                                 : ", unviewable";
  Window root = None, parent = None, *children = nullptr;
  unsigned int child_count = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &child_count))
    text += parent == root ? ", on the root" : ", in a frame";
  if (children) XFree(children);
  return text;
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

// Four more Alt+Enter presses after the first walk the cycle back to a window; each waits until
// ready holds.
void alt_enter_back_to_window(const std::function<bool()>& ready = [] { return true; }) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(e2e::poll_until(ready, timeout_ms)) << "not ready for Alt+Enter " << i + 2;
    alt_enter();
  }
}

// A condition that has held at every look for the last half second.
std::function<bool()> held_for_half_a_second(std::function<bool()> condition) {
  auto since = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
  return [condition, since] {
    const auto now = std::chrono::steady_clock::now();
    if (!condition()) {
      since->reset();
      return false;
    }
    if (!*since) *since = now;
    return now - **since >= std::chrono::milliseconds(500);
  };
}

// Whether a manager's full screen is done with: the window holds the keyboard focus, and, under
// metacity, which takes the frame away for full screen some time after the window has its
// full-screen size, the frame is gone (the window is a child of the root). Reparenting moves
// the focus off the window until the manager gives it back, and a key held meanwhile comes up
// for the game, so that the Enter of an Alt+Enter then would come without Alt.
bool full_screen_settled(Window window, bool frame_taken_away) {
  Display* display = e2e::client();
  Window focused = None;
  int revert = 0;
  XGetInputFocus(display, &focused, &revert);
  Window root = None, parent = None, *children = nullptr;
  unsigned int count = 0;
  if (focused != window || !XQueryTree(display, window, &root, &parent, &children, &count)) return false;
  if (children) XFree(children);
  return !frame_taken_away || parent == root;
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
  // The manager's full screen settled, and settled for a while before each key: metacity takes
  // the focus away and gives it back more than once as it takes the frame away, and an Alt+Enter
  // meanwhile would reach the game as Enter alone, which ends the intro.
  const auto settled = held_for_half_a_second(
      [&] { return full_screen_settled(window, std::string(GetParam()) == "metacity"); });
  EXPECT_TRUE(e2e::poll_until(settled, timeout_ms)) << "the manager never settled the full screen";
  alt_enter_back_to_window(settled);
  EXPECT_TRUE(e2e::poll_until([&] { return geometry_is(window, before.x, before.y, 640, 480); }, timeout_ms))
      << "back from full screen: " << describe(window) << ", was at " << before.x << "," << before.y;
  ASSERT_TRUE(game.running());
}

TEST_P(Desktop, TheCloseRequestEndsTheGameWithExitCodeZero) {
  e2e::program game(e2e::binary_path("gloamfiend"));
  const Window window = grown_window(game);
  ASSERT_NE(window, None) << game.standard_error();
  e2e::send_close_request(window);
  const auto code = game.wait_exit(e2e::close_hang_ms());
  ASSERT_TRUE(code.has_value()) << "still running 10 s after the close request";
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
  const auto code = program.wait_exit(timeout_ms);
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

// Asks the window manager to maximise the window, or to let it go (EWMH _NET_WM_STATE).
void maximise(Window window, bool on) {
  Display* display = e2e::client();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  event.xclient.data.l[2] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  event.xclient.data.l[3] = 1;  // from an application
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XSync(display, False);
}

// The game's 640x480 picture read back from a window of any size that shows it whole,
// proportions kept and centred, with black beside it: each frame pixel sampled at its centre.
// Empty when the window does not show it so (the bars are not black, or it is smaller).
std::vector<uint8_t> frame_from_held_window(Window window, std::string& why) {
  int width = 0, height = 0;
  const std::vector<uint8_t> rgb = e2e::capture(window, width, height);
  if (width < 640 || height < 480) {
    why = "size " + std::to_string(width) + "x" + std::to_string(height);
    return {};
  }
  const float aspect = 640.0f / 480.0f;
  int x0 = 0, y0 = 0, drawn_width = width, drawn_height = height;
  if (float(width) / float(height) > aspect) {
    drawn_width = int(float(height) * aspect);
    x0 = width / 2 - drawn_width / 2;
  } else {
    drawn_height = int(float(width) / aspect);
    y0 = height / 2 - drawn_height / 2;
  }
  auto pixel = [&](int x, int y) { return &rgb[(size_t(y) * width + x) * 3]; };
  for (int y = 0; y < height; y += 7) {
    for (const int x : {0, x0 - 1, x0 + drawn_width, width - 1}) {
      if (x < 0 || x >= width || (x >= x0 && x < x0 + drawn_width)) continue;
      const uint8_t* p = pixel(x, y);
      if (p[0] != 0 || p[1] != 0 || p[2] != 0) {
        why = "not black beside the picture at " + std::to_string(x) + "," + std::to_string(y) + " in " +
              std::to_string(width) + "x" + std::to_string(height);
        return {};
      }
    }
  }
  std::vector<uint8_t> frame(640 * 480 * 3);
  for (int fy = 0; fy < 480; ++fy) {
    for (int fx = 0; fx < 640; ++fx) {
      const int x = x0 + int((float(fx) + 0.5f) * float(drawn_width) / 640.0f);
      const int y = y0 + int((float(fy) + 0.5f) * float(drawn_height) / 480.0f);
      std::copy_n(pixel(x, y), 3, &frame[(size_t(fy) * 640 + fx) * 3]);
    }
  }
  return frame;
}

bool shows_the_intro(const std::vector<uint8_t>& frame, std::string& why) {
  if (frame.empty()) return false;
  const screen_grid grid = decode_rgb(frame.data(), 640, 480, e2e::vga_colors);
  const std::string row = grid.row_text(7);
  if (row.find("right?") != std::string::npos) return true;
  why = "row 7 reads \"" + row + "\"";
  return false;
}

// Maximised, the window shows the game's whole picture, proportions kept, centred between
// black bars; let go, it is a 640x480 window showing it pixel for pixel again.
TEST_P(Desktop, AMaximisedWindowShowsThePictureWholeAndComesBackTo640x480) {
  if (!*GetParam()) GTEST_SKIP() << "no window manager to maximise the window";
  e2e::program game(e2e::binary_path("gloamfiend"));
  const Window window = grown_window(game);
  ASSERT_NE(window, None) << game.standard_error();
  std::string why;
  ASSERT_TRUE(
      e2e::poll_until([&] { return shows_the_intro(frame_from_held_window(window, why), why); }, timeout_ms))
      << "the intro in the window: " << why;

  maximise(window, true);
  EXPECT_TRUE(e2e::poll_until(
      [&] {
        const e2e::geometry g = e2e::window_geometry(window);
        return g.width > 640 && g.height > 480 && shows_the_intro(frame_from_held_window(window, why), why);
      },
      timeout_ms))
      << "maximised, " << describe(window) << ": " << why;

  maximise(window, false);
  EXPECT_TRUE(e2e::poll_until(
      [&] {
        const e2e::geometry g = e2e::window_geometry(window);
        return g.width == 640 && g.height == 480 && shows_the_intro(frame_from_held_window(window, why), why);
      },
      timeout_ms))
      << "let go, " << describe(window) << ": " << why;
  ASSERT_TRUE(game.running());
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

// twm takes no full-screen requests and places a window by its frame: the game covers the
// monitor itself, and three full-screen cycles leave the window where it began.
TEST(ManagerWithoutFullScreen, FullScreenCyclesUnderTwmEndWhereTheyBegan) {
  e2e::server_setup setup;
  setup.window_manager = "twm";
  ASSERT_EQ(e2e::use_server(setup), "");
  struct back_to_bare {
    ~back_to_bare() { e2e::use_server({}); }
  } restore;
  e2e::program game(e2e::binary_path("gloamfiend"));
  const Window window = grown_window(game);
  ASSERT_NE(window, None) << game.standard_error();
  XMoveWindow(e2e::client(), window, 52, 52);
  XSync(e2e::client(), False);
  e2e::focus(window);
  const e2e::geometry before = settled_geometry(window);
  for (int cycle = 1; cycle <= 3; ++cycle) {
    alt_enter();
    EXPECT_TRUE(e2e::poll_until([&] { return geometry_is(window, 0, 0, 1920, 1080); }, timeout_ms))
        << "full screen " << cycle << ": " << describe(window);
    alt_enter_back_to_window();
    EXPECT_TRUE(
        e2e::poll_until([&] { return geometry_is(window, before.x, before.y, 640, 480); }, timeout_ms))
        << "back from full screen " << cycle << ": " << describe(window) << ", was at " << before.x << ","
        << before.y;
    e2e::focus(window);
  }
  ASSERT_TRUE(game.running());
}
