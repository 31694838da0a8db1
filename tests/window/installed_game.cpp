// Runs an installed copy of the game the way its desktop entry starts it, on this harness's
// Xvfb: the command line given (for example chroot into a fresh root and the entry's Exec
// line) must open the window and show the intro; a close request must then end it with exit
// code 0. Prints what it saw and exits 0 when all of that held, 1 otherwise.
//
// Usage: e2e_installed_game PROGRAM [ARGUMENT...]   (PROGRAM a full path)
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/poll_until.h"
#include "tests/support/screen_decoder.h"
#include "tests/window/harness.h"

namespace {

// A first start in a fresh root compiles Mesa's shaders and loads every library cold.
constexpr int start_timeout_ms = 120000;

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

screen_grid window_screen(Window window) {
  int width = 0, height = 0;
  const std::vector<uint8_t> rgb = e2e::capture(window, width, height);
  if (width != 640 || height != 480) return {0, 0, {}};
  return decode_rgb(rgb.data(), width, height, e2e::vga_colors);
}

int fail(const std::string& what, e2e::program& program) {
  std::cerr << "installed game: " << what << "\nits standard error:\n" << program.standard_error() << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: e2e_installed_game PROGRAM [ARGUMENT...]\n";
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  e2e::program program(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  const Window window = program.wait_for_window("Untitled", start_timeout_ms);
  if (window == None) return fail("no window appeared", program);

  screen_grid grid;
  const bool intro = e2e::poll_until(
      [&] {
        grid = window_screen(window);
        return grid.rows == 30 &&
               trimmed(grid.row_text(6)) ==
                   "demon that lurked at night, waiting, hungry. But those were all made up..." &&
               trimmed(grid.row_text(7)) == "right?";
      },
      start_timeout_ms);
  if (!intro) return fail("never saw the intro; the window:\n" + grid.dump(), program);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "installed game: the intro is on the screen " << seconds << " s after the start\n";

  e2e::send_close_request(window);
  const std::optional<int> code = program.wait_exit(30000);
  if (!code) return fail("still running 30 s after the close request", program);
  if (*code != 0) return fail("exit code " + std::to_string(*code) + " after the close request", program);
  std::cout << "installed game: closed, exit code 0\n";
  return 0;
}
