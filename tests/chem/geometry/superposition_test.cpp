/*
 * Checks the least-squares superposition routines: ZQSuperposeCoords for float and double sets,
 * ZQRootMeanSquare and ZQCoordRMSD, the 4x4 Jacobi eigen solver and the quaternion-to-matrix
 * conversion. ZQSuperposeCoords returns the RMSD and fills twelve values, a row-major 3x3 rotation
 * followed by a translation, that carry the second set onto the first. The tests check this by
 * building the first set as Moved(second, r0, t0) and comparing the transform with r0 and t0.
 * Random sets come from fixed seeds, so every run sees the same points.
 */
#include "chem/geometry/superposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "chem/geometry/rigid_motions.h"

namespace {

using namespace ROVeza;

constexpr double kPi = 3.14159265358979323846;

// A random rotation (from a random unit quaternion) and translation.
void RandomMotion(std::mt19937& rng, double* r, double* t) {
  std::normal_distribution<double> normal;
  // Normalising four normal draws gives a uniformly random rotation, and each shift component lies
  // in [-20, 20).
  double q[4] = {normal(rng), normal(rng), normal(rng), normal(rng)};
  ZQNormalizeQuaternion(q);
  ZQMatrixFromQuaternion(r, q);
  std::uniform_real_distribution<double> shift(-20.0, 20.0);
  for (int k = 0; k < 3; ++k) t[k] = shift(rng);
}

template <class T>
std::vector<T> RandomPoints(std::mt19937& rng, int n) {
  // Values are drawn in double and cast, so the float and double suites get the same draws,
  // rounded for float.
  std::uniform_real_distribution<double> u(-8.0, 8.0);
  std::vector<T> p(3 * n);
  for (T& v : p) v = static_cast<T>(u(rng));
  return p;
}

// R.p + t for every point.
template <class T>
std::vector<T> Moved(const std::vector<T>& p, const double* r, const double* t) {
  std::vector<T> out(p.size());
  for (std::size_t i = 0; i < p.size(); i += 3)
    for (int k = 0; k < 3; ++k)
      out[i + k] = static_cast<T>(r[3 * k] * p[i] + r[3 * k + 1] * p[i + 1] +
                                  r[3 * k + 2] * p[i + 2] + t[k]);
  return out;
}

void ExpectIdentity(const double* transform) {
  // Indices 0, 4 and 8 are the diagonal, and every entry must match exactly.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(transform[i], i % 4 == 0 ? 1.0 : 0.0) << i;
  for (int k = 9; k < 12; ++k) EXPECT_EQ(transform[k], 0.0) << k;
}

template <class T>
class SuperposeTest : public testing::Test {};
using PointTypes = testing::Types<float, double>;
TYPED_TEST_SUITE(SuperposeTest, PointTypes);

TYPED_TEST(SuperposeTest, RecoversTheMotionOfAMovedCopy) {
  std::mt19937 rng(47);
  for (int trial = 0; trial < 20; ++trial) {
    // The trials use 3, 8, ... up to 98 points.
    const int n = 3 + trial * 5;
    double r0[9], t0[3];
    RandomMotion(rng, r0, t0);
    const std::vector<TypeParam> b = RandomPoints<TypeParam>(rng, n);
    const std::vector<TypeParam> a = Moved(b, r0, t0);
    double transform[12];
    const double rmsd = ZQSuperposeCoords(a.data(), b.data(), n, transform);
    EXPECT_LT(rmsd, 1e-4) << trial;
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(transform[i], r0[i], 1e-5) << trial;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(transform[9 + k], t0[k], 1e-4) << trial;
  }
}

TYPED_TEST(SuperposeTest, ResidualIsTheRmsOfTheFittedCopy) {
  // With noise the fit cannot be exact: the returned RMSD must be the plain
  // RMS after applying the returned transform, and no larger than the RMS of
  // the true motion.
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0.0, 0.3);
  for (int trial = 0; trial < 10; ++trial) {
    const int n = 12;
    double r0[9], t0[3];
    RandomMotion(rng, r0, t0);
    const std::vector<TypeParam> b = RandomPoints<TypeParam>(rng, n);
    std::vector<TypeParam> a = Moved(b, r0, t0);
    // Noise with a standard deviation of 0.3 is added to the moved copy only.
    for (TypeParam& v : a) v = static_cast<TypeParam>(v + noise(rng));
    double transform[12];
    const double rmsd = ZQSuperposeCoords(a.data(), b.data(), n, transform);
    const std::vector<double> bd(b.begin(), b.end()), ad(a.begin(), a.end());
    const std::vector<double> fitted = Moved(bd, transform, transform + 9);
    EXPECT_NEAR(rmsd, ZQRootMeanSquare(ad.data(), fitted.data(), n), 1e-5);
    const std::vector<double> truth = Moved(bd, r0, t0);
    // The least-squares fit can be no worse than the true motion, except for the 1e-9 rounding
    // margin.
    EXPECT_LE(rmsd, ZQRootMeanSquare(ad.data(), truth.data(), n) + 1e-9);
    // With this noise on 12 points the residual stays above 0.05.
    EXPECT_GT(rmsd, 0.05);
  }
}

