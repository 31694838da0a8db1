// STUB: placeholder until the game script lands; delete when implementing.
#include "game/game.h"
void run_game() {}
