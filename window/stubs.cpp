// STUB: placeholders until window drawing and key callbacks land; delete when implementing.
#include <GL/freeglut.h>

#include "window/window.h"
void draw_window() {}
void redraw_tick(int) {
  glutTimerFunc(12, redraw_tick, 0);
}
void on_reshape(int, int) {}
void on_character_key(unsigned char, bool) {}
void on_special_key(int, bool) {}
