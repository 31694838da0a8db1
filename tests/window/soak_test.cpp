// Soak and fault tests of the real game in a real window under Xvfb: the close request at
// random moments of a game, a flood of key events during the command entry, Alt+Enter and
// Pause pressed many times in a row, and a window resized from outside.
//
// By default each test runs a short version; with GLOAM_SOAK=full in the environment it runs
// the long one (100 close requests, 10,000 key events). GLOAM_SOAK_SEED=<n> repeats the
// random moments and keys of an earlier run; every run prints its seed.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/game_suite/played_game.h"
#include "tests/support/poll_until.h"
#include "tests/window/harness.h"
#include "tests/window/window_driver.h"

namespace {

using clock_type = std::chrono::steady_clock;

bool full_soak() {
  const char* soak = std::getenv("GLOAM_SOAK");
  return soak && std::string(soak) == "full";
}

uint32_t soak_seed() {
  static const uint32_t seed = [] {
    const char* given = std::getenv("GLOAM_SOAK_SEED");
    const uint32_t value =
        given ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::cout << "soak seed " << value << " (GLOAM_SOAK_SEED=" << value << " repeats it)\n";
    return value;
  }();
  return seed;
}

// The countdown clock in row 2, columns 32 to 42, as text; empty when none is shown.
std::string clock_text(const screen_grid& grid) {
  if (grid.rows < 2) return {};
  const std::string clock = grid.row_text(2).substr(31, 11);
  return clock[4] == ':' && clock[7] == '.' ? clock : std::string();
}

const char* const intro_last_row = "right?";

void alt_enter() {
  e2e::key_down(XK_Alt_L);
  e2e::tap(XK_Return);
  e2e::key_up(XK_Alt_L);
}

// ---------------------------------------------------------------------------------------
// The close request at random moments.

// A moment of the game at which the window is closed: how to get there, and how long after
// arriving (at most) the close request goes out.
struct game_moment {
  const char* name;
  std::function<::testing::AssertionResult(window_game&)> reach;
  int max_delay_ms;
};

const std::vector<game_moment>& game_moments() {
  static const std::vector<game_moment> moments = {
      {"intro", [](window_game& g) { return g.wait_for_intro(); }, 300},
      // Enter on a command that matches nothing: the turn screen is redrawn at once.
      {"turn screen",
       [](window_game& g) {
         if (auto left = g.leave_intro(); !left) return left;
         return g.enter("zz");
       },
       60},
      {"command entry", [](window_game& g) { return g.leave_intro(); }, 300},
      {"help",
       [](window_game& g) {
         if (auto left = g.leave_intro(); !left) return left;
         if (auto entered = g.enter("help"); !entered) return entered;
         return g.wait_for("the help screen",
                           [](const screen_grid& s) { return row_reads(s, 13, "PRESS ANY KEY..."); });
       },
       300},
      {"inventory",
       [](window_game& g) {
         if (auto left = g.leave_intro(); !left) return left;
         if (auto entered = g.enter("i"); !entered) return entered;
         return g.wait_for("the inventory",
                           [](const screen_grid& s) { return row_reads(s, 5, "PRESS ANY KEY..."); });
       },
       300},
      {"end prompt",
       [](window_game& g) {
         if (auto left = g.leave_intro(); !left) return left;
         if (auto entered = g.enter("q"); !entered) return entered;
         return g.wait_for("the end prompt", [](const screen_grid& s) {
           return row_reads(s, 30, "Press any key to continue");
         });
       },
       300},
  };
  return moments;
}

TEST(Soak, CloseRequestAtRandomMomentsEndsTheGameWithExitCodeZero) {
  const int closes = full_soak() ? 100 : 12;
  std::mt19937 random(soak_seed());
  const auto& moments = game_moments();
  std::map<std::string, std::vector<double>> times;
  std::vector<double> all;
  for (int i = 0; i < closes; ++i) {
    const game_moment& moment = moments[static_cast<size_t>(i) % moments.size()];
    const int delay_ms = std::uniform_int_distribution<int>(0, moment.max_delay_ms)(random);
    SCOPED_TRACE(std::string("close ") + std::to_string(i + 1) + " at " + moment.name + " + " +
                 std::to_string(delay_ms) + " ms");
    window_game game;
    ASSERT_NE(game.window(), None) << game.program().standard_error();
    ASSERT_TRUE(moment.reach(game));
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    ASSERT_TRUE(game.program().running()) << "the game ended before the close request";
    const auto sent = clock_type::now();
    e2e::send_close_request(game.window());
    const auto code = game.program().wait_exit(e2e::close_hang_ms() + 3000);
    const double ms = std::chrono::duration<double, std::milli>(clock_type::now() - sent).count();
    ASSERT_TRUE(code.has_value()) << "still running long after the close request";
    EXPECT_EQ(*code, 0);
    EXPECT_LT(ms, e2e::close_hang_ms());  // a hang; the latency itself is measured and printed below
    times[moment.name].push_back(ms);
    all.push_back(ms);
  }
  auto summary = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return "median " + std::to_string(static_cast<int>(values[values.size() / 2])) + " ms, max " +
           std::to_string(static_cast<int>(values.back())) + " ms over " + std::to_string(values.size());
  };
  for (const auto& [name, values] : times)
    std::cout << "close request to exit at " << name << ": " << summary(values) << "\n";
  std::cout << "close request to exit, all: " << summary(all) << ", "
            << std::count_if(all.begin(), all.end(), [](double ms) { return ms > 100; })
            << " later than 100 ms\n";
}

