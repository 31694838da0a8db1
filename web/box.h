// Message boxes on the page. Any worker may ask for one and sleeps until it is answered; the
// page's thread shows it as an overlay over the canvas and answers it from a button or a key.
// The page's thread itself never waits for an answer: a box it asks for goes to the console.
#pragma once

#include <string>

#include "base/message_box.h"

struct pending_box {
  std::string caption, text;
  front_end::box_buttons buttons = front_end::box_buttons::ok;
};

// The box waiting to be shown, if any; once taken it is not offered again. Page's thread.
bool take_box(pending_box& box);

// Answers the box shown. Page's thread.
void answer_box(front_end::box_answer answer);

// The answer a key gives the box shown: Y or Enter is yes (ok), N or Escape no (ok for a box
// with one button); false for any other key, which the box ignores.
bool answer_of_key(int32_t code, front_end::box_buttons buttons, front_end::box_answer& answer);
