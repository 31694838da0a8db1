// Message boxes for the floors below the front end: runtime error reports and alerts, which any
// thread may ask for. The front end shows them its own way (front_end::message_box,
// runtime/front_end.h); the runtime routes them there at start-up, before other threads run.
#pragma once

#include <string_view>

namespace front_end {

enum class box_buttons { ok, yes_no };
enum class box_answer { ok, yes, no };

}  // namespace front_end

using box_function = front_end::box_answer (*)(std::string_view caption, std::string_view text,
                                               front_end::box_buttons buttons);

// Where show_message_box sends its boxes. Start-up (and tests), while one thread runs.
void route_message_boxes(box_function show);

// Shows a modal box with caption and text and waits for the answer. Any thread. Before a route
// is set: caption and text on standard error, and the answer no (or ok).
front_end::box_answer show_message_box(std::string_view caption, std::string_view text,
                                       front_end::box_buttons buttons);
