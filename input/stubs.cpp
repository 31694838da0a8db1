// STUB: placeholders until the keyboard and timing subsystem lands; delete when implementing.
#include "input/clock.h"
#include "input/key_reads.h"
#include "input/keyboard.h"
#include "platform/platform.h"
void press_key(int32_t) {}
void release_key(int32_t) {}
void keyboard_start() {}
void poll_lock_keys() {}
std::string read_key() {
  platform::sleep_ms(0);
  return {};
}
int32_t key_hit() {
  return 0;
}
void wait_key(int32_t, int32_t) {}
int64_t ms_clock() {
  return platform::monotonic_ms();
}
void timer_start() {}
double timer_seconds(double, int32_t) {
  return 0;
}
void limit_rate(double) {}
