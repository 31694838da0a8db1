#include "present/placement.h"

#include <algorithm>

namespace {

// The frame as large as fits in its proportions, centred, with bars beside it where the target's
// proportions differ (none where they are equal, as floats).
void keep_proportions(placement& p, int32_t target_w, int32_t target_h, float frame_aspect) {
  const float target_aspect = float(target_w) / float(target_h);
  if (target_aspect == frame_aspect) {
    p.x1 = target_w - 1;
    p.y1 = target_h - 1;
  } else if (target_aspect > frame_aspect) {
    const int32_t width = int32_t(float(target_h) * frame_aspect);
    p.x0 = target_w / 2 - width / 2;
    p.x1 = p.x0 + width - 1;
    p.y1 = target_h - 1;
    p.bar_mode = bars_left_right;
  } else {
    const int32_t height = int32_t(float(target_w) / frame_aspect);
    p.y0 = target_h / 2 - height / 2;
    p.y1 = p.y0 + height - 1;
    p.x1 = target_w - 1;
    p.bar_mode = bars_above_below;
  }
}

// The frame at width x height, centred.
void centre(placement& p, int32_t target_w, int32_t target_h, int32_t width, int32_t height) {
  p.x0 = target_w / 2 - width / 2;
  p.y0 = target_h / 2 - height / 2;
  p.x1 = p.x0 + width - 1;
  p.y1 = p.y0 + height - 1;
}

// The largest whole factor that fits, never below 1x (pixel_ratio target pixels a frame pixel);
// smaller targets get the frame in proportion, smooth.
void fit_whole_factor(placement& p, int32_t target_w, int32_t target_h, int32_t frame_w, int32_t frame_h,
                      float pixel_ratio) {
  const float fits = std::min(float(target_w) / float(frame_w), float(target_h) / float(frame_h));
  const int32_t factor = std::min(target_w / frame_w, target_h / frame_h);
  if (fits < pixel_ratio) {
    keep_proportions(p, target_w, target_h, float(frame_w) / float(frame_h));
    p.smooth = true;
  } else if (float(factor) >= pixel_ratio) {
    centre(p, target_w, target_h, frame_w * factor, frame_h * factor);
  } else {
    centre(p, target_w, target_h, int32_t(float(frame_w) * pixel_ratio),
           int32_t(float(frame_h) * pixel_ratio));
  }
}

}  // namespace

placement place_frame(int32_t target_w, int32_t target_h, int32_t frame_w, int32_t frame_h, int32_t mode,
                      bool smooth_scaling, window_fit fit, float pixel_ratio) {
  placement p;
  if (target_w == frame_w && target_h == frame_h) {
    p = {0, 0, frame_w - 1, frame_h - 1, 1, 1, bars_none, false};
    return p;
  }
  const float frame_aspect = float(frame_w) / float(frame_h);
  if (mode == fullscreen_stretched) {
    p.x1 = target_w - 1;
    p.y1 = target_h - 1;
    p.smooth = smooth_scaling;
  } else if (mode == fullscreen_kept) {
    keep_proportions(p, target_w, target_h, frame_aspect);
    p.smooth = smooth_scaling;
  } else if (fit == window_fit::maximised) {
    keep_proportions(p, target_w, target_h, frame_aspect);
  } else if (fit == window_fit::whole_factor) {
    fit_whole_factor(p, target_w, target_h, frame_w, frame_h, pixel_ratio);
  } else {
    p.x1 = frame_w - 1;
    p.y1 = frame_h - 1;
  }
  p.scale_x = float(p.x1 - p.x0 + 1) / float(frame_w);
  p.scale_y = float(p.y1 - p.y0 + 1) / float(frame_h);
  return p;
}
