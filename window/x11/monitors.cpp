/*
 * Chooses a monitor by overlap and centres a box in a rectangle, with plain arithmetic and no
 * shared state.
 */
#include "window/x11/monitors.h"

#include <algorithm>

namespace {

int64_t overlap_area(const screen_rect& a, const screen_rect& b) {
  // Summed in 64 bits so that far edges cannot overflow; rectangles that lie apart give a negative
  // extent, which counts as no overlap.
  const int64_t width =
      std::min<int64_t>(int64_t(a.x) + a.width, int64_t(b.x) + b.width) - std::max(a.x, b.x);
  const int64_t height =
      std::min<int64_t>(int64_t(a.y) + a.height, int64_t(b.y) + b.height) - std::max(a.y, b.y);
  return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

int32_t monitor_holding_most(const std::vector<screen_rect>& monitors, const screen_rect& window) {
  if (monitors.empty()) return -1;
  int32_t best = 0;
  int64_t best_area = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const int64_t area = overlap_area(monitors[i], window);
    if (area > best_area) {
      best = static_cast<int32_t>(i);
      best_area = area;
    }
  }
  return best;
}

screen_rect centred_in(const screen_rect& area, int32_t width, int32_t height) {
  // A box larger than the area starts at its top left corner.
  return {area.x + std::max(0, (area.width - width) / 2), area.y + std::max(0, (area.height - height) / 2),
          width, height};
}
