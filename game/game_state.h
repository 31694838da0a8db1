// The game's variables. The opening sequence gives every field its value; afterwards only
// `location` (a move) and `command` (once per turn) change. Program thread only.
#pragma once

#include <array>
#include <string>

struct game_state {
  float location = 0;   // 1 to 9 once the opening sequence has run
  float has_key = 0;    // 1 while the player carries the car key; nothing takes it away
  double deadline = 0;  // timer_seconds reading (seconds since local midnight) at which time runs out
  float minutes_allowed = 0;
  float seconds_allowed = 0;
  float time_budget = 0;                 // seconds of a game: minutes_allowed * 60 + seconds_allowed
  std::array<std::string, 9> exit_text;  // location n's exits at index n - 1, in capital letters
  std::string command;                   // this turn's command line, normalised
};

extern game_state game;

// Puts every field back to zero or empty, as before the opening sequence.
void game_start();

// The exit text of the current location.
const std::string& exits_here();
