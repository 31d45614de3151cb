/*
 * Checks the rigid-motion helpers: Euler, quaternion and axis-angle rotation matrices, the point
 * kernels ZQTransformPoints and ZQShiftPoints in float and double, extents and weighted centroids,
 * and the molecule-level forms that translate, centre, rotate, gather and scatter coordinates,
 * including on multi-conformer molecules. Matrices are nine values in row-major order, so a point
 * maps to x' = m[0]x + m[1]y + m[2]z and so on, as the reference loop below computes. Each test
 * builds its own molecule or arrays, so no state passes between tests.
 */
#include "chem/geometry/rigid_motions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "chem/model/mc_mol.h"
#include "chem/model/mol_impl.h"

namespace {

using namespace ROVeza;

constexpr double kPi = 3.14159265358979323846;

// A tolerance of 1e-12 suits these double results.
void ExpectPoint(const double* p, double x, double y, double z) {
  EXPECT_NEAR(p[0], x, 1e-12);
  EXPECT_NEAR(p[1], y, 1e-12);
  EXPECT_NEAR(p[2], z, 1e-12);
}

ZQAtomBase* AtomAt(ZQMolBase& mol, unsigned number, float x, float y, float z) {
  ZQAtomBase* atom = mol.NewAtom(number);
  const float p[3] = {x, y, z};
  mol.SetCoords(atom, p);
  return atom;
}

TEST(RigidMotionsTest, EulerRotationsAboutFixedAxes) {
  ZQDefaultMol mol;
  ZQAtomBase* a = AtomAt(mol, 6, 1, 0, 0);
  ZQAtomBase* b = AtomAt(mol, 6, 0, 1, 0);
  const double aboutZ[3] = {kPi / 2, 0, 0};
  // The first angle alone turns (1, 0, 0) into (0, 1, 0), which is a quarter turn about z; the
  // checks use 1e-7 because the molecule stores float coordinates.
  ZQEulerRotateMol(mol, aboutZ);
  double p[3];
  mol.GetCoords(a, p);
  EXPECT_NEAR(p[0], 0, 1e-7);
  EXPECT_NEAR(p[1], 1, 1e-7);
  EXPECT_NEAR(p[2], 0, 1e-7);
  const float back[3] = {0, 1, 0};
  // The first rotation moved b to about (-1, 0, 0), so b is put back at (0, 1, 0) before the
  // rotation about x.
  mol.SetCoords(b, back);
  const double aboutX[3] = {0, kPi / 2, 0};
  // The second angle alone takes (0, 1, 0) to (0, 0, 1).
  ZQEulerRotateMol(mol, aboutX);
  mol.GetCoords(b, p);
  EXPECT_NEAR(p[0], 0, 1e-7);
  EXPECT_NEAR(p[1], 0, 1e-7);
  EXPECT_NEAR(p[2], 1, 1e-7);
}

TEST(RigidMotionsTest, QuaternionMatrices) {
  const double two[4] = {2, 0, 0, 0};
  double m[9];
  // The quaternion (2, 0, 0, 0) still gives exactly the identity, so the matrix is scaled by the
  // squared norm of the quaternion rather than assuming a unit one.
  ZQMatrixFromQuaternion(m, two);
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(m[i], identity[i]);
  const double zero[4] = {0, 0, 0, 0};
  // The zero quaternion gives an all-zero matrix, with no NaN in any entry.
  ZQMatrixFromQuaternion(m, zero);
  for (double e : m) EXPECT_EQ(e, 0.0);
  // A quarter turn about a non-unit z axis: the quaternion is not a unit one
  // and rotates like its normalised form, by 2 acos(1/sqrt(2.5)) about z.
  const double axis[3] = {0, 0, 2};
  double q[4];
  ZQQuaternionFromAxisAngle(q, axis, kPi / 2);
  // The axis is scaled by sin(angle / 2) with no normalisation, so q = (cos pi/4, 0, 0, 2 sin
  // pi/4).
  EXPECT_NEAR(q[3], 2 * std::sin(kPi / 4), 1e-15);  // the axis is not normalised
  ZQMatrixFromQuaternion(m, q);
  double p[3] = {1, 0, 0};
  ZQTransformPoints(p, 1, m);
  // The squared norm is 0.5 + 2 = 2.5, so the cosine of the turn is (0.5 - 2) / 2.5 = -0.6 and its
  // sine is 2 * 0.707 * 1.414 / 2.5 = 0.8, which takes (1, 0, 0) to (-0.6, 0.8, 0).
  ExpectPoint(p, -0.6, 0.8, 0);
  // The listed form normalises its copy: the same turn, the input unchanged.
  float coords[6] = {9, 9, 9, 1, 0, 0};
  const unsigned listed[1] = {1};
  // Only the listed index 1 is rotated, so point 0 at (9, 9, 9) must keep its values.
  ZQQuaternionRotateCoords(coords, listed, 1, q);
  EXPECT_EQ(coords[0], 9.0f);
  EXPECT_NEAR(coords[3], -0.6, 1e-7);
  EXPECT_NEAR(coords[4], 0.8, 1e-7);
  const double unitAxis[3] = {0, 0, 1};
  // With a unit axis the same angle is an exact quarter turn, taking x to y.
  ZQQuaternionFromAxisAngle(q, unitAxis, kPi / 2);
  ZQMatrixFromQuaternion(m, q);
  double r[3] = {1, 0, 0};
  ZQTransformPoints(r, 1, m);
  ExpectPoint(r, 0, 1, 0);
  ZQQuaternionFromAxisAngle(q, axis, kPi / 2);
  // The non-unit axis gives the same q[3] again after the calls in between.
  EXPECT_NEAR(q[3], 2 * std::sin(kPi / 4), 1e-15);
  float fm[9];
  ZQMatrixFromEuler(fm, 0.3, 0.7, -1.1);
  double dm[9];
  ZQMatrixFromEuler(dm, 0.3, 0.7, -1.1);
  // Each float entry must equal the double entry rounded to float, bit for bit.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(fm[i], static_cast<float>(dm[i]));
}

TEST(RigidMotionsTest, AxisRotationTurnsByMinusAngleAboutTheDirection) {
  const double p1[3] = {0, 0, 0}, p2[3] = {0, 0, 1};
  double m[9], t[3];
  // From p1 to p2 is the +z direction, and a turn of pi/2 sends (1, 0, 0) to (0, -1, 0); the
  // result is used as the matrix first and then the shift.
  ZQAxisRotationDouble(m, t, p1, p2, kPi / 2);
  double p[3] = {1, 0, 0};
  ZQTransformPoints(p, 1, m);
  ZQShiftPoints(p, 1, t);
  ExpectPoint(p, 0, -1, 0);
  // The first point stays fixed on an axis away from the origin.
  const float f1[3] = {1, 1, 0}, f2[3] = {1, 1, 5};
  ZQAxisRotation(m, t, f1, f2, 0.8);
  double q[3] = {1, 1, 0};
  ZQTransformPoints(q, 1, m);
  ZQShiftPoints(q, 1, t);
  // A point on the axis stays where it is, so the shift undoes what the matrix does to p1.
  ExpectPoint(q, 1, 1, 0);
  // Coinciding points write nothing.
  double untouched[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7}, tu[3] = {5, 5, 5};
  // When the two points coincide both outputs keep their old values, so a caller cannot tell from
  // them that nothing was written.
  ZQAxisRotationDouble(untouched, tu, p1, p1, 1.0);
  for (double e : untouched) EXPECT_EQ(e, 7.0);
  for (double e : tu) EXPECT_EQ(e, 5.0);
}

// The four-at-a-time kernels give the bits of a plain loop, tail included.
TEST(RigidMotionsTest, BlockedKernelsEqualOnePointLoops) {
  // Eleven points make two blocks of four and a tail of three.
  const unsigned n = 11;
  std::vector<float> f(3 * n);
  std::vector<double> d(3 * n);
  for (unsigned i = 0; i < 3 * n; ++i) {
    f[i] = static_cast<float>(std::sin(i * 1.7) * 10);
    d[i] = std::cos(i * 0.9) * 10;
  }
  double m[9];
  ZQMatrixFromEuler(m, 0.3, -0.4, 2.0);
  std::vector<float> f1 = f;
  std::vector<double> d1 = d;
  ZQTransformPoints(f1.data(), n, m);
  ZQTransformPoints(d1.data(), n, m);
  for (unsigned i = 0; i < n; ++i) {
    const double x = f[3 * i], y = f[3 * i + 1], z = f[3 * i + 2];
    // The reference multiplies in double from the float inputs and rounds once, and memcmp then
    // demands identical bits.
    const float ref[3] = {static_cast<float>(m[0] * x + m[1] * y + m[2] * z),
                          static_cast<float>(m[3] * x + m[4] * y + m[5] * z),
                          static_cast<float>(m[6] * x + m[7] * y + m[8] * z)};
    EXPECT_EQ(std::memcmp(ref, &f1[3 * i], sizeof ref), 0) << i;
    const double* q = &d[3 * i];
    const double dref[3] = {m[0] * q[0] + m[1] * q[1] + m[2] * q[2],
                            m[3] * q[0] + m[4] * q[1] + m[5] * q[2],
                            m[6] * q[0] + m[7] * q[1] + m[8] * q[2]};
    EXPECT_EQ(std::memcmp(dref, &d1[3 * i], sizeof dref), 0) << i;
  }
  const float v[3] = {0.1f, -2.5f, 3.3f};
  std::vector<float> f2 = f;
  ZQShiftPoints(f2.data(), n, v);
  // The expected value is a float sum, so the shift must add in float.
  for (unsigned i = 0; i < 3 * n; ++i) EXPECT_EQ(f2[i], f[i] + v[i % 3]);
  // Listed rotation of every index is the array rotation.
  std::vector<unsigned> all(n);
  for (unsigned i = 0; i < n; ++i) all[i] = i;
  std::vector<float> f3 = f;
  // Rotating by the index list 0 to n - 1 must match the whole-array result exactly.
  ZQRotateCoords(f3.data(), all.data(), n, m);
  EXPECT_EQ(f3, f1);
}

TEST(RigidMotionsTest, ExtentsAndCentroids) {
  float center[3] = {9, 9, 9}, size[3] = {9, 9, 9};
  // With no points both outputs are overwritten; the check only needs center + size to be 0 on
  // each axis.
  ZQPointExtents(nullptr, 0, center, size);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(center[k] + size[k], 0.0f);
  const float pts[6] = {-1, 0, 2, 3, 4, 2};
  // For (-1, 0, 2) and (3, 4, 2), size is max - min = (4, 4, 0) and center is the midpoint (1, 2,
  // 2).
  ZQPointExtents(pts, 2, center, size);
  EXPECT_EQ(size[0], 4.0f);
  EXPECT_EQ(size[1], 4.0f);
  EXPECT_EQ(size[2], 0.0f);
  EXPECT_EQ(center[0], 1.0f);
  EXPECT_EQ(center[1], 2.0f);
  EXPECT_EQ(center[2], 2.0f);
  float out[3];
  const float weights[2] = {3, 1};
  // With weights 3 and 1, x = (3 * -1 + 1 * 3) / 4 = 0 and y = (3 * 0 + 1 * 4) / 4 = 1.
  ZQPointCentroid(pts, 2, out, weights);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[1], 1.0f);
  const float none[2] = {0, 0};
  // All-zero weights give the unweighted mean (1, 2, 2) rather than a division by zero.
  ZQPointCentroid(pts, 2, out, none);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[1], 2.0f);
  ZQPointCentroid(pts, 0, out, nullptr);
  EXPECT_EQ(out[0] + out[1] + out[2], 0.0f);
}