// ---------------------------------------------------------------------------------------
// The X server going away at random moments, as when a desktop session ends.

TEST(Soak, TheDisplayGoingAwayAtRandomMomentsEndsTheGameWithAnExitOfItsOwn) {
  const int kills = full_soak() ? 20 : 6;
  std::mt19937 random(soak_seed());
  std::vector<const game_moment*> moments;
  for (const game_moment& moment : game_moments())
    if (std::string(moment.name) == "intro" || std::string(moment.name) == "command entry" ||
        std::string(moment.name) == "end prompt")
      moments.push_back(&moment);
  std::vector<double> all;
  for (int i = 0; i < kills; ++i) {
    const game_moment& moment = *moments[static_cast<size_t>(i) % moments.size()];
    const int delay_ms = std::uniform_int_distribution<int>(0, 1000)(random);
    SCOPED_TRACE(std::string("kill ") + std::to_string(i + 1) + " at " + moment.name + " + " +
                 std::to_string(delay_ms) + " ms");
    window_game game;
    ASSERT_NE(game.window(), None) << game.program().standard_error();
    ASSERT_TRUE(moment.reach(game));
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    ASSERT_TRUE(game.program().running()) << "the game ended before the server went away";
    const auto killed = clock_type::now();
    e2e::kill_server();
    const auto code = game.program().wait_exit(e2e::close_hang_ms());
    const double ms = std::chrono::duration<double, std::milli>(clock_type::now() - killed).count();
    ASSERT_TRUE(code.has_value()) << "still running " << e2e::close_hang_ms()
                                  << " ms after the server went away";
    // Not a signal, not the display-mode check's 1 or a critical error's 2: the exit that
    // the program takes when its display is lost.
    EXPECT_EQ(*code, 3) << game.program().standard_error();
    all.push_back(ms);
  }
  std::sort(all.begin(), all.end());
  std::cout << "server killed to exit: median " << static_cast<int>(all[all.size() / 2]) << " ms, max "
            << static_cast<int>(all.back()) << " ms over " << all.size() << "\n";
}

// ---------------------------------------------------------------------------------------
// A flood of key events.

TEST(Soak, AFloodOfKeyEventsDuringTheCommandEntryLeavesTheGameWorking) {
  const int events = full_soak() ? 10000 : 2000;
  window_game game;
  ASSERT_NE(game.window(), None) << game.program().standard_error();
  ASSERT_TRUE(game.leave_intro());

  // Keys that the entry ignores or edits with, and letters that make no command whatever
  // line they form; Enter now and then ends the line, and the next entry empties both
  // queues, so that the flood is not worked off at 30 events a second for minutes.
  const KeySym keys[] = {XK_z,    XK_x,  XK_y,      XK_j,         XK_k,      XK_v,     XK_b,  XK_space,
                         XK_1,    XK_7,  XK_period, XK_BackSpace, XK_Left,   XK_Right, XK_Up, XK_Down,
                         XK_Home, XK_F5, XK_Tab,    XK_Escape,    XK_Delete, XK_Return};
  std::mt19937 random(soak_seed());
  std::uniform_int_distribution<size_t> pick(0, std::size(keys) - 1);
  const auto start = clock_type::now();
  for (int sent = 0; sent < events; sent += 2) e2e::tap(keys[pick(random)]);
  e2e::tap(XK_Return);
  const double sending_ms = std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
  std::cout << events << " key events sent in " << static_cast<int>(sending_ms) << " ms\n";
  ASSERT_TRUE(game.program().running()) << game.program().standard_error();

  // Settled: the command entry running (its clock shown) with the empty prompt at the start,
  // for two seconds in a row, so no key of the flood is still on its way to the line.
  ASSERT_TRUE(game.wait_for_prompt(1));
  auto settled_since = clock_type::now();
  const bool settled = e2e::poll_until(
      [&] {
        const screen_grid now = game.screen();
        if (!(now.rows == 30 && row_reads(now, prompt_row(1), ">") && row_reads(now, 20, scene_of(1)[0]) &&
              !clock_text(now).empty()))
          settled_since = clock_type::now();
        return clock_type::now() - settled_since > std::chrono::seconds(2);
      },
      60000);
  ASSERT_TRUE(settled) << "the flood never settled; the window:\n" << game.screen().dump();

  // A command typed now is obeyed: east leads to location 2.
  ASSERT_TRUE(game.enter("e"));
  EXPECT_TRUE(game.wait_for_prompt(2));
  EXPECT_TRUE(game.program().running());
}

