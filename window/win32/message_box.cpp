// Message boxes on Windows: the system's own, system-modal and owned by no window, so they stay
// above the game window and answer from any thread. Their text is in the system's font.
#include <windows.h>

#include <string>

#include "runtime/front_end.h"

namespace front_end {

box_answer message_box(std::string_view caption, std::string_view text, box_buttons buttons) {
  const std::string caption_z(caption), text_z(text);
  const UINT style = (buttons == box_buttons::yes_no ? MB_YESNO : MB_OK) | MB_SYSTEMMODAL | MB_SETFOREGROUND;
  const int answer = MessageBoxA(nullptr, text_z.c_str(), caption_z.c_str(), style);
  if (buttons == box_buttons::ok) return box_answer::ok;
  return answer == IDYES ? box_answer::yes : box_answer::no;
}

}  // namespace front_end
