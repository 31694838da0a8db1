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
#include "runtime/transcript.h"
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
  return "Usage: gloamfiend [--transcript FILE] [--help | --version]\n"
         "The Gloamfiend: a short, timed text adventure in its own window.\n"
         "Type commands at the > prompt (HELP lists them). Alt+Enter switches to full screen,\n"
         "Pause holds the game, closing the window ends it. Other arguments are ignored.\n"
         "\n"
         "  --transcript FILE  also writes the game's text, with each command, to FILE.\n";
}

// The window needs nothing before the threads: the display is opened by run.
void prepare(int, char**) {}

// The window's thread may have been interrupted in the window system's library, holding its
// connection's lock: the box comes from a fresh process with a connection of its own.
void end_on_fault(int code, const char* caption, const char* text) {
  end_with_fault_box_from_fresh_process(code, caption, text);
}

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
  // A full-screen request is carried out by the window thread's next look, even while Pause
  // holds the game and no frame comes.
  hand_full_screen_to([] {
    fullscreen_switch();
    window_system::wake_event_loop();
  });
  tell_of_new_frames(note_new_frame);
  // The transcript, when one is kept, follows the keys: the screen each one answers, the
  // command each Enter ends.
  window_system::watch_current_window({request_close,
                                       [](int32_t code) {
                                         if (press_key(code) == key_press_result::none)
                                           transcript_key_pressed(code);
                                       },
                                       release_key, lock_keys_changed, take_window_news});
  const std::vector<uint32_t> icon = window_icon_property();
  window_system::name_current_window({window_instance, window_class, icon.data(), icon.size()});

  const GLenum glew_status = glewInit();
  if (glew_status != GLEW_OK) {
    message_box("Alert", reinterpret_cast<const char*>(glewGetErrorString(glew_status)), box_buttons::ok);
  }
  framebuffer_object_supported = glewIsSupported("GL_EXT_framebuffer_object");

  glutDisplayFunc(draw_window);
  glutReshapeFunc(on_reshape);
  // The first look: what was built before the window existed, the size asked for at creation.
  take_window_news();
  glutMainLoop();
}

}  // namespace front_end
