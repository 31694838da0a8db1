// The one entry point of bench_core; the benchmarks register themselves in their own files.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
