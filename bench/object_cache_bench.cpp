// Allocation and release of 10 million 48-byte objects: the object cache in
// memory-pool mode 8 (single-threaded, unbounded) against the general heap
// (plain new and delete), in the same run.
//   bulk:  all objects made, then all released
//   churn: a window of 64 live objects, the oldest released as each new one
//          is made
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "system/object_cache.h"
#include "bench_main.h"

namespace {

constexpr std::size_t kObjects = 10'000'000;

struct HeapObject {
  double payload[6];
};
struct PooledObject {
  ZQ_POOLED_OBJECT(PooledObject)
  double payload[6];
};
static_assert(sizeof(HeapObject) == 48 && sizeof(PooledObject) == 48);

template <class T>
void Bulk(benchmark::State& state) {
  std::vector<T*> objects(kObjects);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kObjects; ++i) {
      objects[i] = new T;
      objects[i]->payload[0] = static_cast<double>(i);
    }
    benchmark::ClobberMemory();
    for (std::size_t i = 0; i < kObjects; ++i) delete objects[i];
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kObjects));
}

template <class T>
void Churn(benchmark::State& state) {
  constexpr std::size_t kWindow = 64;
  T* window[kWindow] = {};
  for (auto _ : state) {
    for (std::size_t i = 0; i < kObjects; ++i) {
      T*& slot = window[i % kWindow];
      delete slot;
      slot = new T;
      slot->payload[0] = static_cast<double>(i);
      benchmark::DoNotOptimize(slot);
    }
    for (T*& slot : window) {
      delete slot;
      slot = nullptr;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kObjects));
}

BENCHMARK(Bulk<PooledObject>)->Name("Bulk/cache_mode8")->Unit(benchmark::kMillisecond);
BENCHMARK(Bulk<HeapObject>)->Name("Bulk/new_delete")->Unit(benchmark::kMillisecond);
BENCHMARK(Churn<PooledObject>)->Name("Churn/cache_mode8")->Unit(benchmark::kMillisecond);
BENCHMARK(Churn<HeapObject>)->Name("Churn/new_delete")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vk_bench::RunInProgramPoolMode(argc, argv); }
