// Message boxes: runtime error reports and alerts. Every front end shows them its own way (the
// window as a box of its own above the game, a terminal on its own screen), so the function is
// declared here, where the lowest floors can call it, and defined by the front end the
// program links (the tests link a fake).
#pragma once

#include <string_view>

namespace front_end {

enum class box_buttons { ok, yes_no };
enum class box_answer { ok, yes, no };

// Shows a modal box with caption and text and waits for the answer. Any thread; the front
// end keeps running meanwhile. Without a display: caption and text on standard error, and
// the answer no (or ok).
box_answer message_box(std::string_view caption, std::string_view text, box_buttons buttons);

}  // namespace front_end
