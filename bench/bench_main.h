#pragma once
// The main function of a benchmark program that measures in the memory-pool
// mode of the command-line program (single-threaded, unbounded caches).

#include <benchmark/benchmark.h>

#include "system/object_cache.h"

namespace vk_bench {

inline int RunInProgramPoolMode(int argc, char** argv) {
  ZQSystem::ZQSetMemPoolMode(ZQSystem::ZQMemPoolMode::SingleThreaded |
                             ZQSystem::ZQMemPoolMode::UnboundedCache);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace vk_bench
