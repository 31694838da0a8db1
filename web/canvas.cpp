#include "web/canvas.h"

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

int32_t texture_width = 0, texture_height = 0;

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
  // Frames of any size (not powers of two) need clamping and no mipmaps in WebGL 1; the page
  // scales the canvas, so the texture is drawn pixel for pixel.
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
    emscripten_set_canvas_element_size("#screen", width, height);
    glViewport(0, 0, width, height);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    texture_width = width;
    texture_height = height;
    EM_ASM({ gloamPage.layout(); });
  } else {
    const int32_t first = std::max(rows.first, 0), last = std::min(rows.last, height - 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, last - first + 1, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels + static_cast<size_t>(first) * width);
  }
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
