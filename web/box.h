// Message boxes on the page, from the box queue: the page's thread shows the waiting box over
// the canvas and gives it the keys until a key or a click answers it. Page's thread only.
#pragma once

#include <cstdint>

// Boxes go to the page from now on (before, to the console).
void open_boxes();

// Shows the box waiting for an answer, if one waits and none is shown.
void show_waiting_box();

// Whether a box is shown: every key goes to it.
bool box_shown();

// Answers the box shown with a key's code (Y or Enter yes, N or Escape no, either for ok) and
// hides it; false when no box is shown or the key answers nothing.
bool answer_shown_box(int32_t code);
