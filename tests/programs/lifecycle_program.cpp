// A test script for the runtime's lifecycle, chosen by the first argument:
//   waits    - waits for keys for ever (a runtime wait)
//   sleeps   - statements of 20 ms each, for ever
//   busy     - statements that take no time, for ever
//   error5   - raises error 5 at script line 42, then prints "continued" and ends
//   error502 - raises the critical error 502
//   divide   - divides an integer by zero
#include <cstdio>
#include <string>

#include "base/checkpoint.h"
#include "input/key_reads.h"
#include "platform/platform.h"
#include "runtime/lifecycle.h"

namespace {

// volatile, so that the compiler cannot know the divisor and must divide.
volatile int zero = 0;

void script() {
  const std::string mode = command_line;
  if (mode == "waits") {
    for (;;) {
      wait_key(0, 0);
      event_check(1);
    }
  }
  if (mode == "sleeps") {
    for (;;) {
      platform::sleep_ms(20);
      event_check(2);
    }
  }
  if (mode == "busy") {
    for (;;) event_check(3);
  }
  if (mode == "error5") {
    raise_error(5);
    event_check(42);
    std::printf("continued\n");
    std::fflush(stdout);
    event_check(43);
    return;
  }
  if (mode == "error502") {
    raise_error(502);
    event_check(50);
  }
  if (mode == "divide") {
    const int quotient = 1000 / zero;
    std::printf("%d\n", quotient);
    event_check(60);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return runtime_main(argc, argv, script);
}