TEST(RigidMotionsTest, EmptyMoleculesAreLeftAlone) {
  ZQDefaultMol mol;
  const double v[3] = {1, 2, 3};
  ZQTranslateMol(mol, v);
  double out[3] = {7, 7, 7};
  // Unlike ZQPointExtents on no points, the molecule forms on an empty molecule leave their
  // outputs at the preset 7s.
  ZQCenterMol(mol, out);
  float center[3] = {7, 7, 7}, size[3] = {7, 7, 7};
  ZQMolExtents(mol, center, size);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(out[k], 7.0);
    EXPECT_EQ(center[k], 7.0f);
    EXPECT_EQ(size[k], 7.0f);
  }
  EXPECT_EQ(mol.AtomCount(), 0u);
}

TEST(RigidMotionsTest, MoleculeMotionsAndCentring) {
  ZQDefaultMol mol;
  ZQAtomBase* a = AtomAt(mol, 6, 1, 2, 3);
  ZQAtomBase* b = AtomAt(mol, 8, 3, 2, 1);
  mol.NewBond(a, b, 1);
  const float v[3] = {1, 1, 1};
  ZQTranslateMol(mol, v);
  double p[3];
  mol.GetCoords(a, p);
  ExpectPoint(p, 2, 3, 4);
  double centroid[3];
  // The returned centroid is the one before the shift: ((2 + 4) / 2, (3 + 3) / 2, (4 + 2) / 2) =
  // (3, 3, 3), and b at (4, 3, 2) becomes (1, 0, -1).
  ZQCenterMol(mol, centroid);
  ExpectPoint(centroid, 3, 3, 3);
  mol.GetCoords(b, p);
  ExpectPoint(p, 1, 0, -1);
  const double swapXY[9] = {0, 1, 0, 1, 0, 0, 0, 0, 1};
  ZQRotateMol(mol, swapXY);
  mol.GetCoords(b, p);
  // swapXY exchanges x and y, so b becomes (0, 1, -1) and a, at (-1, 0, 1) after centring, becomes
  // (0, -1, 1).
  ExpectPoint(p, 0, 1, -1);
  double packed[6];
  // Coordinates are packed three per atom in atom order, so a comes first.
  ZQGatherCoords(mol, packed);
  ExpectPoint(packed, 0, -1, 1);
  packed[0] = 5;
  // Scattering writes the packed values back to the atoms in that same order.
  ZQScatterCoords(mol, packed);
  mol.GetCoords(a, p);
  ExpectPoint(p, 5, -1, 1);
  float center[3], size[3];
  ZQMolExtents(mol, center, size);
  EXPECT_EQ(size[0], 5.0f);
  // In x, a sits at 5 and b at 0, giving a size of 5 and a center of 2.5.
  EXPECT_EQ(center[0], 2.5f);
}

