// The page's canvas: WebGL 1 draws the newest frame into the canvas's own pixels, which are the
// device's pixels the canvas covers where the presentation core places it, sampling the frame
// nearest or smooth itself, so no browser's scaling decides how crisp the text is. Page's
// thread only.
#pragma once

#include <cstdint>

#include "runtime/front_end.h"

// Makes the WebGL context of the canvas #screen; false when the browser gives none.
bool open_canvas();

// Draws the frame (0xAARRGGBB words, blue first in memory); of a frame of the size drawn last
// only the given rows are uploaded and drawn, band by band, the rest is as drawn last. A frame
// of another size is drawn whole and asks the page to lay the canvas out again. The canvas
// keeps the picture until the next call.
void draw_frame(const uint32_t* pixels, int32_t width, int32_t height, const row_set& rows);

// Places the canvas in the room the page has for it (room_width x room_height CSS pixels, at
// pixel_ratio device pixels each) for the full-screen mode in force (present/placement.h, a
// page's whole factors), tells the page its place in CSS pixels and draws the frame there
// again. Nothing before the first frame.
void place_canvas(double room_width, double room_height, double pixel_ratio, int32_t mode,
                  bool smooth_scaling);
