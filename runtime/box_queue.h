// The box queue: message boxes for a front end whose loop cannot block (a terminal, a browser).
// Any thread may ask for a box (ask_queued_box, the front end's message_box); the front end's
// own loop takes it, shows it its own way, gives it the keys until it is answered, and the
// asker gets the answer. One box at a time: a second asker waits for the first's answer.
#pragma once

#include <string>
#include <string_view>

#include "base/message_box.h"

// The front end's loop takes the boxes from here. Set once the front end can show them; before
// that (and once it cannot any more) a box goes to standard error.
void boxes_ready(bool ready);

// The front end's wake-up: a box was asked for. Called on the asking thread.
void set_box_waker(void (*wake)());

// Queues a box and waits for its answer: the front end's message_box. Any thread.
front_end::box_answer ask_queued_box(std::string_view caption, std::string_view text,
                                     front_end::box_buttons buttons);

// The box waiting for an answer, if any. Front end's thread.
struct pending_box {
  std::string caption, text;
  front_end::box_buttons buttons;
};
bool box_waiting(pending_box& box);

// The key that answers the waiting box: Y or Enter is yes (or ok), N or Escape no (ok for a
// box with one button); false for any other key, which the box ignores. Front end's thread.
bool answer_box(int character);
