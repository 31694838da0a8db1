// Presentation end to end: the page in the window pixel for pixel, the window's growth to the
// page, the Alt+Enter full-screen cycle, manual presentation, the Pause key, and frames shown
// by their changed rows alone.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/programs/presentation_page.h"
#include "tests/support/poll_until.h"
#include "tests/support/screen_decoder.h"
#include "tests/window/harness.h"

namespace {

constexpr int timeout_ms = 10000;

std::string presentation_program() {
  return e2e::binary_path("e2e_presentation_program");
}

struct picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;

  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

picture capture(Window window) {
  picture p;
  p.rgb = e2e::capture(window, p.width, p.height);
  return p;
}

bool is_vga_color(uint32_t colour) {
  for (uint32_t c : e2e::vga_colors) {
    if (c == colour) return true;
  }
  return false;
}

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

// The known page's pixel (x, y) as the window must show it; row 1 holds the title.
uint32_t expected_page_pixel(int x, int y) {
  return e2e::vga_colors[presentation_color(x, y)];
}

// Empty when the picture is the known page pixel for pixel below row 1 and row 1 reads the
// title; otherwise what differs first.
std::string differs_from_known_page(const picture& p) {
  if (p.width != 640 || p.height != 480)
    return "size " + std::to_string(p.width) + "x" + std::to_string(p.height);
  for (int y = 16; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (p.at(x, y) != expected_page_pixel(x, y))
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " is " + hex(p.at(x, y)) + ", not " +
               hex(expected_page_pixel(x, y));
    }
  }
  const screen_grid grid = decode_rgb(p.rgb.data(), p.width, p.height, e2e::vga_colors);
  const std::string title = presentation_title;
  if (grid.row_text(1).substr(0, title.size()) != title) return "row 1 reads \"" + grid.row_text(1) + "\"";
  const screen_cell& first = grid.at(1, 1);
  if (first.fg != presentation_title_foreground || first.bg != presentation_title_background)
    return "title colours " + std::to_string(first.fg) + " on " + std::to_string(first.bg);
  return {};
}

bool all_one_colour(const picture& p, uint32_t colour) {
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (p.at(x, y) != colour) return false;
    }
  }
  return p.width > 0;
}

// Empty when the picture reads as the rows page after the letters typed: every row's text and
// colour, and on the clock row a clock, or that clock when one is given (the clock stopped);
// otherwise the first row that differs.
std::string differs_from_rows_page(const picture& p, const std::string& typed,
                                   std::optional<uint32_t> clock) {
  if (p.width != 640 || p.height != 480)
    return "size " + std::to_string(p.width) + "x" + std::to_string(p.height);
  const screen_grid grid = decode_rgb(p.rgb.data(), p.width, p.height, e2e::vga_colors);
  for (int row = 1; row <= 30; ++row) {
    const std::string text = grid.row_text(row);
    std::string expected = rows_page_line(row, typed);
    if (row == rows_clock_row) {
      if (clock) {
        expected = rows_clock_line(*clock);
      } else {
        // "clock " and the passes so far, whichever they are.
        const size_t digits = text.find_first_not_of("0123456789", 6);
        const bool reads_a_clock = text.rfind("clock ", 0) == 0 && digits != 6 &&
                                   digits != std::string::npos &&
                                   text.find_first_not_of(' ', digits) == std::string::npos;
        if (!reads_a_clock) return "row " + std::to_string(row) + " reads \"" + text + "\", not a clock";
        continue;
      }
    }
    expected.resize(80, ' ');
    if (text != expected)
      return "row " + std::to_string(row) + " reads \"" + text + "\", not \"" + expected + "\"";
    if (grid.at(row, 1).fg != rows_page_foreground(row) || grid.at(row, 1).bg != 0)
      return "row " + std::to_string(row) + " in colours " + std::to_string(grid.at(row, 1).fg) + " on " +
             std::to_string(grid.at(row, 1).bg);
  }
  return {};
}

// Polls until the window reads as the rows page; the failure names what differed last.
::testing::AssertionResult shows_rows_page(Window window, const std::string& typed,
                                           std::optional<uint32_t> clock = std::nullopt) {
  std::string last;
  if (e2e::poll_until(
          [&] {
            last = differs_from_rows_page(capture(window), typed, clock);
            return last.empty();
          },
          timeout_ms))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << last;
}

// Covers the window with a white window of its size until the cover shows, then takes the
// cover away.
void cover_and_uncover(Window window) {
  Display* display = e2e::client();
  const e2e::geometry g = e2e::window_geometry(window);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;  // placed as given, over the game, by any manager
  attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
  const Window cover =
      XCreateWindow(display, DefaultRootWindow(display), g.x, g.y, g.width, g.height, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, cover);
  XSync(display, False);
  EXPECT_TRUE(e2e::poll_until(
      [&] {
        picture p;
        p.rgb = e2e::capture_screen(g.x, g.y, g.width, g.height);
        p.width = g.width;
        p.height = g.height;
        return all_one_colour(p, 0xFFFFFFFF);
      },
      timeout_ms))
      << "the cover never showed";
  XDestroyWindow(display, cover);
  XSync(display, False);
}

