// The keyboard's lock and modifier state where no window system reports it (a terminal): a
// terminal delivers characters, never the state of the keys, so everything reads as off.
#include "runtime/front_end.h"

namespace front_end {

key_state query_key_state() {
  return {};
}

lock_state query_lock_state() {
  return {};
}

}  // namespace front_end
