// The one main of the benchmark program; every other file under bench/ only adds benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
