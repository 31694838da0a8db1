// The command loop: one turn, the command step with its ordered tests, and the help and
// inventory screens.
#include "game/game_state.h"
#include "game/script.h"
#include "input/key_reads.h"
#include "runtime/program_end.h"
#include "screen/screen.h"

// Lines 38 and 67 are the head and the end of the script's endless loop of turns.
void play_turn() {
  event_check(38);
  draw_turn_screen();
  scene_step();
  event_check(65);
  command_step();
  event_check(66);
  event_check(67);
}

void command_step() {
  event_check(82);
  prints(83, "> ");
  game.command = timed_command_entry();
  event_check(84);
  game.command = normalise_command(game.command);
  event_check(85);
  const std::string& command = game.command;

  // The tests run in this order and all of them are made, except that a move ends the step
  // at once and the endings never return.

  if (test(86, is_one_of(command, {"END", "QUIT", "EXIT", "Q"}))) end_program();  // line 87
  if (test(89, is_one_of(command, {"HELP", "H", "?"}))) show_help();
  if (test(107, is_one_of(command, {"INVENTORY", "INV", "ITEMS", "I"}))) show_inventory();
  if (test(117, is_one_of(command, {"GO NORTH", "NORTH", "N"})) && move(north_pairs)) return;
  if (test(123, is_one_of(command, {"GO EAST", "EAST", "E"})) && move(east_pairs)) return;
  if (test(129, is_one_of(command, {"GO SOUTH", "SOUTH", "S"})) && move(south_pairs)) return;
  if (test(135, is_one_of(command, {"GO WEST", "WEST", "W"})) && move(west_pairs)) return;
  if (test(142, command == "USE KEY" && game.location != 9)) not_at_car_reply();
  if (test(148, command == "EXAMINE DEMON" && game.location == 9)) demon_reply();
  if (test(155, command == "EXAMINE KEY" && game.has_key == 1)) key_reply();
  if (test(161, command == "USE KEY" && game.has_key == 1 && game.location == 9)) escape_ending();
  if (test(167, command == "RUN" && game.location == 9)) death_ending();
  event_check(174);  // the end of the tests
  event_check(175);  // back to the turn
}

void show_help() {
  clear_screen(0, 0, 0);
  event_check(90);
  print_line(91, "HERE ARE SOME BASIC COMMANDS THAT CAN BE USED IN THE GAME...");
  empty_line(92);
  print_line(93, "NORTH, EAST ,SOUTH, AND WEST - MOVE TO AN AVAILABLE LOCATION");
  print_line(94, "EXAMINE (OBJECT)             - EXAMINE AN OBJECT");
  print_line(95, "USE (OBJECT)                 - USE AN OBJECT");
  print_line(96, "TAKE (OBJECT)                - TAKE OR MOVE AN OBJECT");
  print_line(97, "INVENTORY                    - VIEW YOUR INVENTORY");
  print_line(98, "DRINK                        - DRINK BEER");
  print_line(99, "UNLOCK                       - UNLOCK DOOR");
  print_line(100, "HELP                         - VIEW THIS SCREEN");
  print_line(101, "END                          - END GAME");
  empty_line(102);
  print_line(103, "PRESS ANY KEY...");
  wait_key(0, 0);
  event_check(104);
  // The wait leaves its key, and the typed command's letters, in key_buffer: drop them all,
  // then take one more key. Both loops belong to line 105.
  drain_keys(105);
  wait_any_key(105);
}

void show_inventory() {
  clear_screen(0, 0, 0);
  event_check(108);
  print_line(109, "INVENTORY...");
  empty_line(110);
  if (game.has_key == 1) put_line("The key to your car. A 1999 rust red sedan.");
  event_check(111);  // a one-line IF: its check follows its body
  empty_line(112);
  print_line(113, "PRESS ANY KEY...");
  drain_keys(114);
  wait_any_key(115);
}
