// The known page of the presentation test program, shared with the test as its oracle.
#pragma once

#include <cstdint>

// Colour index of page pixel (x, y): bands of all 16 colours with a one-pixel grain, so a
// picture shifted or scaled by a single pixel no longer matches.
inline uint8_t presentation_color(int x, int y) {
  return uint8_t((x / 8 + (y / 16) * 3 + (x + y) % 3) % 16);
}

// The text printed on row 1 over the pattern, white on blue.
constexpr const char* presentation_title = "Presentation test page";
constexpr int presentation_title_foreground = 15;
constexpr int presentation_title_background = 1;
