// Message boxes in the terminal. Any thread may ask for one; the front end's thread draws it
// over the game and gives it the keys until it is answered.
#pragma once

#include <string>

#include "base/message_box.h"

// The front end's thread takes the boxes from here. Set once the terminal is open; before
// that (and once the terminal is restored) a box goes to standard error.
void boxes_ready(bool ready);

// The box waiting for an answer, if any. Front end's thread.
struct pending_box {
  std::string caption, text;
  front_end::box_buttons buttons;
};
bool box_waiting(pending_box& box);

// The key that answers the waiting box: Y or Enter is yes (or ok), N or Escape no (ok for a
// box with one button); false for any other key, which the box ignores.
bool answer_box(int character);

// Draws a box over a screen of rows lines, centred: the caption on its top edge, the text's
// lines, and the buttons below. Under terminal_lock.
void draw_box(const pending_box& box, int rows);

// The front end's wake-up: a box was asked for.
void set_box_waker(void (*wake)());
