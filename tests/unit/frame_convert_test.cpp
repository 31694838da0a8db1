// The conversion of page bytes into frame pixels, across the widths the fast path works in
// and the indices it cannot take.
#include "present/frame_convert.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

TEST(FrameConvert, EveryPixelTakesItsPaletteEntry) {
  std::array<uint32_t, 256> palette;
  // Gives each index a different colour, so a wrong lookup cannot pass by chance: entry 0 is
  // 0xFF000000 and entry 1 is 0xFE010203.
  for (uint32_t i = 0; i < 256; ++i) palette[i] = 0x01000000u * (255 - i) + 0x00010203u * i;

  struct Case {
    const char* name;
    size_t count;
    uint8_t (*index)(size_t position);
  };
  // The counts lie around runs of 16 pixels: 37 is two runs and a tail of 5. In the 48 pixel case
  // the index 16 sits at position 20, inside the second run, with small indices around it. Steps
  // of 5 modulo 256 reach every byte value, three times over in 768 pixels.
  const Case cases[] = {
      {"nothing", 0, [](size_t) -> uint8_t { return 0; }},
      {"less than one run", 15, [](size_t i) -> uint8_t { return uint8_t(i); }},
      {"one run of the 16 colours", 16, [](size_t i) -> uint8_t { return uint8_t(15 - i); }},
      {"a run and a tail", 37, [](size_t i) -> uint8_t { return uint8_t(i * 7 % 16); }},
      {"one index above 15 inside a run", 48,
       [](size_t i) -> uint8_t { return i == 20 ? 16 : uint8_t(i % 16); }},
      {"every byte value", 256 * 3, [](size_t i) -> uint8_t { return uint8_t(i * 5); }},
      {"a whole page", 640 * 480, [](size_t i) -> uint8_t { return uint8_t((i / 8 + i / 640) % 16); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> source(c.count);
    for (size_t i = 0; i < c.count; ++i) source[i] = c.index(i);
    // The extra last element is a guard that must keep its value, even when the count is 0.
    std::vector<uint32_t> target(c.count + 1, 0xDEADBEEF);
    convert_indexed_pixels(source.data(), c.count, palette.data(), target.data());
    for (size_t i = 0; i < c.count; ++i) {
      ASSERT_EQ(target[i], palette[source[i]]) << c.name << ", pixel " << i;
    }
    EXPECT_EQ(target[c.count], 0xDEADBEEF) << c.name << ": wrote past the end";
  }
}
