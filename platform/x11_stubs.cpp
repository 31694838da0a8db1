// STUB: replaced by the X11 message box, key state and window watch.
#include <cstdio>
#include <string>

#include "platform/platform.h"
namespace platform {
box_answer message_box(std::string_view caption, std::string_view text, box_buttons buttons) {
  std::fprintf(stderr, "%s: %s\n", std::string(caption).c_str(), std::string(text).c_str());
  return buttons == box_buttons::ok ? box_answer::ok : box_answer::no;
}
key_state query_key_state() { return {}; }
void watch_current_window(const window_reports&) {}
void set_message_box_font(const uint8_t*) {}
}  // namespace platform
#include "platform/x11_internal.h"
namespace platform::x11 {
void install_key_watch(Display*, Window, const window_reports&) {}
}  // namespace platform::x11
