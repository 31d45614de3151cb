// Coordinate kernels on 10^6 points: the four-at-a-time kernels beside a
// plain one-point-at-a-time loop doing the same arithmetic.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "chem/geometry/rigid_motions.h"

namespace {

constexpr unsigned kPoints = 1000000;

// The points are x, y and z interleaved, each sin(i*0.37)*20 and so within [-20, 20]; every call
// gives the same values, which BM_SameBits relies on.
std::vector<float> Points() {
  std::vector<float> p(3 * kPoints);
  for (unsigned i = 0; i < p.size(); ++i) p[i] = static_cast<float>(std::sin(i * 0.37) * 20);
  return p;
}

// The matrix is rebuilt on every call, so its cost falls inside each timed iteration, equally for
// every kernel.
const double* Matrix() {
  static double m[9];
  ROVeza::ZQMatrixFromEuler(m, 0.3, -0.7, 1.9);
  return m;
}

// The points are changed in place: each coordinate is widened to double, taken against a row of m,
// and rounded back to float once.
void PlainTransform(float* p, unsigned n, const double* m) {
  for (unsigned i = 0; i < n; ++i, p += 3) {
    const double x = p[0], y = p[1], z = p[2];
    p[0] = static_cast<float>(m[0] * x + m[1] * y + m[2] * z);
    p[1] = static_cast<float>(m[3] * x + m[4] * y + m[5] * z);
    p[2] = static_cast<float>(m[6] * x + m[7] * y + m[8] * z);
  }
}

void BM_TransformPoints(benchmark::State& state) {
  std::vector<float> p = Points();
  // The transform works in place, so each iteration starts from the previous iteration's output.
  for (auto _ : state) {
    ROVeza::ZQTransformPoints(p.data(), kPoints, Matrix());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TransformPoints);

void BM_PlainLoopTransform(benchmark::State& state) {
  std::vector<float> p = Points();
  for (auto _ : state) {
    PlainTransform(p.data(), kPoints, Matrix());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_PlainLoopTransform);

void BM_RotateCoordsListed(benchmark::State& state) {
  std::vector<float> p = Points();
  std::vector<unsigned> indices(kPoints);
  // The identity list makes the listed rotation touch every point in order, the same work as the
  // transforms.
  for (unsigned i = 0; i < kPoints; ++i) indices[i] = i;
  for (auto _ : state) {
    ROVeza::ZQRotateCoords(p.data(), indices.data(), kPoints, Matrix());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_RotateCoordsListed);

// The kernels must give the bits of the plain loop; a run that differs says
// so instead of reporting a time.
void BM_SameBits(benchmark::State& state) {
  // Both copies start from identical points, and memcmp compares the results bit for bit; the
  // timed loop itself does no work.
  std::vector<float> a = Points(), b = Points();
  ROVeza::ZQTransformPoints(a.data(), kPoints, Matrix());
  PlainTransform(b.data(), kPoints, Matrix());
  if (std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) != 0) {
    state.SkipWithError("four-at-a-time kernel differs from the plain loop");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(a.data());
}
BENCHMARK(BM_SameBits);

}  // namespace
BENCHMARK_MAIN();
