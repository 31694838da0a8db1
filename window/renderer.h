// The window's 2D renderer on OpenGL 1.1: textures of frames, textured rectangles batched
// into one glDrawArrays, and a cache of the GL settings so each is sent only on a change.
// Window thread only.
#pragma once

#include <GL/glew.h>

#include <cstdint>

#include "runtime/front_end.h"

// A texture made from 32-bit 0xAARRGGBB pixels. When the GL refused the frame's size, the
// image was padded to powers of two and texture coordinates use the padded size.
struct texture_record {
  GLuint name = 0;
  int32_t width = 0, height = 0;
  int32_t padded_width = 0, padded_height = 0;  // 0 when not padded
};

// A window rectangle, pixels inclusive.
struct window_rect {
  int32_t x0, y0, x1, y1;
};

// Selects the window as render target and sets up the 2D state for a W x H window; clears it
// unless what is drawn next covers every pixel that will be shown.
void begin_window_drawing(int32_t width, int32_t height, bool clear = true);

// Uploads width x height pixels as a new texture.
texture_record create_texture(const uint32_t* pixels, int32_t width, int32_t height);
void delete_texture(texture_record& texture);
// Uploads the rows of width x height pixels into an existing texture of exactly that size,
// keeping its storage: a new frame of the same size then costs no texture allocation, which at
// 30 frames a second would otherwise churn megabytes through the allocator, and a frame that
// changed a row or two (a clock) uploads only those. False (nothing changed) when the texture
// has another size or was padded: it must then be made anew.
bool replace_texture_pixels(const texture_record& texture, const uint32_t* pixels, int32_t width,
                            int32_t height, const row_set& rows);

// Adds the rectangle of texture pixels (sx0, sy0)-(sx1, sy1) drawn into target to the batch.
void add_textured_rect(const texture_record& texture, bool smooth, window_rect target, int32_t sx0,
                       int32_t sy0, int32_t sx1, int32_t sy1);

// Draws the pending triangles in one glDrawArrays and empties the batch.
void draw_quad_batch();

// After a reshape: the next drawing sets the projection up for the new size.
void forget_projection();
