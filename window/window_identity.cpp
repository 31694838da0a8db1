/*
 * Builds the icon as one run per size, width and height before the pixels, enlarging each palette
 * pixel to a square block.
 */
#include "window/window_identity.h"

#include "screen/pages.h"

std::vector<uint32_t> window_icon_property() {
  std::vector<uint32_t> property;
  for (const int size : window_icon_sizes) {
    // A size below icon_side would make this 0 and the divisions below fail.
    const int scale = size / icon_side;
    property.push_back(static_cast<uint32_t>(size));
    property.push_back(static_cast<uint32_t>(size));
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        property.push_back(master_palette[icon_image[(y / scale) * icon_side + x / scale]]);
  }
  return property;
}