void alt_enter() {
  e2e::key_down(XK_Alt_L);
  e2e::tap(XK_Return);
  e2e::key_up(XK_Alt_L);
}

// Polls until the window shows the known page; the failure names what differed last.
::testing::AssertionResult shows_known_page(Window window) {
  std::string last;
  if (e2e::poll_until(
          [&] {
            last = differs_from_known_page(capture(window));
            return last.empty();
          },
          timeout_ms))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << last;
}

// Starts the page program, dismisses its first key and waits for the known page. A window
// manager may give the new window the keyboard only after a moment, so the key goes again,
// focused, every two seconds until the page shows (the program takes any later key and does
// nothing with it).
Window show_known_page(e2e::program& program) {
  const Window window = program.wait_for_window();
  if (window == None) return None;
  std::string last;
  const auto next_key = std::chrono::milliseconds(2000);
  auto key_due = std::chrono::steady_clock::now();
  const bool shown = e2e::poll_until(
      [&] {
        if (std::chrono::steady_clock::now() >= key_due) {
          e2e::focus(window);
          e2e::tap(XK_space);
          key_due = std::chrono::steady_clock::now() + next_key;
        }
        last = differs_from_known_page(capture(window));
        return last.empty();
      },
      timeout_ms);
  EXPECT_TRUE(shown) << "the known page never appeared: " << last;
  return shown ? window : None;
}

// One state of the full-screen cycle as the screen must show it.
struct cycle_state {
  const char* name;
  bool full_screen;
  bool smooth;
  int left;  // first screen column of the frame; black bars lie beside it
  float scale_x, scale_y;
};

// Empty when the window shows the state; otherwise what differs first.
std::string differs_from_state(Window window, const cycle_state& state) {
  const e2e::geometry g = e2e::window_geometry(window);
  if (!state.full_screen) {
    if (g.width != 640 || g.height != 480) return "window size";
    if (g.x < 0 || g.y < 0 || g.x + 640 > 1920 || g.y + 480 > 1080) return "window not fully on screen";
    return differs_from_known_page(capture(window));
  }
  if (g.x != 0 || g.y != 0 || g.width != 1920 || g.height != 1080) return "not at 0,0 covering the screen";
  const picture p = capture(window);
  if (p.width != 1920 || p.height != 1080) return "capture size";
  for (int y = 0; y < 1080; y += 7) {
    for (int x = 0; x < state.left; x += 3) {
      if (p.at(x, y) != 0xFF000000 || p.at(1919 - x, y) != 0xFF000000)
        return "bar not black at row " + std::to_string(y);
    }
  }
  // Sharp scaling shows only palette colours; smooth scaling blends them at colour edges.
  int blended = 0;
  for (int y = 16 * 3; y < 1080; y += 5) {
    for (int x = state.left; x < 1920 - state.left; x += 5) {
      if (!is_vga_color(p.at(x, y))) ++blended;
    }
  }
  if (state.smooth != (blended > 0)) return std::to_string(blended) + " blended samples";
  if (state.smooth) return {};
  // Sharp: the screen pixel under the middle of each frame pixel shows that frame pixel.
  for (int fy = 20; fy < 480; fy += 13) {
    for (int fx = 0; fx < 640; fx += 11) {
      const int x = state.left + int((float(fx) + 0.5f) * state.scale_x);
      const int y = int((float(fy) + 0.5f) * state.scale_y);
      if (p.at(x, y) != expected_page_pixel(fx, fy))
        return "frame pixel " + std::to_string(fx) + "," + std::to_string(fy) + " at " + std::to_string(x) +
               "," + std::to_string(y) + " is " + hex(p.at(x, y));
    }
  }
  return {};
}

}  // namespace

// The window draws only what is new, so an unchanged page is never drawn again by itself: a
// window that another window covered and uncovered must be repainted for its expose, at once,
// with and without a window manager. So must a window that shows its frames by their changed
// rows alone, while a clock on it runs.
TEST(Presentation, AnExposeRepaintsAnUnchangedPage) {
  for (const char* manager : {"", "openbox"}) {
    SCOPED_TRACE(*manager ? manager : "no window manager");
    e2e::server_setup setup;
    setup.window_manager = manager;
    ASSERT_EQ(e2e::use_server(setup), "");
    {
      e2e::program program(presentation_program(), {"page"});
      const Window window = show_known_page(program);
      ASSERT_NE(window, None);
      cover_and_uncover(window);
      EXPECT_TRUE(shows_known_page(window)) << "the uncovered window was not repainted";
    }
    {
      e2e::program program(presentation_program(), {"rows"});
      const Window window = program.wait_for_window();
      ASSERT_NE(window, None);
      ASSERT_TRUE(shows_rows_page(window, ""));
      cover_and_uncover(window);
      EXPECT_TRUE(shows_rows_page(window, "")) << "the uncovered window was not repainted";
    }
  }
  e2e::use_server({});
}

