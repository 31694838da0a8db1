/*
 * Holds the shared game state; exits_here needs a location from 1 to 9.
 */
#include "game/game_state.h"

game_state game;

void game_start() {
  game = game_state{};
}

const std::string& exits_here() {
  return game.exit_text[static_cast<int>(game.location) - 1];
}
