// One main for every benchmark file of zelqa_bench.

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
