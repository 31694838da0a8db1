#include "web/canvas.h"

#include "web/page_fit.h"

#include <GLES2/gl2.h>

#include <emscripten.h>
#include <emscripten/html5.h>
#include <algorithm>
#include <cstddef>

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

GLuint compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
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
  // follows the canvas's place (lay_out_canvas).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glUniform1i(glGetUniformLocation(program, "frame"), 0);
  return true;
}

void draw_frame(const uint32_t* pixels, int32_t width, int32_t height, row_band rows) {
  if (rows.empty()) return;
  if (width != texture_width || height != texture_height) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    texture_width = width;
    texture_height = height;
    // A frame of another size: the page measures its room again and places the canvas for it.
    EM_ASM({ gloamPage.layout(); });
  } else {
    const int32_t first = std::max(rows.first, 0), last = std::min(rows.last, height - 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, last - first + 1, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels + static_cast<size_t>(first) * width);
  }
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void lay_out_canvas(double room_width, double room_height, double pixel_ratio, int mode, bool smooth) {
  if (texture_width == 0) return;
  const page_fit fit =
      fit_page(room_width, room_height, pixel_ratio, texture_width, texture_height, mode, smooth);
  // Sizing the canvas's pixels clears them: the frame is drawn again into the new ones.
  emscripten_set_canvas_element_size("#screen", fit.pixel_width, fit.pixel_height);
  emscripten_set_element_css_size("#screen", fit.css_width, fit.css_height);
  glViewport(0, 0, fit.pixel_width, fit.pixel_height);
  const GLint filter = fit.smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  EM_ASM({ gloamPage.placed($0, $1, $2); }, texture_width, texture_height, fit.smooth ? 1 : 0);
}
