// The keyboard's lock and modifier state where no window system reports it (a terminal): a
// terminal delivers characters, never the state of the keys, so everything reads as off.
#include "platform/platform.h"

namespace platform {

key_state query_key_state() {
  return {};
}

lock_state query_lock_state() {
  return {};
}

}  // namespace platform
