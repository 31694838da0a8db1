// The browser's side of the platform that only the browser's front end calls: the keyboard's
// lock state, which a page learns only from its key events.
#pragma once

#include "platform/platform.h"

namespace platform {

// The lock state that the last key event reported; query_lock_state and query_key_state
// answer with it. Any thread.
void note_lock_state(lock_state state);

}  // namespace platform
