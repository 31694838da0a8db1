// The timed command entry: a small line editor on a saved copy of the screen, with the
// countdown clock in row 2, and the time-out ending.
#include <cmath>
#include <string>

#include "game/game_state.h"
#include "game/script.h"
#include "input/clock.h"
#include "input/key_reads.h"
#include "present/frames.h"
#include "runtime/program_end.h"
#include "screen/screen.h"

namespace {

constexpr std::string_view clock_template = " ###:##.###";

// Accepts ASCII letters and the space; other keys leave the line as it is.
bool is_line_character(float key_code) {
  return (key_code >= 65 && key_code <= 90) || (key_code >= 97 && key_code <= 122) || key_code == 32;
}

}  // namespace

// Allows for a clock that restarts at midnight. With a deadline of 86,410, a budget of 60 and a
// reading of 5, the reading lies far before the start at 86,350, so a day is added: 86,405,
// leaving 5 seconds.
long double seconds_until_deadline(double deadline, float time_budget, double now) {
  long double reading = now;
  if (reading < static_cast<long double>(deadline) - time_budget - midnight_slack) reading += seconds_per_day;
  return static_cast<long double>(deadline) - reading;
}

// 125.5 seconds give 2 minutes and 5.5 seconds; a negative time shows as zero.
countdown countdown_of(long double time_left) {
  const long double shown = time_left > 0 ? time_left : 0;  // minus zero too
  const float minutes = static_cast<float>(std::trunc(shown / 60));
  return {minutes, static_cast<float>(shown - 60 * static_cast<long double>(minutes))};
}

std::string timed_command_entry() {
  event_check(239);
  const float prompt_column = static_cast<float>(cursor_column());
  event_check(240);
  const float prompt_row = static_cast<float>(cursor_row());
  event_check(241);
  copy_page(0, 1);
  event_check(243);

  // Empty both key queues. The closing test reads key_buffer on every pass, whatever key_code.
  float key_code = 0;
  event_check(245);
  bool queues_empty = false;
  do {
    key_code = static_cast<float>(key_hit());
    event_check(246);
    read_key();
    event_check(247);
    const bool buffer_empty = read_key().empty();
    queues_empty = test(248, key_code == 0 && buffer_empty);
  } while (!queues_empty);

  std::string line_text;
  event_check(250);
  do {
    limit_rate(30);
    event_check(251);
    copy_page(1, 0);
    event_check(252);
    // The pass takes its key and edits the line before it prints the line (lines 255 to 260
    // before 253), so that the frame it presents shows the key's letter, rather than the next
    // pass's frame, 33 ms later. Nothing else changes: each pass still takes one key, prints
    // the line and the clock once on the restored page and presents one frame, Enter returns
    // the line the last frame showed, and the time-out still wins over an Enter of its pass;
    // only the order of the statements (and of their event checks) within the pass differs.
    key_code = static_cast<float>(key_hit());
    event_check(255);
    if (test(257, key_code == 8)) {
      if (!line_text.empty()) line_text.pop_back();
      event_check(258);
    } else if (test(259, is_line_character(key_code))) {
      line_text = upper_case(line_text + static_cast<char>(key_code));
      event_check(260);
    }
    locate_cursor(static_cast<int32_t>(prompt_row), static_cast<int32_t>(prompt_column), 0, 0, 0, 3);
    print_line(253, line_text);
    const long double time_left =
        seconds_until_deadline(game.deadline, game.time_budget, timer_seconds(0.001, 1));
    event_check(263);
    const countdown clock_shown = countdown_of(time_left);
    const float clock_minutes = clock_shown.minutes;
    event_check(264);
    const float clock_seconds = clock_shown.seconds;
    event_check(265);
    locate_cursor(2, 32, 0, 0, 0, 3);
    std::string clock;
    const int32_t next = format_using(clock_template, clock_minutes, 0, clock);
    format_using(clock_template, clock_seconds, next, clock);
    print_text(clock, true);
    event_check(266);
    // Time running out wins over an Enter taken in the same pass; this pass's frame is dropped.
    if (test(267, time_left <= 0)) time_out_ending();
    present_frame();
    event_check(268);
  } while (!test(270, key_code == 13));

  const std::string result = line_text;
  event_check(271);
  auto_present();
  event_check(272);
  return result;
}

// Called from inside the entry loop and never returns to it: end_program ends the game, and the
// half-typed line is lost.
void time_out_ending() {
  clear_screen(0, 0, 0);
  event_check(276);
  print_line(277, "Before you know it, the sun arises and erases the cold");
  print_line(278, "dead hands of the night. But alas, you are never seen");
  print_line(279, "again. A snack for what lurks in the darkness.");
  present_frame();
  event_check(280);
  end_program();  // line 281
}