// A frame that changed a clock row and rows far apart from it is shown by those rows alone;
// none may be left behind, whether the window takes each frame or skips some: after each
// letter, after a burst of letters, and once the clock stops, the window reads as the page.
TEST(Presentation, FramesShownByTheirChangedRowsLeaveNoRowBehind) {
  e2e::program program(presentation_program(), {"rows"});
  const Window window = program.wait_for_window();
  ASSERT_NE(window, None);
  std::string typed;
  ASSERT_TRUE(shows_rows_page(window, typed));
  for (const char letter : std::string("rows")) {
    e2e::tap(XK_a + (letter - 'a'));
    typed += letter;
    ASSERT_TRUE(shows_rows_page(window, typed)) << "after \"" << typed << "\"";
  }
  // Letters as fast as the keyboard gives them: several in one pass, frames the window skips.
  const std::string burst = "changedrowsonly";
  e2e::type_text(burst);
  typed += burst;
  ASSERT_TRUE(shows_rows_page(window, typed)) << "after \"" << typed << "\"";

  e2e::tap(XK_Return);
  std::string output;
  ASSERT_TRUE(e2e::poll_until(
      [&] {
        output = program.standard_output();
        return output.find('\n', output.find("stopped ")) != std::string::npos;
      },
      timeout_ms));
  const uint32_t passes = uint32_t(std::stoul(output.substr(output.find("stopped ") + 8)));
  EXPECT_TRUE(shows_rows_page(window, typed, passes));
}

TEST(Presentation, WindowGrowsToTheGamePageAndShowsItThroughThePalette) {
  e2e::program program(presentation_program(), {"page"});
  const Window window = program.wait_for_window();
  ASSERT_NE(window, None);
  // The initial page: a black 640x400 picture until the program selects its mode.
  ASSERT_TRUE(e2e::poll_until(
      [&] {
        const e2e::geometry g = e2e::window_geometry(window);
        return g.width == 640 && g.height == 400 && all_one_colour(capture(window), 0xFF000000);
      },
      timeout_ms));

  e2e::tap(XK_space);
  EXPECT_TRUE(shows_known_page(window));
  const e2e::geometry g = e2e::window_geometry(window);
  EXPECT_EQ(g.width, 640);
  EXPECT_EQ(g.height, 480);
}

TEST(Presentation, AltEnterWalksWindowStretchedKeptAndBack) {
  e2e::program program(presentation_program(), {"page"});
  const Window window = show_known_page(program);
  ASSERT_NE(window, None);

  const cycle_state cycle[] = {
      {"stretched, sharp", true, false, 0, 3.0f, 2.25f},
      {"stretched, smooth", true, true, 0, 3.0f, 2.25f},
      {"proportions kept, sharp", true, false, 240, 2.25f, 2.25f},
      {"proportions kept, smooth", true, true, 240, 2.25f, 2.25f},
      {"back to a window", false, false, 0, 1, 1},
  };
  for (const cycle_state& state : cycle) {
    alt_enter();
    std::string last;
    EXPECT_TRUE(e2e::poll_until(
        [&] {
          last = differs_from_state(window, state);
          return last.empty();
        },
        timeout_ms))
        << state.name << ": " << last;
  }
}

TEST(Presentation, ManualPresentationKeepsTheLastPresentedFrame) {
  e2e::program program(presentation_program(), {"manual"});
  const Window window = program.wait_for_window();
  ASSERT_NE(window, None);
  ASSERT_TRUE(shows_known_page(window));

  e2e::tap(XK_space);
  ASSERT_TRUE(e2e::poll_until([&] { return program.standard_output().find("changed") != std::string::npos; },
                              timeout_ms));
  // The page is now all colour 4, but nothing presented it: the window holds the old frame
  // across many redraw ticks.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(differs_from_known_page(capture(window)), "");

  e2e::tap(XK_space);
  EXPECT_TRUE(
      e2e::poll_until([&] { return all_one_colour(capture(window), e2e::vga_colors[4]); }, timeout_ms));
}

TEST(Presentation, PauseHoldsThePictureUntilTheNextKey) {
  e2e::program program(presentation_program(), {"pause"});
  const Window window = program.wait_for_window();
  ASSERT_NE(window, None);
  // The title row changes colour every 50 ms.
  const auto title_colour = [&] {
    const picture p = capture(window);
    return p.width == 640 && p.height == 480 ? p.at(0, 0) : 0u;
  };
  const auto changes = [&] {
    const uint32_t first = title_colour();
    return e2e::poll_until([&] { return title_colour() != first; }, timeout_ms);
  };
  ASSERT_TRUE(changes()) << "the picture does not move before the pause";

  e2e::tap(XK_Pause);
  // Once the pause holds, the picture stays the same across many builds and redraw ticks.
  bool held = false;
  for (int attempt = 0; attempt < 20 && !held; ++attempt) {
    const picture before = capture(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    held = capture(window).rgb == before.rgb;
  }
  EXPECT_TRUE(held) << "the picture kept changing during the pause";

  e2e::tap(XK_space);
  EXPECT_TRUE(changes()) << "the picture did not move again after the next key";
}
