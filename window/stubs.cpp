// STUB: placeholders until window drawing and key callbacks land; delete when implementing.
#include <GL/freeglut.h>

#include "window/window.h"
void on_character_key(unsigned char, bool) {}
void on_special_key(int, bool) {}
