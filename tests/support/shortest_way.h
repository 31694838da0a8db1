// The shortest way from location 1 to the car, as a front-end test walks it: the key typed,
// the first words of the scene it leads to, and the row of the prompt under that scene.
#pragma once

struct shortest_way_step {
  const char* key;
  const char* scene_start;
  int prompt_row;
};

// East, south, east, east, south, west, south.
inline constexpr shortest_way_step shortest_way[] = {
    {"e", "With every step, the echo of your shoes making contact with", 22},
    {"s", "In the distance, you hear a muffed cry, followed by a scream.", 21},
    {"e", "The lamp posts begin to flicker. In the distance traffic lights", 22},
    {"e", "With your heart racing, you feel the eye's of someone or something", 22},
    {"s", "You have entered the parking lot. Though it's empty, you can't", 22},
    {"w", "A gust of wind with the force of storm almost knocks you down. Just", 22},
    {"s", "There you see your car. A sigh of relief is washed over your body.", 23},
};
