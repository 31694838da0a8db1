#include "web/canvas.h"

#include <GLES2/gl2.h>

#include <emscripten.h>
#include <emscripten/html5.h>
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "present/placement.h"

namespace {

// One triangle strip over the whole canvas.
constexpr const char* vertex_source = R"(
attribute vec2 corner;
varying vec2 place;
void main() {
  place = vec2(corner.x * 0.5 + 0.5, 0.5 - corner.y * 0.5);
  gl_Position = vec4(corner, 0.0, 1.0);
})";

// WebGL has no BGRA upload: the frame's bytes go up as RGBA, so red and blue trade places
// here.
constexpr const char* fragment_source = R"(
precision mediump float;
uniform sampler2D frame;
varying vec2 place;
void main() {
  gl_FragColor = vec4(texture2D(frame, place).bgr, 1.0);
})";

int32_t texture_width = 0, texture_height = 0;  // the frame's size as drawn last; 0: none yet
int32_t canvas_width = 0, canvas_height = 0;    // the canvas's pixels as placed last; 0: not yet

GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// Whole device pixels of a length in CSS pixels, rounded down (a hair of slack for the float's
// error): the canvas never reaches past the room.
int32_t device_pixels(double css_pixels, double pixel_ratio) {
  return static_cast<int32_t>(std::floor(css_pixels * pixel_ratio + 1e-6));
}

// Draws the whole canvas from the texture.
void draw_whole() {
  glDisable(GL_SCISSOR_TEST);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Draws the canvas's pixels that show the frame's rows first to last, and a row or two more on
// each side: sampled smooth, a pixel beside the rows blends their texels in too. Drawing more
// rows than changed gives the picture a whole draw would. Only these pixels are drawn: under a
// software GL (headless Chromium's SwiftShader) the canvas drawn whole at each of the command
// entry's 30 frames a second costs a tenth of a core more than its changed rows.
void draw_rows(row_band rows) {
  const double scale = static_cast<double>(canvas_height) / texture_height;
  const int32_t margin = static_cast<int32_t>(std::ceil(scale)) + 1;
  const int32_t top = std::max(static_cast<int32_t>(std::floor(rows.first * scale)) - margin, 0);
  const int32_t bottom =
      std::min(static_cast<int32_t>(std::ceil((rows.last + 1) * scale)) + margin, canvas_height);
  if (top >= bottom) return;
  // GL counts the scissor's rows from the bottom.
  glScissor(0, canvas_height - bottom, canvas_width, bottom - top);
  glEnable(GL_SCISSOR_TEST);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace

bool open_canvas() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = false;
  attributes.depth = false;
  attributes.stencil = false;
  attributes.antialias = false;
  // The canvas keeps its picture between frames, so only a new frame is drawn.
  attributes.preserveDrawingBuffer = true;
  attributes.majorVersion = 1;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#screen", &attributes);
  if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS)
    return false;

  const GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, vertex_source));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment_source));
  glBindAttribLocation(program, 0, "corner");
  glLinkProgram(program);
  glUseProgram(program);

  static const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Frames of any size (not powers of two) need clamping and no mipmaps in WebGL 1; the filter
  // follows the canvas's place (place_canvas).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glUniform1i(glGetUniformLocation(program, "frame"), 0);
  return true;
}

void draw_frame(const uint32_t* pixels, int32_t width, int32_t height, const row_set& rows) {
  if (rows.empty()) return;
  if (width != texture_width || height != texture_height) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    texture_width = width;
    texture_height = height;
    draw_whole();
    // A frame of another size: the page measures its room again and places the canvas for it.
    EM_ASM({ gloamPage.layout(); });
    return;
  }
  for (const row_band& band : rows.within(height)) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, band.first, width, band.last - band.first + 1, GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels + static_cast<size_t>(band.first) * width);
    // Before the canvas is placed its pixels are not the frame's: drawn whole.
    if (canvas_height > 0)
      draw_rows(band);
    else
      draw_whole();
  }
}

void place_canvas(double room_width, double room_height, double pixel_ratio, int32_t mode,
                  bool smooth_scaling) {
  const int32_t target_w = device_pixels(room_width, pixel_ratio);
  const int32_t target_h = device_pixels(room_height, pixel_ratio);
  if (texture_width == 0 || target_w <= 0 || target_h <= 0) return;
  const placement p = place_frame(target_w, target_h, texture_width, texture_height, mode, smooth_scaling,
                                  window_fit::whole_factor, static_cast<float>(pixel_ratio));
  const int32_t width = p.x1 - p.x0 + 1, height = p.y1 - p.y0 + 1;
  // Sizing the canvas's pixels clears them: the frame is drawn again into the new ones.
  emscripten_set_canvas_element_size("#screen", width, height);
  canvas_width = width;
  canvas_height = height;
  glViewport(0, 0, width, height);
  const GLint filter = p.smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  draw_whole();
  EM_ASM({ gloamPage.placeCanvas($0, $1, $2, $3, $4, $5, $6); }, p.x0 / pixel_ratio, p.y0 / pixel_ratio,
         width / pixel_ratio, height / pixel_ratio, texture_width, texture_height, p.smooth ? 1 : 0);
}
