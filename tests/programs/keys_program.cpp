// A test script that reports every key it takes, one line each on standard output:
//   "hit <code>"            for each key_hit code
//   "read <byte> [<byte>]"  for each read_key string
//   "tick <n>"              every 20 passes (about every 100 ms), so a held program shows
#include <cstdio>
#include <string>

#include "base/checkpoint.h"
#include "input/key_reads.h"
#include "platform/platform.h"
#include "runtime/lifecycle.h"

namespace {

void script() {
  for (long pass = 1;; ++pass) {
    if (const int32_t code = key_hit()) std::printf("hit %d\n", code);
    const std::string read = read_key();
    if (read.size() == 1) std::printf("read %d\n", static_cast<uint8_t>(read[0]));
    if (read.size() == 2)
      std::printf("read %d %d\n", static_cast<uint8_t>(read[0]), static_cast<uint8_t>(read[1]));
    if (pass % 20 == 0) std::printf("tick %ld\n", pass / 20);
    std::fflush(stdout);
    platform::sleep_ms(5);
    event_check(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return runtime_main(argc, argv, script);
}
