# X11: GL, GLU, GLEW and freeglut from the system, and X11 with the extensions the window's
# hooks, full screen, key state and boxes use.
gloam_require_library(OpenGL GL/gl.h GL libgl-dev)
gloam_require_library("OpenGL GLX" GL/glx.h GLX libgl-dev)
gloam_require_library(GLU GL/glu.h GLU libglu1-mesa-dev)
gloam_require_library(GLEW GL/glew.h GLEW libglew-dev)
gloam_require_library(freeglut GL/freeglut.h glut libglut-dev)
gloam_require_library(X11 X11/Xlib.h X11 libx11-dev)
gloam_require_library("X11 Xrandr" X11/extensions/Xrandr.h Xrandr libxrandr-dev)
gloam_require_library("X11 Xinerama" X11/extensions/Xinerama.h Xinerama libxinerama-dev)
find_package(GLEW REQUIRED)
find_package(GLUT REQUIRED)
find_package(X11 REQUIRED)
set(window_system_libraries OpenGL::GLX X11::X11 X11::Xrandr X11::Xinerama)
