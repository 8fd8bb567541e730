// The one entry point of the benchmark program; each bench/*.cpp only registers benchmarks.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
