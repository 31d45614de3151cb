// Optimal superposition of 50-point sets (RMSD, rotation and translation);
// fits per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "chem/geometry/rigid_motions.h"
#include "chem/geometry/superposition.h"

namespace {

constexpr int kPoints = 50;
constexpr int kSets = 64;

// Sets of points and turned, moved and slightly disturbed copies of them.
struct Sets {
  std::vector<float> a, b;
  // Both arrays hold 3 × 50 × 64 = 9,600 coordinates, stored as x, y, z per point and set after
  // set. Point i of set s starts at 3 × (s × 50 + i).
  Sets() : a(3 * kPoints * kSets), b(3 * kPoints * kSets) {
    for (int s = 0; s < kSets; ++s) {
      double m[9];
      ROVeza::ZQMatrixFromEuler(m, 0.1 * s, 0.7 - 0.05 * s, 1.3 + 0.02 * s);
      for (int i = 0; i < kPoints; ++i) {
        float* p = &a[3 * (s * kPoints + i)];
        float* q = &b[3 * (s * kPoints + i)];
        // These coordinates lie within [-6, 6].
        for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(6.0 * std::sin(1.7 * i + 0.9 * k + s));
        // Each copy applies the set's matrix m, taking row k dotted with p. It then shifts the
        // point by (0, 2.5, 5.0) and adds noise of at most 0.05.
        for (int k = 0; k < 3; ++k)
          q[k] = static_cast<float>(m[3 * k] * p[0] + m[3 * k + 1] * p[1] + m[3 * k + 2] * p[2] + 2.5 * k +
                                    0.05 * std::cos(3.1 * i + k));
      }
    }
  }
};

template <class T>
void Superpose(benchmark::State& state) {
  static const Sets sets;
  // The conversion to T happens before timing, so both instances fit the same values.
  const std::vector<T> a(sets.a.begin(), sets.a.end()), b(sets.b.begin(), sets.b.end());
  double transform[12];
  double sum = 0.0;
  int s = 0;
  for (auto _ : state) {
    sum += ROVeza::ZQSuperposeCoords(&a[3 * kPoints * s], &b[3 * kPoints * s], kPoints, transform);
    benchmark::DoNotOptimize(transform);
    // Each iteration does one fit and moves on through the 64 sets, so fits/s is the iteration
    // rate.
    s = (s + 1) % kSets;
  }
  benchmark::DoNotOptimize(sum);
  state.counters["fits/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SuperposeFloat(benchmark::State& state) { Superpose<float>(state); }
void BM_SuperposeDouble(benchmark::State& state) { Superpose<double>(state); }
BENCHMARK(BM_SuperposeFloat);
BENCHMARK(BM_SuperposeDouble);

}  // namespace

BENCHMARK_MAIN();
