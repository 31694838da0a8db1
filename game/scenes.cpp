// The scene of each location, movement, the replies about the key and the demon, and the
// two endings at the car.
#include "game/game_state.h"
#include "game/script.h"
#include "runtime/program_end.h"
#include "screen/screen.h"

void scene_step() {
  event_check(69);
  for (int number = 1; number <= 9; ++number) {
    const location_info& place = world[number - 1];
    if (test(place.scene_test_line, game.location == static_cast<float>(number))) {
      for (const scene_line& scene : place.scene) print_line(scene.script_line, scene.text);
    }
  }
  event_check(80);
}

bool move(std::span<const move_pair> pairs) {
  for (const move_pair& pair : pairs) {
    if (test(pair.script_line, game.location == pair.from)) {
      game.location = pair.to;
      return true;
    }
  }
  return false;
}

void not_at_car_reply() {
  clear_screen(0, 0, 0);
  event_check(143);
  print_line(144, "You aren't at your car.");
  drain_keys(145);
  wait_any_key(146);
}

void demon_reply() {
  clear_screen(0, 0, 0);
  event_check(149);
  print_line(150, "The winged beast stands about eight feet tall. It's eye's are");
  print_line(151, "a bright red and it's mouth is toothless...strange.");
  drain_keys(152);
  wait_any_key(153);
}

void key_reply() {
  clear_screen(0, 0, 0);
  event_check(156);
  print_line(157, "An old metal key with the logo of the car brand.");
  drain_keys(158);
  wait_any_key(159);
}

// Neither ending empties key_buffer first: the letters of the command just typed are still
// there, so wait_any_key returns at once and end_program's prompt follows the text directly.
void escape_ending() {
  clear_screen(0, 0, 0);
  event_check(162);
  set_color(2, 0, 0, 3);
  event_check(222);
  clear_screen(0, 0, 0);
  event_check(223);
  print_line(224, "You jump in your car and speed away. The mighty creature sores");
  print_line(225, "up into the heavens and you think you lost it. A loud scream is");
  print_line(226, "heard...it's hot on your track...To be continued.");
  empty_line(227);
  wait_any_key(228);
  end_program();  // line 229
}

void death_ending() {
  clear_screen(0, 0, 0);
  event_check(168);
  set_color(2, 0, 0, 3);
  event_check(232);
  clear_screen(0, 0, 0);
  event_check(233);
  print_line(234, "Like that would work! It rips open your flesh and feasts upon");
  print_line(235, "the life within your body...pity.");
  wait_any_key(236);
  end_program();  // line 237
}
