// The game script's routines and the small helpers its statements are written with.
//
// Every statement of the script is followed by the event check with its script line number
// (event_check in base/checkpoint.h), and every sub-routine makes the check at its entry
// line. The helpers below that take a `line` run their statement and then that check, so a
// script line reads like the game's own: print_line(28, "A dark night, ...").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "base/checkpoint.h"
#include "game/world.h"

// Printing, as the script says it:
//   "prints" a text: keeps a text that fits on one row from being split, then draws it;
//   "prints the line": the same, then ends the line;
//   "an empty line": only ends the line.
void put(std::string_view text);
void put_line(std::string_view text);
void end_line();

inline void prints(uint32_t line, std::string_view text) {
  put(text);
  event_check(line);
}
inline void print_line(uint32_t line, std::string_view text) {
  put_line(text);
  event_check(line);
}
inline void empty_line(uint32_t line) {
  end_line();
  event_check(line);
}

// An IF statement whose body runs on lines of its own: makes the event check of its line,
// then gives the condition. A one-line IF whose body prints (lines 54, 61 and 111) is one
// statement like any print: its check comes after the body, whichever way the test went.
inline bool test(uint32_t line, bool condition) {
  event_check(line);
  return condition;
}

// Whole-string equality with any of the forms.
bool is_one_of(std::string_view text, std::initializer_list<std::string_view> forms);
// Letters a to z become A to Z; every other byte stays.
std::string upper_case(std::string text);
// The interpreter's form of a command: upper case, then spaces (code 32) removed from the
// end and then from the start. Inner spaces stay.
std::string normalise_command(std::string text);

// Opening and turn screen.
void opening_sequence();
void draw_turn_screen();
// The script's two key loops; each pass makes the event check of the calling statement's line.
// drain_keys drops every character in key_buffer; wait_any_key takes the next one.
void drain_keys(uint32_t line);
void wait_any_key(uint32_t line);

// Command loop and interpreter.
void play_turn();
void command_step();
void show_help();
void show_inventory();

// Scenes, movement and endings.
void scene_step();
// Moves the player one step along the first pair that starts at the location; true when
// one did (the command step then ends at once).
bool move(std::span<const move_pair> pairs);
void not_at_car_reply();
void demon_reply();
void key_reply();
[[noreturn]] void escape_ending();
[[noreturn]] void death_ending();

// Timed command entry.
std::string timed_command_entry();
[[noreturn]] void time_out_ending();
// Seconds from the timer reading `now` to `deadline`, in extended precision. timer_seconds
// falls back to 0 at local midnight while the deadline keeps counting from the day it was
// set, so a reading more than `midnight_slack` seconds below the one the deadline was taken
// from (deadline - time_budget) is a reading of the next day: 86,400 is added to it.
constexpr double seconds_per_day = 86400;
constexpr double midnight_slack = 1;
long double seconds_until_deadline(double deadline, float time_budget, double now);

// The countdown of row 2: whole minutes and the seconds left over. Never below zero: a time-out
// noticed late (on the help, inventory or a reply screen) reaches the entry with time_left
// already negative, and the frame the window builds before the ending clears the screen would
// otherwise show "-0:-3.120".
struct countdown {
  float minutes, seconds;
};
countdown countdown_of(long double time_left);