TEST(RigidMotionsTest, MultiConformerFormsMoveEveryConformer) {
  ZQDefaultMCMol mc;
  ZQAtomBase* a = mc.NewAtom(6);
  ZQAtomBase* b = mc.NewAtom(6);
  mc.NewBond(a, b, 1);
  const float c1[6] = {0, 0, 0, 2, 0, 0};
  const float c2[6] = {1, 1, 1, 1, 3, 1};
  ZQMCMolBase::Conf* first = mc.NewConf(c1);
  ZQMCMolBase::Conf* second = mc.NewConf(c2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Each conformer is centred on its own centroid: (1, 0, 0) for the first and (1, 2, 1) for the
  // second, so the second's points become (0, -1, 0) and (0, 1, 0).
  ZQCenterMol(mc);
  const float* p = second->CoordArray();
  EXPECT_FLOAT_EQ(p[1], -1.0f);
  EXPECT_FLOAT_EQ(p[4], 1.0f);
  EXPECT_FLOAT_EQ(first->CoordArray()[0], -1.0f);
  const double quarter[3] = {kPi / 2, 0, 0};
  // The quarter turn about z sends the first conformer's (-1, 0, 0) to (0, -1, 0) and the second's
  // (0, 1, 0) to (-1, 0, 0).
  ZQEulerRotateMol(mc, quarter);
  EXPECT_NEAR(first->CoordArray()[1], -1.0, 1e-6);
  EXPECT_NEAR(second->CoordArray()[3], -1.0, 1e-6);
  const double shift[3] = {0, 0, 10};
  // Both z values of each conformer were 0 before the shift, so each becomes 10.
  ZQTranslateMol(mc, shift);
  EXPECT_FLOAT_EQ(first->CoordArray()[5], 10.0f);
  EXPECT_FLOAT_EQ(second->CoordArray()[2], 10.0f);
}

}  // namespace
