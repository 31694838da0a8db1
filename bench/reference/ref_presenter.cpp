// Minimal freeglut presenter: the least a program must do to show a 640x480
// indexed page converted to BGRA, uploaded as a texture and drawn as one quad.
// It is the floor against which the whole-process cost of the game window is
// compared. Build: g++ -O2 ref_presenter.cpp -lglut -lGL
#include <GL/glut.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
static std::vector<uint8_t> page(640 * 480);
static std::vector<uint32_t> rgba(640 * 480);
static const uint32_t pal[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA,
                                 0xFFAA5500, 0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                                 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};
static GLuint tex;
static int frames;
static bool change = true;   // REF_STATIC=1: page never changes after first frame
static bool redraw = false;  // REF_REDRAW=1 with REF_STATIC: still redraw 30 times a second
static void display() {
  glClear(GL_COLOR_BUFFER_BIT);
  glBindTexture(GL_TEXTURE_2D, tex);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(0, 0);
  glTexCoord2f(1, 0);
  glVertex2f(640, 0);
  glTexCoord2f(1, 1);
  glVertex2f(640, 480);
  glTexCoord2f(0, 1);
  glVertex2f(0, 480);
  glEnd();
  glutSwapBuffers();
}
static void tick(int n) {
  // every second tick (~33 ms) a new frame, like a 30 Hz builder
  if (n % 2 == 0 && (change || frames == 0)) {
    page[(frames * 7919) % page.size()] ^= 7;
    for (size_t i = 0; i < page.size(); i++) rgba[i] = pal[page[i] & 15];
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 640, 480, 0, GL_BGRA, GL_UNSIGNED_BYTE, rgba.data());
    frames++;
    glutPostRedisplay();
  } else if (n % 2 == 0 && redraw) {
    glutPostRedisplay();
  }
  glutTimerFunc(16, tick, n + 1);
}
int main(int argc, char** argv) {
  change = !getenv("REF_STATIC");
  redraw = getenv("REF_REDRAW") != nullptr;
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(640, 480);
  glutCreateWindow("ref");
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 640, 480, 0, -1, 1);
  glutDisplayFunc(display);
  glutTimerFunc(8, tick, 0);
  glutMainLoop();
}
