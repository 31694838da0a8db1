// The page's canvas: WebGL 1 draws the newest frame 1:1 into the canvas's own pixels; the page's
// style scales the canvas. Page's thread only.
#pragma once

#include <cstdint>

#include "runtime/front_end.h"

// Makes the WebGL context of the canvas #screen; false when the browser gives none.
bool open_canvas();

// Draws the frame (0xAARRGGBB words, blue first in memory) and sizes the canvas to it; of a
// frame of the size drawn last only the given rows are taken, the rest is as drawn last. The
// canvas keeps the picture until the next call.
void draw_frame(const uint32_t* pixels, int32_t width, int32_t height, row_band rows);
