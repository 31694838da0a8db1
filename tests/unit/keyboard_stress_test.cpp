#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/flags.h"
#include "input/key_reads.h"
#include "input/keyboard.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fresh_state.h"

// Several threads press and release keys while one thread reads both queues, as the window
// and housekeeping threads do against the program thread. Whatever is lost to a full queue,
// each writer's codes must come out whole and in the order it wrote them.
TEST(KeyboardStress, WritersAndTheReaderShareTheQueuesSafely) {
  reset_all_state();

  constexpr int writers = 3;
  constexpr int presses_per_writer = 20'000;
  std::atomic<int> writers_done{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < writers; ++w) {
    threads.emplace_back([w, &writers_done] {
      for (int i = 1; i <= presses_per_writer; ++i) {
        const int32_t code = (w + 1) * 1'000'000 + i;
        press_key(code);
        release_key(code);
        if (i % 64 == 0) {
          press_key('a' + w);
          release_key('a' + w);
        }
      }
      ++writers_done;
    });
  }

  std::vector<int32_t> last_seen(writers, 0);
  std::string fault;
  long codes_read = 0;
  int32_t last_code = 0;
  auto read_all = [&] {
    for (int32_t code = key_hit(); code != 0; code = key_hit()) {
      ++codes_read;
      last_code = code;
      const int32_t magnitude = code < 0 ? -code : code;
      if (magnitude < 1'000'000) continue;
      const int w = magnitude / 1'000'000 - 1;
      const int32_t sequence = magnitude % 1'000'000;
      if (w < 0 || w >= writers || sequence < last_seen[w]) {
        fault = "code " + std::to_string(code) + " out of order";
        return;
      }
      last_seen[w] = sequence;
    }
    for (std::string keys = read_key(); !keys.empty(); keys = read_key()) {
      if (keys.size() != 1 || keys[0] < 'a' || keys[0] >= 'a' + writers) fault = "stray pair in key_buffer";
    }
  };
  while (writers_done.load() < writers && fault.empty()) read_all();
  for (std::thread& thread : threads) thread.join();
  read_all();

  EXPECT_EQ(fault, "");
  EXPECT_GT(codes_read, 0);
  // The newest code survives any discard: some writer's last release.
  EXPECT_EQ(-last_code % 1'000'000, presses_per_writer) << last_code;
}
