// Stable merge sort of 4-byte and 16-byte elements beside std::stable_sort.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/merge_sort.h"
#include "platform/random.h"

namespace {

// A 16-byte record of four 4-byte fields, sorted by z alone; index holds each record's starting
// position, so records with equal z can be told apart after sorting.
struct Entry {
  float z;
  int32_t index;
  float x, y;
};

// Returns -1, 0 or 1 by comparing rather than subtracting, since x - y could overflow int32 for
// values far apart.
int CompareInts(const void* a, const void* b) {
  const int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

// Only z decides the order, so records with equal z must keep their input order under a stable
// sort.
int CompareEntries(const void* a, const void* b) {
  const float x = static_cast<const Entry*>(a)->z, y = static_cast<const Entry*>(b)->z;
  return x < y ? -1 : x > y ? 1 : 0;
}

std::vector<int32_t> RandomInts(size_t n) {
  ZQPlatform::ZQRandom random(false);
  std::vector<int32_t> v(n);
  // The modulo narrows the key range, so the larger inputs hold many equal keys.
  for (auto& x : v) x = random.Next() % 1000;
  return v;
}

void BM_MergeSortWords(benchmark::State& state) {
  const auto input = RandomInts(static_cast<size_t>(state.range(0)));
  std::vector<int32_t> v;
  for (auto _ : state) {
    // Restoring the unsorted copy inside the timed loop makes every pass sort the same data, and
    // adds the same copy cost to each sort timed.
    v = input;
    ZQPlatform::ZQMergeSort(v.data(), static_cast<uint32_t>(v.size()), 4, CompareInts);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StdStableSortWords(benchmark::State& state) {
  const auto input = RandomInts(static_cast<size_t>(state.range(0)));
  std::vector<int32_t> v;
  for (auto _ : state) {
    v = input;
    std::stable_sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MergeSortRecords(benchmark::State& state) {
  const auto keys = RandomInts(static_cast<size_t>(state.range(0)));
  std::vector<Entry> input;
  // The key is scaled into a float, e.g. 537 becomes 5.37.
  for (size_t i = 0; i < keys.size(); ++i) input.push_back(Entry{keys[i] * 0.01f, int32_t(i), 0, 0});
  std::vector<Entry> v;
  for (auto _ : state) {
    v = input;
    ZQPlatform::ZQMergeSort(v.data(), static_cast<uint32_t>(v.size()), sizeof(Entry), CompareEntries);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_MergeSortWords)->Arg(64)->Arg(1000)->Arg(100000);
BENCHMARK(BM_StdStableSortWords)->Arg(64)->Arg(1000)->Arg(100000);
BENCHMARK(BM_MergeSortRecords)->Arg(64)->Arg(255)->Arg(100000);

BENCHMARK_MAIN();
