/*
 * Resets the state first, since the opening then fills it, and repeats turns forever.
 */
#include "game/game.h"
#include "game/game_state.h"
#include "game/script.h"

void run_game() {
  game_start();
  opening_sequence();
  for (;;) play_turn();
}
