#include "tests/web/browser_driver.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "screen/pages.h"
#include "tests/game_suite/game_suite.h"

namespace {

// One call to node's main thread: the request goes with a reply slot that the main thread
// fills once its asynchronous work is done, then wakes this worker on the slot's first word.
struct reply_slot {
  std::atomic<int32_t> done{0};
  char* reply = nullptr;  // malloc'ed by the main thread
};
static_assert(sizeof(std::atomic<int32_t>) == 4 && sizeof(char*) == 4, "the layout browser_driver.js writes");

std::string call_browser(const std::string& request) {
  reply_slot slot;
  MAIN_THREAD_ASYNC_EM_ASM({ gloamBrowser.call($0, $1); }, request.c_str(), &slot);
  while (slot.done.load() == 0) emscripten_futex_wait(&slot.done, 0, 1000);
  std::string reply(slot.reply);
  std::free(slot.reply);
  if (reply.rfind("error", 0) == 0) throw std::runtime_error("the browser: " + reply);
  return reply;
}

const char* key_name(game_key key) {
  switch (key) {
    case game_key::enter:
      return "Enter";
    case game_key::backspace:
      return "Backspace";
    case game_key::space:
      return "Space";
    case game_key::up:
      return "ArrowUp";
  }
  return "";
}

}  // namespace

browser_driver::browser_driver(bool fast_clock) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  page_ = call_browser(std::string("start ") + (fast_clock ? "fast " : "real ") +
                       (test ? std::string(test->test_suite_name()) + "." + test->name() : "game"));
}

browser_driver::~browser_driver() {
  try {
    call_browser("close " + page_);
  } catch (const std::exception&) {
  }
}

screen_grid browser_driver::screen() {
  // "width height address": the canvas's pixels as red, green, blue bytes.
  const std::string reply = call_browser("screen " + page_);
  char* rest = nullptr;
  const int width = static_cast<int>(std::strtol(reply.c_str(), &rest, 10));
  const int height = static_cast<int>(std::strtol(rest, &rest, 10));
  auto* rgb = reinterpret_cast<uint8_t*>(std::strtoul(rest, nullptr, 10));
  const screen_grid grid =
      width > 0 && height > 0 ? decode_rgb(rgb, width, height, master_palette.data()) : screen_grid{0, 0, {}};
  std::free(rgb);
  return grid;
}

void browser_driver::key(game_key key) {
  call_browser("key " + page_ + " " + key_name(key));
}

void browser_driver::type(std::string_view text) {
  call_browser("type " + page_ + " " + std::string(text));
}

// The ending a screen shows, by its first row, or by the quit prompt under the turn screen;
// nullptr for any other screen.
const char* ending_shown(const screen_grid& grid) {
  if (grid.rows == 0 || !row_reads(grid, grid.rows, "Press any key to continue")) return nullptr;
  const std::string first = grid.row_text(1);
  if (first.rfind("You jump in your car", 0) == 0) return "escape";
  if (first.rfind("Like that would work!", 0) == 0) return "death";
  if (first.rfind("Before you know it", 0) == 0) return "time-out";
  if (grid.row_text(6).find("The Gloamfiend") != std::string::npos) return "quit";
  return nullptr;
}

void browser_driver::answer(game_key key) {
  // The page shows nothing of the program's waits: the key goes once the screen has settled,
  // its drawing done. An ending's page is kept as a screenshot first (and again once ended).
  wait_until_settled(*this);
  if (const char* ending = ending_shown(screen())) call_browser("shot " + page_ + " " + ending);
  this->key(key);
}

std::optional<int> browser_driver::exit_code() {
  const std::string reply = call_browser("exit " + page_);
  if (reply == "none") return std::nullopt;
  return std::atoi(reply.c_str());
}

void browser_driver::advance_clock(int64_t ms) {
  call_browser("clock " + page_ + " " + std::to_string(ms));
}

const driver_kind browser_kind = {
    "browser",
    [](const game_start& options) -> std::unique_ptr<game_driver> {
      // The page's C library has the C locale alone: no locale to start the game in.
      if (options.comma_locale) return nullptr;
      return std::make_unique<browser_driver>(options.fast_clock);
    },
};

// Every scenario of the game suite. Not the fake clock's: the page's fake clock runs on with
// real time between the test's steps, as libfaketime's does, so it cannot hold the intro for
// five minutes or land ten minutes between a key and the pass that takes it; nor the locale's
// (above).
INSTANTIATE_GAME_SUITE(Browser, &browser_kind);
