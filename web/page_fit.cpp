#include "web/page_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Whole device pixels, rounded down (a hair of slack for the float's error), at least one.
int32_t device_pixels(double pixels) {
  return std::max<int32_t>(1, static_cast<int32_t>(std::floor(pixels + 1e-6)));
}

// The canvas at scale CSS pixels per frame pixel: its own pixels whole device pixels (never
// more than fit), and its CSS size exactly those.
page_fit scaled(double scale, double ratio, int32_t width, int32_t height, bool smooth) {
  page_fit fit;
  fit.pixel_width = device_pixels(width * scale * ratio);
  fit.pixel_height = device_pixels(height * scale * ratio);
  fit.css_width = fit.pixel_width / ratio;
  fit.css_height = fit.pixel_height / ratio;
  fit.smooth = smooth;
  return fit;
}

}  // namespace

page_fit fit_page(double room_width, double room_height, double pixel_ratio, int32_t frame_width,
                  int32_t frame_height, int mode, bool smooth) {
  const double ratio = pixel_ratio > 0 ? pixel_ratio : 1;
  const double width = std::max(room_width, 0.0), height = std::max(room_height, 0.0);
  if (mode == 1) {
    page_fit fit;
    fit.pixel_width = device_pixels(width * ratio);
    fit.pixel_height = device_pixels(height * ratio);
    fit.css_width = fit.pixel_width / ratio;
    fit.css_height = fit.pixel_height / ratio;
    fit.smooth = smooth;
    return fit;
  }
  // CSS pixels per frame pixel at the largest that fits.
  const double fits = std::min(width / frame_width, height / frame_height);
  if (mode == 2) return scaled(fits, ratio, frame_width, frame_height, smooth);
  if (fits < 1) return scaled(fits, ratio, frame_width, frame_height, true);
  // Whole device pixels per frame pixel; where the device has a fraction of pixels per CSS
  // pixel and the whole ones that fit would make the frame smaller than its CSS size, its CSS
  // size (the nearest frame pixel for each device pixel).
  const double whole = std::floor(fits * ratio + 1e-9);
  return scaled(whole >= ratio ? whole / ratio : 1.0, ratio, frame_width, frame_height, false);
}
