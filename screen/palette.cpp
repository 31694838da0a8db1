// The master palette: the standard VGA default 256-colour palette. The hardware holds 6-bit
// levels (0 to 63); each is widened to 8 bits by repeating its top bits, which turns the
// levels 0x15, 0x2A and 0x3F of the 16 text colours into 0x55, 0xAA and 0xFF.
#include "screen/pages.h"

namespace {

constexpr uint32_t widen(int level) {
  return static_cast<uint32_t>((level << 2) | (level >> 4));
}

constexpr uint32_t entry(int red, int green, int blue) {
  return 0xFF000000u | widen(red) << 16 | widen(green) << 8 | widen(blue);
}

// 0-15: the 16 text colours. Bits 2, 1 and 0 of the index are red, green and blue; 8-15 are
// the bright versions; entry 6 is brown rather than dark yellow.
constexpr uint32_t text_color(int index) {
  const bool bright = index & 8;
  const int on = bright ? 0x3F : 0x2A;
  const int off = bright ? 0x15 : 0x00;
  const int red = index & 4 ? on : off;
  const int green = index == 6 ? 0x15 : (index & 2 ? on : off);
  const int blue = index & 1 ? on : off;
  return entry(red, green, blue);
}

// 32-247: nine runs of 24 hues, for three intensities times three saturations. Each run
// walks the colour wheel blue, magenta, red, yellow, green, cyan and back towards blue with
// five levels per channel, from levels[0] (off) to levels[4] (full).
constexpr int hue_levels[9][5] = {
    {0x00, 0x10, 0x1F, 0x2F, 0x3F}, {0x1F, 0x27, 0x2F, 0x37, 0x3F}, {0x2D, 0x31, 0x36, 0x3A, 0x3F},
    {0x00, 0x07, 0x0E, 0x15, 0x1C}, {0x0E, 0x11, 0x15, 0x18, 0x1C}, {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10}, {0x08, 0x0A, 0x0C, 0x0E, 0x10}, {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
};

// Level index (0 to 4) of red, green and blue at step 0 to 23 of the wheel.
constexpr int wheel[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};

// 16-31: a grey ramp.
constexpr int grey_levels[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                 0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};

constexpr std::array<uint32_t, 256> make_master_palette() {
  std::array<uint32_t, 256> palette{};
  for (int i = 0; i < 16; ++i) palette[i] = text_color(i);
  for (int i = 0; i < 16; ++i) palette[16 + i] = entry(grey_levels[i], grey_levels[i], grey_levels[i]);
  for (int run = 0; run < 9; ++run)
    for (int step = 0; step < 24; ++step) {
      const int* levels = hue_levels[run];
      palette[32 + run * 24 + step] =
          entry(levels[wheel[step][0]], levels[wheel[step][1]], levels[wheel[step][2]]);
    }
  for (int i = 248; i < 256; ++i) palette[i] = entry(0, 0, 0);  // the last eight are black
  return palette;
}

}  // namespace

constinit const std::array<uint32_t, 256> master_palette = make_master_palette();
