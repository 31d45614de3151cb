#pragma once
// Contingency-table statistics: Pearson's chi-square of a table of counts,
// Cramer's V, the significance bracket of a chi-square value with one degree
// of freedom, and the highest set bit of an unsigned number.

namespace ROVeza {

// One row of the critical-value table: degrees of freedom and six critical
// values in increasing order.
struct ZQChiSquareTableRow {
  int dof;
  float critical[6];
};

// Pearson's chi-square of rows x columns counts, row-major. Cells of an empty
// row or column (expected count 0) add nothing.
float ZQChiSquareOfTable(const int* counts, unsigned rows, unsigned columns);

// Sqrt(chi2 / N) for k = 1, otherwise sqrt(chi2 / (N (k - 1))) with
// N (k - 1) an unsigned 32-bit product.
double ZQCramerV(double chi2, unsigned k, unsigned n);
// With k = min(rows, columns): 0 when k < 2, otherwise as ZQCramerV.
double ZQCramerVOfTable(double chi2, unsigned rows, unsigned columns, unsigned n);

// The significance level of chi2: 0 below the first critical value of the
// row, else 0.1, 0.05, 0.025, 0.01 or 0.005 for the gap it falls in (a value
// equal to a critical value belongs to the gap above it), 0.001 at or beyond
// the last. Only dof 0 and 1 are tabulated: dof > 1 gives a warning and 0.
float Maxp(float chi2, int dof);

// -1 for 0, otherwise the position of the highest set bit.
int ZQHighestBit(unsigned v);

}  // namespace ROVeza
