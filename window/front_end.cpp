// The window front end: freeglut's window and event loop on the process's first thread.
#include "runtime/front_end.h"

#include <GL/glew.h>
// glew.h must come before the GL headers that freeglut pulls in.
#include <GL/freeglut.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "present/full_screen.h"
#include "window/window.h"
#include "window/window_identity.h"
#include "window/window_system.h"

namespace {

bool framebuffer_object_supported = false;

// Set once the window exists: from then on a fatal freeglut error means the display failed
// the running game, before it the display cannot show the game at all.
bool window_created = false;

// freeglut's fatal errors (no display, no GLX, a lost connection). freeglut would call exit()
// after this returns, under the running threads; we end the process ourselves instead.
void on_freeglut_error(const char* format, va_list arguments) {
  char reason[256];
  std::vsnprintf(reason, sizeof reason, format, arguments);
  if (window_created) platform::end_on_display_lost(reason);
  std::fprintf(stderr, "gloamfiend: %s\n", reason);
  platform::exit_process(1);
}

void on_freeglut_warning(const char* format, va_list arguments) {
  char text[256];
  std::vsnprintf(text, sizeof text, format, arguments);
  std::fprintf(stderr, "gloamfiend: %s\n", text);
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

// The window needs nothing before the threads: the display is opened by run.
void prepare(int, char**) {}

void run(int argc, char** argv) {
  glutInitErrorFunc(on_freeglut_error);
  glutInitWarningFunc(on_freeglut_warning);
  glutInit(&argc, argv);
  window_system::watch_display_connection();
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(640, 400);
  if (!glutGet(GLUT_DISPLAY_MODE_POSSIBLE)) {
    std::fprintf(stderr, "gloamfiend: the display cannot give a double-buffered RGBA mode with depth\n");
    platform::exit_process(1);
  }
  glutCreateWindow("Untitled");
  window_created = true;
  // Creating the window's GL context may have put the GL library's handlers in place.
  window_system::watch_display_connection();
  // At once, before anything else reads events: a close request that reached freeglut would
  // make it end the process under the running threads.
  // Alt+Enter's press goes on to the full-screen switch.
  hand_full_screen_to(fullscreen_switch);
  tell_of_new_frames(note_new_frame);
  window_system::watch_current_window({request_close, [](int32_t code) { press_key(code); }, release_key});
  const std::vector<uint32_t> icon = window_icon_property();
  window_system::name_current_window({window_instance, window_class, icon.data(), icon.size()});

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
