// The keyboard pipeline and the rate limiter's decision, each beside its floor. Compare the
// pairs by their names: "floor/..." under the operation.
#include <benchmark/benchmark.h>

#include <mutex>

#include "base/flags.h"
#include "input/key_queues.h"
#include "input/key_reads.h"
#include "input/key_table.h"
#include "input/keyboard.h"
#include "input/rate_limit.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fresh_state.h"

namespace {

void start_keyboard() {
  reset_all_state();
}

// One key typed and taken back out of both queues: press, release, two key_hit, one pair.
void key_round_trip_bench(benchmark::State& state) {
  start_keyboard();
  key_pair pair;
  for (auto _ : state) {
    press_key('a');
    release_key('a');
    benchmark::DoNotOptimize(key_hit());
    benchmark::DoNotOptimize(key_hit());
    benchmark::DoNotOptimize(take_key_pair(pair));
  }
}
BENCHMARK(key_round_trip_bench)->Name("key_round_trip");

// The same number of uncontended lock and unlock pairs as the round trip takes.
void lock_pairs_floor(benchmark::State& state) {
  std::mutex lock;
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) {
      lock.lock();
      benchmark::ClobberMemory();
      lock.unlock();
    }
  }
}
BENCHMARK(lock_pairs_floor)->Name("key_round_trip/floor/8_lock_pairs");

// The pair of a key with a modifier held: one table row read.
void key_buffer_pair_bench(benchmark::State& state) {
  int32_t code = 'a';
  for (auto _ : state) {
    benchmark::DoNotOptimize(code);
    benchmark::DoNotOptimize(key_buffer_pair(code, {false, true, false}));
  }
}
BENCHMARK(key_buffer_pair_bench)->Name("key_buffer_pair");

void decide_rate_bench(benchmark::State& state) {
  double now = 1000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(now);
    benchmark::DoNotOptimize(decide_rate(1000, now + 20, 1000.0 / 30));
  }
}
BENCHMARK(decide_rate_bench)->Name("decide_rate");

}  // namespace
