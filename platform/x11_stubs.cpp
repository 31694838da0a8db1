// STUB: replaced by the X11 message box, key state and window watch.
#include <cstdio>
#include <string>

#include "platform/platform.h"
namespace platform {
key_state query_key_state() {
  return {};
}
}  // namespace platform
#include "platform/x11_internal.h"
namespace platform::x11 {
void install_key_watch(Display*, Window, const window_reports&) {}
}  // namespace platform::x11