// ---------------------------------------------------------------------------------------
// Alt+Enter and Pause many times in a row.

// Samples the frame pixels of a sharp full-screen picture back into a 640x480 picture: the
// screen pixel under the middle of each frame pixel.
std::vector<uint8_t> sample_frame(const std::vector<uint8_t>& screen_rgb, int screen_width, int left,
                                  float scale) {
  std::vector<uint8_t> frame(640 * 480 * 3);
  for (int fy = 0; fy < 480; ++fy)
    for (int fx = 0; fx < 640; ++fx) {
      const int x = left + static_cast<int>((static_cast<float>(fx) + 0.5f) * scale);
      const int y = static_cast<int>((static_cast<float>(fy) + 0.5f) * scale);
      std::copy_n(&screen_rgb[(static_cast<size_t>(y) * screen_width + x) * 3], 3,
                  &frame[(fy * 640 + fx) * 3]);
    }
  return frame;
}

TEST(Soak, AltEnterManyTimesInARowEndsInTheModeTheCycleGives) {
  // The cycle has five steps: window, stretched sharp, stretched smooth, kept sharp, kept
  // smooth. 50 presses come back to the window; 53 end in full screen with the proportions
  // kept, sharp: the picture 1440x1080 between black bars of 240 pixels.
  struct Case {
    int presses;
    bool full_screen;
  };
  const Case cases[] = {{50, false}, {53, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.presses) + " presses");
    window_game game;
    ASSERT_NE(game.window(), None) << game.program().standard_error();
    ASSERT_TRUE(game.wait_for_intro());
    for (int i = 0; i < c.presses; ++i) alt_enter();

    std::string last;
    const bool arrived = e2e::poll_until(
        [&] {
          const e2e::geometry g = e2e::window_geometry(game.window());
          if (!c.full_screen) {
            const screen_grid grid = game.screen();
            last = "window " + std::to_string(g.width) + "x" + std::to_string(g.height);
            return g.width == 640 && g.height == 480 && row_reads(grid, 7, intro_last_row);
          }
          last = "window at " + std::to_string(g.x) + "," + std::to_string(g.y) + " size " +
                 std::to_string(g.width) + "x" + std::to_string(g.height);
          if (g.x != 0 || g.y != 0 || g.width != 1920 || g.height != 1080) return false;
          int width = 0, height = 0;
          const std::vector<uint8_t> rgb = e2e::capture(game.window(), width, height);
          if (width != 1920 || height != 1080) return false;
          for (int y = 0; y < 1080; y += 9)
            for (int x = 0; x < 240; x += 7)
              for (const int bar_x : {x, 1919 - x})
                if (rgb[(static_cast<size_t>(y) * 1920 + bar_x) * 3] != 0) {
                  last = "bar pixel " + std::to_string(bar_x) + "," + std::to_string(y) + " not black";
                  return false;
                }
          const std::vector<uint8_t> frame = sample_frame(rgb, 1920, 240, 2.25f);
          const screen_grid grid = decode_rgb(frame.data(), 640, 480, e2e::vga_colors);
          last = "the picture:\n" + grid.dump();
          return row_reads(grid, 7, intro_last_row);
        },
        screen_timeout_ms);
    EXPECT_TRUE(arrived) << last;
    EXPECT_TRUE(game.program().running());
  }
}

TEST(Soak, PauseManyTimesInARowHoldsTheGameUntilAnotherKey) {
  window_game game;
  ASSERT_NE(game.window(), None) << game.program().standard_error();
  ASSERT_TRUE(game.leave_intro());

  // Each Pause press pauses again (it is tested before the key that ends a pause), so after
  // 50 presses and releases the game is paused: the picture, clock included, stands still.
  for (int i = 0; i < 50; ++i) e2e::tap(XK_Pause);
  std::string held;
  ASSERT_TRUE(e2e::poll_until(
      [&] {
        const std::string before = clock_text(game.screen());
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        held = clock_text(game.screen());
        return !before.empty() && before == held;
      },
      screen_timeout_ms))
      << "the clock never stood still";
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_EQ(clock_text(game.screen()), held) << "the clock moved while paused";
  ASSERT_TRUE(game.program().running());

  // Any other key ends the pause and goes nowhere else: the clock runs again and the line
  // stays empty, and the next command is obeyed.
  e2e::tap(XK_x);
  EXPECT_TRUE(game.wait_for("the clock running again", [&](const screen_grid& g) {
    return !clock_text(g).empty() && clock_text(g) != held;
  }));
  ASSERT_TRUE(game.wait_for_prompt(1));
  ASSERT_TRUE(game.enter("e"));
  EXPECT_TRUE(game.wait_for_prompt(2));
}

