// The window front end: freeglut's window and event loop on the process's first thread.
#include "runtime/front_end.h"

#include <GL/glew.h>
// glew.h must come before the GL headers that freeglut pulls in.
#include <GL/freeglut.h>

#include "input/keyboard.h"
#include "platform/platform.h"
#include "window/window.h"
#include "window/x11_hooks.h"

namespace {

bool framebuffer_object_supported = false;

}  // namespace

bool window_has_framebuffer_object() {
  return framebuffer_object_supported;
}

namespace front_end {

void run(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(640, 400);
  if (!glutGet(GLUT_DISPLAY_MODE_POSSIBLE)) platform::exit_process(1);
  glutCreateWindow("Untitled");
  // At once, before anything else reads events: a close request that reached freeglut would
  // make it end the process under the running threads.
  x11_hooks::watch_current_window({request_close, deliver_key_press, release_key});

  const GLenum glew_status = glewInit();
  if (glew_status != GLEW_OK) {
    message_box("Alert", reinterpret_cast<const char*>(glewGetErrorString(glew_status)), box_buttons::ok);
  }
  framebuffer_object_supported = glewIsSupported("GL_EXT_framebuffer_object");

  glutDisplayFunc(draw_window);
  glutTimerFunc(8, redraw_tick, 0);
  glutReshapeFunc(on_reshape);
  glutMainLoop();
}

}  // namespace front_end
