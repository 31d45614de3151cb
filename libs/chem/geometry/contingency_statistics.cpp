/*
 * Computes Pearson's chi-square of a row-major table of counts, turns it into Cramer's V, brackets
 * a one-degree chi-square value against a small critical-value table, and finds the highest set
 * bit of an unsigned number. The functions share no state; only Maxp reads the file-local tables.
 */
#include "chem/geometry/contingency_statistics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "system/error_handler.h"

namespace ROVeza {

namespace {

// Row i must hold dof i, because Maxp indexes the table by dof and checks that match. For dof 0, a
// non-negative chi2 is below no value in its row, so it falls through to kBeyondLast.
constexpr ZQChiSquareTableRow kCriticalValues[] = {
    {0, {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f}},
    {1, {2.706f, 3.841f, 5.024f, 6.635f, 7.879f, 10.828f}},
};
constexpr int kTableRows = static_cast<int>(sizeof kCriticalValues / sizeof kCriticalValues[0]);
// The level of the gap below critical value i (i = 1 ... 5), and beyond the last.
constexpr float kLevels[] = {0.0f, 0.1f, 0.05f, 0.025f, 0.01f, 0.005f};
constexpr float kBeyondLast = 0.001f;

}  // namespace

float ZQChiSquareOfTable(const int* counts, unsigned rows, unsigned columns) {
  std::vector<unsigned> rowSum(rows, 0u), columnSum(columns, 0u);
  unsigned total = 0;
  for (unsigned i = 0; i < rows; ++i)
    for (unsigned j = 0; j < columns; ++j) {
      const unsigned o = static_cast<unsigned>(counts[i * columns + j]);
      rowSum[i] += o;
      columnSum[j] += o;
      total += o;
    }
  const double n = total;
  float chi2 = 0.0f;
  for (unsigned i = 0; i < rows; ++i)
    for (unsigned j = 0; j < columns; ++j) {
      // Each cell adds (o - e)^2 / e with e = rc / n, expanded to o^2 n / rc - 2o + rc / n. For
      // [[10, 0], [0, 10]], every rc is 100 and n is 20, so each cell adds 5 and chi2 is 20;
      // ZQCramerVOfTable then gives sqrt(20 / 20) = 1.
      const double rc = static_cast<double>(rowSum[i]) * columnSum[j];
      if (rc == 0.0) continue;
      const double o = counts[i * columns + j];
      chi2 += static_cast<float>(o * o * n / rc - 2.0 * o + rc / n);
    }
  return chi2;
}

double ZQCramerV(double chi2, unsigned k, unsigned n) {
  if (k == 1) return std::sqrt(chi2 / n);
  return std::sqrt(chi2 / static_cast<unsigned>(n * (k - 1)));
}

double ZQCramerVOfTable(double chi2, unsigned rows, unsigned columns, unsigned n) {
  const unsigned k = std::min(rows, columns);
  if (k < 2) return 0.0;
  return std::sqrt(chi2 / static_cast<unsigned>(n * (k - 1)));
}

float Maxp(float chi2, int dof) {
  if (dof > 1) {
    ZQSystem::ZQGlobalErrorHandler.Warning("%s", "To Many Degrees of Freedom");
    return 0.0f;
  }
  if (dof < 0 || dof >= kTableRows || kCriticalValues[dof].dof != dof) {
    ZQSystem::ZQGlobalErrorHandler.Error("Corrumpt Chi Square Table in Maxp at dof = %d", dof);
    return 0.0f;
  }
  const float* critical = kCriticalValues[dof].critical;
  // For dof 1, chi2 = 4.0 is not below 2.706 or 3.841 but is below 5.024 (i = 2), so the result is
  // 0.05.
  for (int i = 0; i < 6; ++i)
    if (chi2 < critical[i]) return kLevels[i];
  return kBeyondLast;
}

// For v = 8, bit_width is 4, so the result is 3.
int ZQHighestBit(unsigned v) { return v == 0 ? -1 : std::bit_width(v) - 1; }

}  // namespace ROVeza
