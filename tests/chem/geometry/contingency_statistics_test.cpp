#include "chem/geometry/contingency_statistics.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "system/interface/message_capture.h"

namespace {

using namespace ROVeza;

TEST(ContingencyStatisticsTest, ChiSquareAndCramerV) {
  const int perfect[] = {10, 0, 0, 10};
  EXPECT_FLOAT_EQ(ZQChiSquareOfTable(perfect, 2, 2), 20.0f);
  EXPECT_DOUBLE_EQ(ZQCramerVOfTable(20, 2, 2, 20), 1.0);
  // Rows 30/20, columns 25/25, N 50: expected 15, 15, 10, 10.
  const int mixed[] = {20, 10, 5, 15};
  EXPECT_NEAR(ZQChiSquareOfTable(mixed, 2, 2), 25.0 / 15 * 2 + 25.0 / 10 * 2, 1e-5);
  // Independent counts give 0; a 2 x 3 table uses k = 2.
  const int independent[] = {2, 4, 6, 1, 2, 3};
  EXPECT_NEAR(ZQChiSquareOfTable(independent, 2, 3), 0.0, 1e-5);
  EXPECT_DOUBLE_EQ(ZQCramerVOfTable(18, 2, 3, 18), 1.0);
  EXPECT_DOUBLE_EQ(ZQCramerVOfTable(5, 1, 4, 10), 0.0);
  EXPECT_DOUBLE_EQ(ZQCramerV(9, 1, 4), 1.5);
  EXPECT_DOUBLE_EQ(ZQCramerV(8, 3, 4), 1.0);
  // An empty row or column adds nothing instead of dividing by zero.
  const int emptyRow[] = {10, 0, 0, 10, 0, 0};
  EXPECT_FLOAT_EQ(ZQChiSquareOfTable(emptyRow, 3, 2), 20.0f);
  const int emptyColumn[] = {3, 0, 4, 0};
  EXPECT_FLOAT_EQ(ZQChiSquareOfTable(emptyColumn, 2, 2), 0.0f);
  const int nothing[] = {0, 0, 0, 0};
  EXPECT_FLOAT_EQ(ZQChiSquareOfTable(nothing, 2, 2), 0.0f);
}

TEST(ContingencyStatisticsTest, MaxpBrackets) {
  MessageCapture capture;
  struct Case {
    float chi2;
    float level;
  };
  const Case cases[] = {{2.0f, 0.0f},   {2.706f, 0.1f},   {3.0f, 0.1f},   {3.841f, 0.05f},
                        {5.0f, 0.05f},  {5.024f, 0.025f}, {7.0f, 0.01f},  {7.879f, 0.005f},
                        {10.0f, 0.005f}, {10.828f, 0.001f}, {11.0f, 0.001f}};
  for (const Case& c : cases) EXPECT_EQ(Maxp(c.chi2, 1), c.level) << c.chi2;
  // The double 3.841 lies below the float critical value: only the float
  // comparison puts 3.841 into the gap above it.
  EXPECT_LT(3.841, static_cast<double>(3.841f));
  EXPECT_EQ(capture.Take(), "");
  EXPECT_EQ(Maxp(5.0f, 2), 0.0f);
  EXPECT_EQ(capture.Take(), "Warning: To Many Degrees of Freedom\n");
  // Degrees of freedom 0: every critical value is -1.
  EXPECT_EQ(Maxp(-2.0f, 0), 0.0f);
  EXPECT_EQ(Maxp(0.0f, 0), 0.001f);
  // No row below 0: the table error, non-fatal here.
  EXPECT_EQ(Maxp(3.0f, -1), 0.0f);
  EXPECT_EQ(capture.Take(), "Warning: Corrumpt Chi Square Table in Maxp at dof = -1\n");
}

TEST(ContingencyStatisticsTest, HighestBit) {
  const unsigned values[] = {0u, 1u, 2u, 3u, 1023u, 1024u, 0x80000000u, UINT_MAX};
  const int bits[] = {-1, 0, 1, 1, 9, 10, 31, 31};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ZQHighestBit(values[i]), bits[i]) << values[i];
}

}  // namespace
