// A test script for presenting the page in the window, chosen by the first argument:
//   page   - waits for a key on the initial page, then selects mode 12 and draws the known
//            page (the pattern, with a title on row 1); then waits for keys for ever
//   manual - draws the known page and presents it by hand; after the next key fills the
//            page with colour 4 without presenting it and prints "changed"; after the key
//            after that presents it and prints "presented"; then waits for keys for ever
//   pause  - draws the known page, then changes the title row's colour every 50 ms
//   still  - draws the known page, then waits for keys for ever (automatic presentation)
//   moving - draws the known page, then changes one pixel and presents the page by hand
//            about 30 times a second, like the timed command entry
//   rows   - draws the rows page and presents it by hand about 30 times a second, the clock
//            row counting the passes, each letter typed changing the typed line and the marked
//            rows; Enter stops the clock and prints "stopped" and the clock's passes
#include <cstdio>
#include <mutex>
#include <string>

#include "base/checkpoint.h"
#include "input/key_reads.h"
#include "platform/platform.h"
#include "present/frames.h"
#include "present/mode_switch.h"
#include "runtime/lifecycle.h"
#include "screen/screen.h"
#include "screen/surface.h"
#include "tests/programs/presentation_page.h"

namespace {

void draw_known_page() {
  set_screen_mode(12, 0, 0, 0, 0, 1);
  event_check(1);
  {
    std::lock_guard lock(page_lock);
    surface& page = write_surface();
    for (int y = 0; y < page.height; ++y) {
      for (int x = 0; x < page.width; ++x) page.pixels[y * page.width + x] = presentation_color(x, y);
    }
  }
  event_check(2);
  set_color(presentation_title_foreground, presentation_title_background, 0, 3);
  event_check(3);
  locate_cursor(1, 1, 0, 0, 0, 3);
  event_check(4);
  print_text(presentation_title, false);
  event_check(5);
}

void print_row(int row, const std::string& text) {
  set_color(uint32_t(rows_page_foreground(row)), 0, 0, 3);
  event_check(60);
  locate_cursor(row, 1, 0, 0, 0, 3);
  event_check(61);
  print_text(text, false);
  event_check(62);
}

void say(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

[[noreturn]] void wait_for_keys_for_ever() {
  for (;;) {
    wait_key(0, 0);
    event_check(10);
  }
}

void script() {
  const std::string mode = command_line;
  if (mode == "page") {
    wait_key(0, 0);
    event_check(20);
    draw_known_page();
    say("drawn");
    wait_for_keys_for_ever();
  }
  if (mode == "manual") {
    draw_known_page();
    present_frame();
    event_check(30);
    say("presented");
    wait_key(0, 0);
    event_check(31);
    clear_screen(0, 4, 2);
    event_check(32);
    say("changed");
    wait_key(0, 0);
    event_check(33);
    present_frame();
    event_check(34);
    say("presented");
    wait_for_keys_for_ever();
  }
  if (mode == "still") {
    draw_known_page();
    wait_for_keys_for_ever();
  }
  if (mode == "moving") {
    draw_known_page();
    for (uint32_t step = 0;; ++step) {
      {
        std::lock_guard lock(page_lock);
        surface& page = write_surface();
        page.pixels[(step * 7919) % (page.width * page.height)] ^= 7;
      }
      event_check(50);
      present_frame();
      event_check(51);
      platform::sleep_ms(33);
      event_check(52);
    }
  }
  if (mode == "rows") {
    set_screen_mode(12, 0, 0, 0, 0, 1);
    event_check(70);
    std::string typed;
    for (int row = 1; row <= 30; ++row) print_row(row, rows_page_line(row, typed));
    for (uint32_t passes = 0;; ++passes) {
      const int32_t code = key_hit();
      event_check(71);
      if (code >= 'a' && code <= 'z') {
        typed += char(code);
        print_row(rows_typed_row, rows_page_line(rows_typed_row, typed));
        for (const int row : rows_marked_rows) print_row(row, rows_page_line(row, typed));
      }
      print_row(rows_clock_row, rows_clock_line(passes));
      present_frame();
      event_check(72);
      if (code == 13) {
        say(("stopped " + std::to_string(passes)).c_str());
        wait_for_keys_for_ever();
      }
      platform::sleep_ms(33);
      event_check(73);
    }
  }
  if (mode == "pause") {
    draw_known_page();
    for (uint32_t colour = 0;; colour = (colour + 1) % 16) {
      set_color(presentation_title_foreground, colour, 0, 3);
      event_check(40);
      locate_cursor(1, 1, 0, 0, 0, 3);
      event_check(41);
      print_text(presentation_title, false);
      event_check(42);
      platform::sleep_ms(50);
      event_check(43);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return runtime_main(argc, argv, script);
}
