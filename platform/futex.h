// The futex of a POSIX system, which POSIX itself leaves out: posix.cpp builds the sleeps that
// another thread cuts short on these two calls, and the system's own file (linux.cpp, web.cpp)
// makes them.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// Sleeps while word holds expected, at most ms milliseconds (more than 0). Returns at the
// time-out, on a wake, at once when word has moved on, or early for no reason.
void futex_wait(std::atomic<uint32_t>& word, uint32_t expected, int ms);

// Wakes every thread asleep in futex_wait on word.
void futex_wake_all(std::atomic<uint32_t>& word);

}  // namespace platform
