// Message boxes in the terminal. Any thread may ask for one (the box queue); the front end's
// thread draws it over the game and gives it the keys until it is answered.
#pragma once

#include "runtime/box_queue.h"

// Draws a box over a screen of rows lines, centred: the caption on its top edge, the text's
// lines, and the buttons below. Under terminal_lock.
void draw_box(const pending_box& box, int rows);
