/*
 * Draws textured rectangles in window pixels, gathering them as triangles and handing them to the
 * GL in batches. A drawing starts with begin_window_drawing, which puts target, projection and
 * fixed state in order; add_textured_rect then binds its texture, sets the filter and appends
 * vertices, and the caller ends with draw_quad_batch. The batch and the settings cache are shared
 * without a lock, so the calls belong on the thread that owns the GL context.
 */
#include "window/renderer.h"

#include <GL/glu.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "runtime/front_end.h"
#include "window/window.h"

namespace {

// The last GL settings the renderer made; a setting is sent only when it changes, and the
// pending triangles are drawn first, so each is drawn with the settings it was made under.
struct gl_state_cache {
  bool window_target = false;    // the window's framebuffer is bound
  bool base_state = false;       // colour, texturing, client arrays, depth, alpha, culling, blend
  int32_t projection_width = 0;  // 0: the projection must be set up again
  int32_t projection_height = 0;
  GLuint bound_texture = 0;  // 0: unknown
  GLint filter = 0;          // of the bound texture; 0: unknown
};

// Pending triangles: two position floats and two texture-coordinate floats per vertex.
struct quad_batch {
  std::vector<float> positions;
  std::vector<float> texture_coordinates;
};

gl_state_cache cache;
quad_batch batch;

// Pending vertices carry no texture name, so they must be drawn before the binding changes. The
// filter belongs to the texture object, hence it becomes unknown here.
void bind_texture(GLuint name) {
  if (cache.bound_texture == name) return;
  draw_quad_batch();
  glBindTexture(GL_TEXTURE_2D, name);
  cache.bound_texture = name;
  cache.filter = 0;
}

// Acts on the bound texture, so bind_texture must come first. The GL's default minifying filter
// expects mipmaps; a texture with one level cannot be sampled until this has run.
void set_filter(bool smooth) {
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  if (cache.filter == filter) return;
  draw_quad_batch();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  cache.filter = filter;
}

// 640 gives 1024, 400 gives 512, and 512 stays 512. Values above 2^30 would overflow the doubling.
int32_t next_power_of_two(int32_t value) {
  int32_t power = 1;
  while (power < value) power *= 2;
  return power;
}

void discard_gl_errors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

// The frame padded to powers of two: each row's last pixel repeated once to its right where
// the width grew, the last row repeated once below where the height grew.
std::vector<uint32_t> pad_image(const uint32_t* pixels, int32_t width, int32_t height, int32_t padded_width,
                                int32_t padded_height) {
  std::vector<uint32_t> padded(size_t(padded_width) * size_t(padded_height), 0);
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* row = pixels + size_t(y) * size_t(width);
    uint32_t* target = padded.data() + size_t(y) * size_t(padded_width);
    std::copy(row, row + width, target);
    // Linear filtering at the frame's edge also reads the next texel; without this copy the zero
    // padding would darken the edge.
    if (padded_width > width) target[width] = row[width - 1];
  }
  // Copies from the padded row, so the corner pixel comes along. Needs a height of at least 1.
  if (padded_height > height) {
    const uint32_t* last = padded.data() + size_t(height - 1) * size_t(padded_width);
    std::copy(last, last + padded_width, padded.data() + size_t(height) * size_t(padded_width));
  }
  return padded;
}

}  // namespace