TYPED_TEST(SuperposeTest, IdenticalAndEmptySets) {
  std::mt19937 rng(3);
  const std::vector<TypeParam> a = RandomPoints<TypeParam>(rng, 9);
  double transform[12];
  EXPECT_EQ(ZQSuperposeCoords(a.data(), a.data(), 9, transform), 0.0);
  ExpectIdentity(transform);
  // Coincident centred sets: the identity and the shift of the centroids.
  const std::vector<TypeParam> one = {1, 2, 3}, other = {4, 6, 8};
  // With one point each, both centred sets are the origin, so the rotation is the identity and the
  // shift is (1 - 4, 2 - 6, 3 - 8) = (-3, -4, -5).
  EXPECT_EQ(ZQSuperposeCoords(one.data(), other.data(), 1, transform), 0.0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(transform[i], i % 4 == 0 ? 1.0 : 0.0);
  EXPECT_EQ(transform[9], -3.0);
  EXPECT_EQ(transform[10], -4.0);
  EXPECT_EQ(transform[11], -5.0);
  for (double& v : transform) v = 7.0;
  // A count of zero returns -1 and still writes the identity over the 7s.
  EXPECT_EQ(ZQSuperposeCoords(a.data(), a.data(), 0, transform), -1.0);
  ExpectIdentity(transform);
  // A negative count also returns -1, and a null transform is accepted.
  EXPECT_EQ(ZQSuperposeCoords(a.data(), a.data(), -3, nullptr), -1.0);
  EXPECT_EQ(ZQRootMeanSquare(a.data(), a.data(), 0), -1.0);
  EXPECT_EQ(ZQCoordRMSD(a.data(), a.data(), 0, false, nullptr, nullptr), -1.0);
}

TEST(CoordRMSDTest, OutputsFollowOverlayAndAreFilledOneByOne) {
  const float a[] = {0, 0, 0, 1, 0, 0, 0, 2, 0};
  // Each point of b is exactly 1 from its partner in a, so the plain RMS is 1.
  const float b[] = {0, 0, 1, 1, 0, 1, 0, 2, 1};  // a moved by (0, 0, 1)
  double rotation[9], translation[3];
  for (double& v : rotation) v = 5.0;
  for (double& v : translation) v = 5.0;
  // The plain RMS leaves the outputs alone.
  EXPECT_DOUBLE_EQ(ZQCoordRMSD(a, b, 3, false, rotation, translation), 1.0);
  for (double v : rotation) EXPECT_EQ(v, 5.0);
  for (double v : translation) EXPECT_EQ(v, 5.0);
  // One output alone is filled.
  EXPECT_NEAR(ZQCoordRMSD(a, b, 3, true, nullptr, translation), 0.0, 1e-6);
  // The translation (0, 0, -1) carries b onto a.
  EXPECT_NEAR(translation[2], -1.0, 1e-6);
  EXPECT_NEAR(translation[0], 0.0, 1e-6);
  EXPECT_NEAR(ZQCoordRMSD(a, b, 3, true, rotation, nullptr), 0.0, 1e-6);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(rotation[i], i % 4 == 0 ? 1.0 : 0.0, 1e-6);
}

TEST(JacobiEigen4Test, DiagonalisesASymmetricMatrix) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-3.0, 3.0);
  for (int trial = 0; trial < 20; ++trial) {
    double m[16], copy[16];
    for (int r = 0; r < 4; ++r)
      for (int c = r; c < 4; ++c) m[4 * r + c] = m[4 * c + r] = u(rng);
    std::copy(m, m + 16, copy);
    double values[4], vector[4];
    // The return value is the smallest eigenvalue magnitude, and vector is its eigenvector with
    // unit norm.
    const double smallest = ZQJacobiEigen4(values, m, vector);
    double trace = 0.0, sum = 0.0, norm = 0.0;
    int k = 0;
    for (int p = 0; p < 4; ++p) {
      trace += copy[5 * p];
      sum += values[p];
      norm += vector[p] * vector[p];
      // The strict < keeps the first index among equal magnitudes, which matches the solver's tie
      // rule.
      if (std::fabs(values[p]) < std::fabs(values[k])) k = p;
    }
    EXPECT_NEAR(trace, sum, 1e-9);
    EXPECT_NEAR(norm, 1.0, 1e-12);
    EXPECT_EQ(smallest, std::fabs(values[k]));
    for (int r = 0; r < 4; ++r) {
      double mv = 0.0;
      for (int c = 0; c < 4; ++c) mv += copy[4 * r + c] * vector[c];
      EXPECT_NEAR(mv, values[k] * vector[r], 1e-9) << trial;
    }
  }
  // Already diagonal: nothing to rotate; equal magnitudes go to the lower index.
  double diag[16] = {4, 0, 0, 0, 0, -2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3};
  double values[4], vector[4];
  // Both -2 and 2 have magnitude 2; index 1 wins, so the eigenvector is the second unit vector.
  EXPECT_EQ(ZQJacobiEigen4(values, diag, vector), 2.0);
  EXPECT_EQ(values[1], -2.0);
  EXPECT_EQ(vector[1], 1.0);
  EXPECT_EQ(vector[2], 0.0);
}

