// The window front end: freeglut's window and event loop on the process's first thread.
#include "runtime/front_end.h"

#include <GL/glew.h>
// glew.h must come before the GL headers that freeglut pulls in.
#include <GL/freeglut.h>

#include <vector>

#include "input/keyboard.h"
#include "platform/platform.h"
#include "runtime/window_identity.h"
#include "window/window.h"
#include "window/x11_hooks.h"

namespace {

bool framebuffer_object_supported = false;

void on_key_down(unsigned char key, int, int) {
  on_character_key(key, true);
}
void on_key_up(unsigned char key, int, int) {
  on_character_key(key, false);
}
void on_special_down(int key, int, int) {
  on_special_key(key, true);
}
void on_special_up(int key, int, int) {
  on_special_key(key, false);
}

}  // namespace

bool window_has_framebuffer_object() {
  return framebuffer_object_supported;
}

namespace front_end {

const char* usage() {
  return "Usage: gloamfiend [--help | --version]\n"
         "The Gloamfiend: a short, timed text adventure in its own window.\n"
         "Type commands at the > prompt (HELP lists them). Alt+Enter switches to full screen,\n"
         "Pause holds the game, closing the window ends it. Other arguments are ignored.\n";
}

void run(int argc, char** argv) {
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(640, 400);
  if (!glutGet(GLUT_DISPLAY_MODE_POSSIBLE)) platform::exit_process(1);
  glutCreateWindow("Untitled");
  // At once, before anything else reads events: a close request that reached freeglut would
  // make it end the process under the running threads.
  x11_hooks::watch_current_window({request_close, deliver_key_press, release_key});
  const std::vector<uint32_t> icon = window_icon_property();
  x11_hooks::name_current_window({window_instance, window_class, icon.data(), icon.size()});

  const GLenum glew_status = glewInit();
  if (glew_status != GLEW_OK) {
    message_box("Alert", reinterpret_cast<const char*>(glewGetErrorString(glew_status)), box_buttons::ok);
  }
  framebuffer_object_supported = glewIsSupported("GL_EXT_framebuffer_object");

  glutDisplayFunc(draw_window);
  glutTimerFunc(8, redraw_tick, 0);
  glutReshapeFunc(on_reshape);
  glutKeyboardFunc(on_key_down);
  glutKeyboardUpFunc(on_key_up);
  glutSpecialFunc(on_special_down);
  glutSpecialUpFunc(on_special_up);
  glutMainLoop();
}

}  // namespace front_end
