// The opening sequence, the turn screen and the script's two key loops.
#include <string>

#include "game/game_state.h"
#include "game/script.h"
#include "input/clock.h"
#include "input/key_reads.h"
#include "present/mode_switch.h"
#include "screen/screen.h"

namespace {

std::string spaces(int count) {
  return std::string(static_cast<size_t>(count), ' ');
}

// A plain substring search, so the words must be in capitals: "NORTH, SOUTH, OR WEST" matches
// three of the four directions.
bool exits_contain(std::string_view word) {
  return exits_here().find(word) != std::string::npos;
}

}  // namespace

void opening_sequence() {
  game.location = 1;
  event_check(1);
  game.has_key = 1;
  event_check(3);
  set_screen_mode(12, 0, 0, 0, 0, 1);
  event_check(6);
  set_color(7, 0, 0, 3);
  event_check(7);
  clear_screen(0, 0, 0);
  event_check(8);
  game.minutes_allowed = 10;
  event_check(11);
  game.seconds_allowed = 0;
  event_check(12);
  // 10 * 60 + 0 gives 600 seconds.
  game.time_budget = game.minutes_allowed * 60 + game.seconds_allowed;
  event_check(13);
  for (int index = 0; index < 9; ++index) {
    game.exit_text[index] = world[index].exit_text;
    event_check(16 + index);
  }
  empty_line(26);
  empty_line(27);
  print_line(28, "A dark night, a world engulfed in shadows, and a gloamfiend. That feeds");
  print_line(29, "on those who are foolish enough to stay out late. This is what you get when");
  print_line(30, "you stay out at late hours. You can recall the stories you were told, the");
  print_line(31, "demon that lurked at night, waiting, hungry. But those were all made up...");
  print_line(32, "right?");
  empty_line(33);
  wait_any_key(35);
  // Read only after the key press, so time spent on the introduction is not charged. Started at
  // 79,200 (22:00), the deadline is 79,800; late in the evening the sum may pass 86,400, which
  // seconds_until_deadline allows for.
  game.deadline = static_cast<double>(static_cast<long double>(timer_seconds(0.001, 1)) + game.time_budget);
  event_check(36);
}

void draw_turn_screen() {
  clear_screen(0, 0, 0);
  event_check(39);
  empty_line(40);
  empty_line(41);  // row 2: the clock of the command entry goes here
  print_line(42, spaces(74));
  print_line(43, spaces(74));
  print_line(44, spaces(74));
  print_line(45, spaces(30) + "The Gloamfiend" + spaces(23));
  print_line(46, spaces(74));
  print_line(47, spaces(33) + "Written by" + spaces(31));
  print_line(48, spaces(74));
  print_line(49, spaces(33) + "Quorvantis");
  empty_line(50);
  print_line(51, spaces(29) + "Find your car before the sun comes up.");
  empty_line(52);
  // The next character lands in column 39, right above the plus sign: the middle row has 36
  // characters of bar, W or a space in 37, then " + " in 38 to 40.
  prints(53, spaces(38));
  if (exits_contain("NORTH")) {
    put_line("N");
  } else {
    // Still ends the row, so everything below keeps its place when there is no exit north.
    end_line();
  }
  event_check(54);
  prints(55, "*" + std::string(33, '-') + "* ");
  // A space replaces a missing exit, so that the right bar starts in column 42 either way.
  prints(56, exits_contain("WEST") ? "W" : " ");
  prints(57, " + ");
  prints(58, exits_contain("EAST") ? "E" : " ");
  // The bar ends in column 80; the line end that follows moves down one row only.
  print_line(59, " *" + std::string(36, '-') + "*");
  prints(60, spaces(38));
  if (exits_contain("SOUTH")) {
    put_line("S");
  } else {
    end_line();
  }
  event_check(61);
  empty_line(62);
  print_line(63, "If you are stuck just type HELP.");
  empty_line(64);
}

// Reads until one read comes back empty, so 15 waiting keys take 16 reads. Only key_buffer is
// emptied; key_hit_queue keeps its codes.
void drain_keys(uint32_t line) {
  bool empty = false;
  do {
    empty = read_key().empty();
    event_check(line);
  } while (!empty);
}

// A character already queued ends the loop at once, so a caller that needs a fresh press calls
// drain_keys first. The key is consumed. During a long wait read_key itself sleeps, which keeps
// this loop from spinning.
void wait_any_key(uint32_t line) {
  bool empty = true;
  do {
    empty = read_key().empty();
    event_check(line);
  } while (empty);
}