TEST(QuaternionToMatrixTest, RotatesByMinusTwiceTheHalfAngle) {
  double r[9];
  const double unit[4] = {1, 0, 0, 0};
  ZQQuaternionToMatrix(unit, r);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(r[i], i % 4 == 0 ? 1.0 : 0.0);
  // q0 = cos(pi/4) about z: a quarter turn clockwise, x goes to -y.
  const double q[4] = {std::cos(kPi / 4), 0, 0, std::sin(kPi / 4)};
  ZQQuaternionToMatrix(q, r);
  EXPECT_NEAR(r[0], 0.0, 1e-12);
  EXPECT_NEAR(r[3], -1.0, 1e-12);
  // In row-major order, r[1] = 1 and r[3] = -1 send (1, 0, 0) to (0, -1, 0).
  EXPECT_NEAR(r[1], 1.0, 1e-12);
  EXPECT_NEAR(r[8], 1.0, 1e-12);
  // A first component rounded just above 1 is the identity, not NaN.
  const double over[4] = {std::nextafter(1.0, 2.0), 1e-9, 0, 0};
  ZQQuaternionToMatrix(over, r);
  // The 1e-9 second component leaves no trace either: every entry must be exactly that of the
  // identity.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(r[i], i % 4 == 0 ? 1.0 : 0.0);
}

}  // namespace
