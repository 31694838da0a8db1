// The window icon's property: one run per offered size, each the icon picture scaled up by
// whole picture elements, in the master palette's colours.
#include "window/window_identity.h"

#include <gtest/gtest.h>

#include "screen/pages.h"

// The property is a flat array holding, for each size in the order of window_icon_sizes, the
// width, the height and then size * size pixels row by row.
TEST(WindowIcon, EachSizeIsThePictureScaledByWholeElementsInPaletteColours) {
  const std::vector<uint32_t> property = window_icon_property();
  size_t at = 0;
  for (const int size : window_icon_sizes) {
    SCOPED_TRACE("size " + std::to_string(size));
    // Stops the test before the reads below could run past the end of the array.
    ASSERT_LE(at + 2 + static_cast<size_t>(size) * size, property.size());
    EXPECT_EQ(property[at], static_cast<uint32_t>(size));
    EXPECT_EQ(property[at + 1], static_cast<uint32_t>(size));
    const uint32_t* pixels = &property[at + 2];
    int wrong = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Multiplying before the integer division picks the source element: with a side of 16 and
        // a size of 32, row 5 gives 5 * 16 / 32 = 2.
        const int element = (y * icon_side / size) * icon_side + x * icon_side / size;
        if (pixels[y * size + x] != master_palette[icon_image[element]]) ++wrong;
      }
    EXPECT_EQ(wrong, 0);
    at += 2 + static_cast<size_t>(size) * size;
  }
  // Nothing may follow the last picture.
  EXPECT_EQ(at, property.size());
}

TEST(WindowIcon, IsOpaqueAndNotOneFlatColour) {
  const std::vector<uint32_t> property = window_icon_property();
  const uint32_t* pixels = &property[2];
  bool varies = false;
  for (int i = 0; i < icon_side * icon_side; ++i) {
    // The top byte of a pixel is its alpha.
    EXPECT_EQ(pixels[i] >> 24, 0xFFu) << "pixel " << i;
    varies = varies || pixels[i] != pixels[0];
  }
  EXPECT_TRUE(varies);
}