// ---------------------------------------------------------------------------------------
// A window resized from outside.

// While it lives, the harness acts as a window manager: the X server hands every resize
// request of other clients' top-level windows to the harness instead of carrying it out, so
// a window resized by the harness keeps that size however often its program asks back.
class redirected_resizes {
 public:
  redirected_resizes() {
    XSelectInput(e2e::client(), DefaultRootWindow(e2e::client()), SubstructureRedirectMask);
    XSync(e2e::client(), False);
  }
  ~redirected_resizes() {
    XSelectInput(e2e::client(), DefaultRootWindow(e2e::client()), NoEventMask);
    XSync(e2e::client(), False);
  }
  redirected_resizes(const redirected_resizes&) = delete;
  redirected_resizes& operator=(const redirected_resizes&) = delete;

  // The size the window last asked for since the last call, if it asked.
  std::optional<std::pair<int, int>> requested_size(Window window) {
    std::optional<std::pair<int, int>> asked;
    XEvent event;
    while (XCheckTypedEvent(e2e::client(), ConfigureRequest, &event)) {
      const XConfigureRequestEvent& request = event.xconfigurerequest;
      if (request.window == window && (request.value_mask & (CWWidth | CWHeight)))
        asked = std::make_pair(request.width, request.height);
    }
    return asked;
  }
};

// Empty when the 800x600 window shows the screen pixel for pixel at its top left corner and
// black beside and below it; otherwise what differs.
std::string differs_from_corner_picture(Window window, const screen_grid& expected) {
  int width = 0, height = 0;
  const std::vector<uint8_t> rgb = e2e::capture(window, width, height);
  if (width != 800 || height != 600) return "window " + std::to_string(width) + "x" + std::to_string(height);
  for (int y = 0; y < 600; y += 3)
    for (int x = (y < 480 ? 640 : 0); x < 800; x += 3) {
      const uint8_t* pixel = &rgb[(static_cast<size_t>(y) * 800 + x) * 3];
      if (pixel[0] || pixel[1] || pixel[2])
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " beside the picture is not black";
    }
  std::vector<uint8_t> corner(640 * 480 * 3);
  for (int y = 0; y < 480; ++y)
    std::copy_n(&rgb[static_cast<size_t>(y) * 800 * 3], 640 * 3, &corner[y * 640 * 3]);
  const screen_grid grid = decode_rgb(corner.data(), 640, 480, e2e::vga_colors);
  if (grid.dump() != expected.dump()) return "the corner:\n" + grid.dump();
  return {};
}

TEST(Soak, AWindowResizedFromOutsideShowsThePictureAtItsCornerUntilTheGameSetsItBack) {
  window_game game;
  ASSERT_NE(game.window(), None) << game.program().standard_error();
  // The intro as a whole picture that shows it (right after the window grows to 640x480, a
  // single frame may still be drawn for the old height, 80 pixels low).
  screen_grid intro;
  ASSERT_TRUE(game.wait_for("the intro", [&](const screen_grid& g) {
    intro = g;
    return row_reads(g, 3, "A dark night, a world engulfed in shadows, and a gloamfiend. That feeds") &&
           row_reads(g, 7, intro_last_row);
  }));

  std::optional<std::pair<int, int>> asked;
  {
    redirected_resizes manager;
    XResizeWindow(e2e::client(), game.window(), 800, 600);
    XSync(e2e::client(), False);
    // The game sees the new size and asks for its frame's size back in the drawing that
    // follows; that drawing, and every one after it, shows the frame pixel for pixel at the
    // top left corner of the larger window.
    ASSERT_TRUE(e2e::poll_until([&] { return (asked = manager.requested_size(game.window())).has_value(); },
                                screen_timeout_ms))
        << "the game never asked for its size back";
    EXPECT_EQ(*asked, std::make_pair(640, 480));
    std::string last;
    EXPECT_TRUE(e2e::poll_until(
        [&] {
          last = differs_from_corner_picture(game.window(), intro);
          return last.empty();
        },
        screen_timeout_ms))
        << last;
  }
  // Carried out, the request brings back the 640x480 window with the same picture.
  XResizeWindow(e2e::client(), game.window(), asked->first, asked->second);
  XSync(e2e::client(), False);
  EXPECT_TRUE(game.wait_for("the intro in a 640x480 window again",
                            [&](const screen_grid& g) { return g.dump() == intro.dump(); }));
  EXPECT_TRUE(game.program().running());
}

}  // namespace
