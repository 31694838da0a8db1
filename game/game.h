// The Gloamfiend: the game script.
#pragma once

// The whole script: the opening sequence, then turns until an ending. Never returns.
void run_game();
