#include "tests/window/window_driver.h"

#include <X11/keysym.h>

#include "tests/game_suite/game_suite.h"

namespace {

KeySym keysym_of(game_key key) {
  switch (key) {
    case game_key::enter:
      return XK_Return;
    case game_key::backspace:
      return XK_BackSpace;
    case game_key::space:
      return XK_space;
    case game_key::up:
      return XK_Up;
  }
  return NoSymbol;
}

}  // namespace

window_driver::window_driver(const std::vector<std::string>& extra_environment)
    : program_(e2e::binary_path("gloamfiend"), {}, extra_environment), window_(program_.wait_for_window()) {}

screen_grid window_driver::screen() {
  if (window_ == None) return {0, 0, {}};
  int width = 0, height = 0;
  const std::vector<uint8_t> rgb = e2e::capture(window_, width, height);
  if (width != 640 || height != 480) return {0, 0, {}};
  return decode_rgb(rgb.data(), width, height, e2e::vga_colors);
}

void window_driver::key(game_key key) {
  e2e::tap(keysym_of(key));
}

void window_driver::type(std::string_view text) {
  e2e::type_text(std::string(text));
}

void window_driver::answer(game_key key) {
  // The window shows nothing of the program's waits: the key goes once the screen has
  // settled, its drawing done.
  wait_until_settled(*this);
  this->key(key);
}

std::optional<int> window_driver::exit_code() {
  return program_.wait_exit(0);
}

const driver_kind window_kind = {
    "window",
    [](const game_start& options) -> std::unique_ptr<game_driver> {
      std::vector<std::string> environment;
      if (options.fast_clock) {
        // The ten minutes pass thirty times faster under libfaketime, whose clocks the whole
        // process reads.
        if (std::string(GLOAM_FAKETIME).empty()) return nullptr;
        environment.insert(environment.end(),
                           {std::string("LD_PRELOAD=") + GLOAM_FAKETIME, "FAKETIME=+0 x30"});
      }
      if (options.comma_locale) {
        environment.insert(environment.end(), {std::string("LOCPATH=") + GLOAM_COMMA_LOCALE_DIR,
                                               "LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8"});
      }
      return std::make_unique<window_driver>(environment);
    },
};

// Every scenario but those that move the clock by exact amounts: the window's clock is the
// system's (or libfaketime's, which runs by itself).
INSTANTIATE_GAME_SUITE(Window, &window_kind);
INSTANTIATE_LOCALE_SUITE(Window, &window_kind);
