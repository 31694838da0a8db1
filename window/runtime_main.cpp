// The process entry on the window thread: start-up, then freeglut's event loop.
#include <GL/glew.h>
// glew.h must come before the GL headers that freeglut pulls in.
#include <GL/freeglut.h>

#include <cstdio>
#include <vector>

#include "input/keyboard.h"
#include "platform/platform.h"
#include "runtime/flags.h"
#include "runtime/window_identity.h"
#include "screen/font.h"
#include "window/window.h"

namespace {

bool framebuffer_object_supported = false;

void on_close_requested() {
  flags.exit_requests |= 1u;
}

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

int runtime_main(int argc, char** argv, game_script script) {
  platform::set_message_box_font(font_8x16.data());
  prepare_runtime(argc, argv);
  start_threads(script);

  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(640, 400);
  if (!glutGet(GLUT_DISPLAY_MODE_POSSIBLE)) platform::exit_process(1);
  glutCreateWindow("Untitled");
  // At once, before anything else reads events: a close request that reached freeglut would
  // make it end the process under the running threads.
  platform::watch_current_window({on_close_requested, press_key, release_key});
  const std::vector<uint32_t> icon = window_icon_property();
  platform::name_current_window({window_instance, window_class, icon.data(), icon.size()});

  const GLenum glew_status = glewInit();
  if (glew_status != GLEW_OK) {
    platform::message_box("Alert", reinterpret_cast<const char*>(glewGetErrorString(glew_status)),
                          platform::box_buttons::ok);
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
  return 0;
}