void begin_window_drawing(int32_t width, int32_t height) {
  if (!cache.window_target) {
    draw_quad_batch();
    if (window_has_framebuffer_object()) glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    cache.window_target = true;
  }
  if (cache.projection_width != width || cache.projection_height != height) {
    draw_quad_batch();
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    // y grows downward from the window's top-left pixel.
    glScalef(1, -1, 1);
    // The transform written last applies first: with height 400, y = 0 becomes -400, then 400, the
    // top edge of glOrtho's range.
    glTranslatef(0, -float(height), 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    cache.projection_width = width;
    cache.projection_height = height;
  }
  if (!cache.base_state) {
    draw_quad_batch();
    // The default texture environment multiplies texels by this colour, so white leaves them
    // unchanged.
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_DEPTH_TEST);
    glAlphaFunc(GL_ALWAYS, 0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    cache.base_state = true;
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

texture_record create_texture(const uint32_t* pixels, int32_t width, int32_t height) {
  draw_quad_batch();
  texture_record texture;
  texture.width = width;
  texture.height = height;
  glGenTextures(1, &texture.name);
  glBindTexture(GL_TEXTURE_2D, texture.name);
  // Errors left by earlier calls would otherwise look like a refusal of this upload.
  discard_gl_errors();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
  if (glGetError() != GL_NO_ERROR) {
    const int32_t padded_width = next_power_of_two(width);
    const int32_t padded_height = next_power_of_two(height);
    const std::vector<uint32_t> padded = pad_image(pixels, width, height, padded_width, padded_height);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, padded_width, padded_height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 padded.data());
    texture.padded_width = padded_width;
    texture.padded_height = padded_height;
    if (glGetError() != GL_NO_ERROR) {
      // gluBuild2DMipmaps scales the image to fill the texture, so coordinates must be divided by
      // the frame's own size again.
      texture.padded_width = texture.padded_height = 0;
      const GLint failure =
          gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
      if (failure != 0) {
        front_end::message_box("Alert", "gluBuild2DMipmaps failed", front_end::box_buttons::ok);
        front_end::message_box("Alert", std::to_string(failure), front_end::box_buttons::ok);
      }
    }
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The binding above bypassed the cache; forgetting it makes the next bind_texture bind again and
  // reset the filter.
  cache.bound_texture = 0;
  return texture;
}

void delete_texture(texture_record& texture) {
  draw_quad_batch();
  glDeleteTextures(1, &texture.name);
  // The GL may hand out a deleted name again, and a stale entry would make bind_texture skip the
  // new texture.
  if (cache.bound_texture == texture.name) cache.bound_texture = 0;
  texture = texture_record{};
}

bool replace_texture_pixels(const texture_record& texture, const uint32_t* pixels, int32_t width,
                            int32_t height, row_band rows) {
  if (texture.name == 0 || texture.width != width || texture.height != height || texture.padded_width != 0)
    return false;
  rows = {std::max(rows.first, 0), std::min(rows.last, height - 1)};
  if (rows.empty()) return true;
  // Upload before adding rectangles of this texture: if it is already bound, pending ones stay
  // undrawn and would show the new pixels.
  bind_texture(texture.name);
  discard_gl_errors();
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, width, rows.last - rows.first + 1, GL_BGRA,
                  GL_UNSIGNED_BYTE, pixels + size_t(rows.first) * size_t(width));
  return glGetError() == GL_NO_ERROR;
}

void add_textured_rect(const texture_record& texture, bool smooth, window_rect target, int32_t sx0,
                       int32_t sy0, int32_t sx1, int32_t sy1) {
  bind_texture(texture.name);
  set_filter(smooth);
  const float tw = float(texture.padded_width != 0 ? texture.padded_width : texture.width);
  const float th = float(texture.padded_height != 0 ? texture.padded_height : texture.height);
  // The offsets keep sampling inside the first and last pixel: 0 to 639 of a 640 texture runs from
  // 0.01/640 to 639.99/640, or to 639.99/1024 when padded.
  const float left = (float(sx0) + 0.01f) / tw, right = (float(sx1) + 0.99f) / tw;
  const float top = (float(sy0) + 0.01f) / th, bottom = (float(sy1) + 0.99f) / th;
  // Inclusive pixels become edges: a last pixel of 639 ends at 640.
  const float x0 = float(target.x0), x1 = float(target.x1 + 1);
  const float y0 = float(target.y0), y1 = float(target.y1 + 1);
  // Two triangles share the diagonal from bottom left to top right; the texture coordinates below
  // must keep this corner order.
  batch.positions.insert(batch.positions.end(), {x0, y0, x1, y0, x0, y1, x0, y1, x1, y0, x1, y1});
  batch.texture_coordinates.insert(
      batch.texture_coordinates.end(),
      {left, top, right, top, left, bottom, left, bottom, right, top, right, bottom});
}

void draw_quad_batch() {
  if (batch.positions.empty()) return;
  glVertexPointer(2, GL_FLOAT, 0, batch.positions.data());
  glTexCoordPointer(2, GL_FLOAT, 0, batch.texture_coordinates.data());
  // One rectangle is 12 position floats, thus 6 vertices. The GL has read the arrays when this
  // returns, so they can be cleared.
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch.positions.size() / 2));
  batch.positions.clear();
  batch.texture_coordinates.clear();
}

void forget_projection() {
  // A window with any area differs from 0, so begin_window_drawing sets the viewport again too.
  cache.projection_width = cache.projection_height = 0;
}
