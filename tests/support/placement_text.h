// A placement as one line of text, for tests to compare and show.
#pragma once

#include <string>

#include "present/placement.h"

inline std::string placement_text(const placement& p) {
  return "(" + std::to_string(p.x0) + "," + std::to_string(p.y0) + ")-(" + std::to_string(p.x1) + "," +
         std::to_string(p.y1) + ") scale " + std::to_string(p.scale_x) + " x " + std::to_string(p.scale_y) +
         " bars " + std::to_string(int(p.bar_mode)) + (p.smooth ? " smooth" : " sharp");
}
