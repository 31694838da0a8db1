// The world: nine locations, each with its exit text and the lines of its scene, and the
// ordered pairs that movement tries for each direction. Fixed data.
#pragma once

#include <cstdint>
#include <span>

struct scene_line {
  uint32_t script_line;
  const char* text;
};

struct location_info {
  const char* exit_text;
  uint32_t scene_test_line;  // the scene step's test for this location
  std::span<const scene_line> scene;
};

inline constexpr scene_line scene_1[] = {
    {178, "A cold breeze brushes past you. On a moonless night and not a"},
    {179, "star in the sky. Just what lurks in this darkness?"},
};
inline constexpr scene_line scene_2[] = {
    {183, "With every step, the echo of your shoes making contact with"},
    {184, "the street can be heard."},
};
inline constexpr scene_line scene_3[] = {
    {188, "In the distance, you hear a muffed cry, followed by a scream."},
};
inline constexpr scene_line scene_4[] = {
    {192, "The lamp posts begin to flicker. In the distance traffic lights"},
    {193, "can be seen shutting off and turning back on."},
};
inline constexpr scene_line scene_5[] = {
    {197, "With your heart racing, you feel the eye's of someone or something"},
    {198, "watching you."},
};
inline constexpr scene_line scene_6[] = {
    {202, "You have entered the parking lot. Though it's empty, you can't"},
    {203, "seem to find your car."},
};
inline constexpr scene_line scene_7[] = {
    {207, "A dead end. Nothing but an empty field and darkness...great."},
};
inline constexpr scene_line scene_8[] = {
    {211, "A gust of wind with the force of storm almost knocks you down. Just"},
    {212, "what was that?"},
};
inline constexpr scene_line scene_9[] = {
    {216, "There you see your car. A sigh of relief is washed over your body."},
    {217, "But then...falling from the heavens like a mighty angel of sorts."},
    {218, "Stands before you, a demon...just what is it?"},
};

// Location n at index n - 1.
inline constexpr location_info world[9] = {
    {"EAST", 70, scene_1},         {"WEST OR SOUTH", 71, scene_2}, {"NORTH OR EAST", 72, scene_3},
    {"EAST OR WEST", 73, scene_4}, {"WEST OR SOUTH", 74, scene_5}, {"NORTH, SOUTH, OR WEST", 75, scene_6},
    {"NORTH", 76, scene_7},        {"EAST OR SOUTH", 77, scene_8}, {"NORTH", 78, scene_9},
};

// One step of movement: from `from` the player goes to `to`.
struct move_pair {
  float from;
  float to;
  uint32_t script_line;
};

// Tried in this order; the first pair whose `from` is the location wins, so a move is a
// single step (north from 7 stops at 6 instead of going on to 5).
inline constexpr move_pair north_pairs[] = {{3, 2, 118}, {9, 8, 119}, {7, 6, 120}, {6, 5, 121}};
inline constexpr move_pair east_pairs[] = {{1, 2, 124}, {3, 4, 125}, {4, 5, 126}, {8, 6, 127}};
inline constexpr move_pair south_pairs[] = {{2, 3, 130}, {8, 9, 131}, {5, 6, 132}, {6, 7, 133}};
inline constexpr move_pair west_pairs[] = {{2, 1, 136}, {5, 4, 137}, {4, 3, 138}, {6, 8, 139}};
