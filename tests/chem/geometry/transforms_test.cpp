/*
 * Runs the geometric transforms through the tests below: chains applied to points in the order the
 * transforms were adopted, their inversion and cloning, round trips through Euler angles, general
 * matrices and translations, their planar forms, and a quaternion that is not of unit length. It
 * also checks that a 2D quaternion transform ends the process while errors are fatal and leaves
 * points unchanged when they are not. The last test transforms a conformer in place and as a copy.
 * Points are compared to 1e-6 through ExpectPoint.
 */
#include "chem/geometry/transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "chem/model/mc_mol.h"
#include "system/error_handler.h"

namespace {

using namespace ROVeza;

constexpr double kPi = 3.14159265358979323846;

void ExpectPoint(const float* p, double x, double y, double z) {
  EXPECT_NEAR(p[0], x, 1e-6);
  EXPECT_NEAR(p[1], y, 1e-6);
  EXPECT_NEAR(p[2], z, 1e-6);
}

TEST(TransformsTest, ChainAndItsInverse) {
  ZQTransformChain chain;
  chain.Adopt(new ZQTranslation(1.0, 0.0, 0.0));
  const double axis[3] = {0, 0, 1};
  chain.Adopt(new ZQQuaternion(axis, kPi / 2));
  float p[3] = {0, 0, 0};
  // Transforms run in the order they were adopted: the origin moves to (1,0,0), and the quarter
  // turn about z then takes it to (0,1,0).
  ZQApplyTransformChain(chain, p, 1, 3);
  ExpectPoint(p, 0, 1, 0);
  ZQTransformChain inverse;
  ASSERT_TRUE(chain.Invert(inverse));
  ASSERT_EQ(inverse.Size(), 2u);
  // The inverse runs in reverse order. The turn of -90 degrees takes (0,1,0) back to (1,0,0), and
  // the shift of -1 then gives the origin.
  ZQApplyTransformChain(inverse, p, 1, 3);
  ExpectPoint(p, 0, 0, 0);
  // Append and copies clone the transforms.
  ZQTransformChain twice(chain);
  twice.Append(chain);
  EXPECT_EQ(twice.Size(), 4u);
  // Clearing the source leaves the copy's four transforms working, so neither the copy nor Append
  // depends on what chain holds.
  chain.Clear();
  float q[3] = {0, 0, 0};
  ZQApplyTransformChain(twice, q, 1, 3);
  // Trace: shift to (1,0,0), turn to (0,1,0), shift to (1,1,0), turn to (-1,1,0).
  ExpectPoint(q, -1, 1, 0);
  // A transform without an inverse stops the inversion, what came before
  // stays appended.
  const double zero[4] = {0, 0, 0, 0};
  ZQTransformChain broken;
  broken.Adopt(new ZQQuaternion(zero));
  broken.Adopt(new ZQTranslation(1.0f, 2.0f, 3.0f));
  ZQTransformChain out;
  EXPECT_FALSE(broken.Invert(out));
  // Inversion starts at the last transform, so the translation's inverse is appended before the
  // zero quaternion stops it.
  EXPECT_EQ(out.Size(), 1u);
  const double singular[9] = {1, 2, 3, 2, 4, 6, 0, 0, 1};
  // The second row is twice the first, so the determinant is zero and Inverse returns nullptr.
  EXPECT_EQ(ZQRotMatrix(singular).Inverse(), nullptr);
}

TEST(TransformsTest, EulerMatrixAndTranslationValues) {
  ZQEuler euler(0.3, 0.7, -1.1);
  // Inverse hands back a new object, which the caller owns.
  std::unique_ptr<ZQTransBase> undo(euler.Inverse());
  double p[6] = {1, 2, 3, -0.5, 4, 0.25};
  // Two points of three doubles each are transformed in one call.
  euler.Transform(p, 2);
  undo->Transform(p, 2);
  const double start[6] = {1, 2, 3, -0.5, 4, 0.25};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(p[i], start[i], 1e-12);
  // A general matrix and its inverse.
  const double m[9] = {2, 1, 0, 0, 1, 3, 1, 0, 1};
  ZQRotMatrix general(m);
  std::unique_ptr<ZQTransBase> inv(general.Inverse());
  ASSERT_NE(inv, nullptr);
  float f[3] = {0.5f, -1, 2};
  general.Transform(f, 1);
  inv->Transform(f, 1);
  ExpectPoint(f, 0.5, -1, 2);
  ZQRotMatrix identity;
  float flat[3] = {3, 4, 5};
  identity.Transform2D(flat, 1);
  ExpectPoint(flat, 3, 4, 5);
  ZQTranslation shift(1.0, 2.0, 3.0);
  double dm[9], dt[3];
  shift.GetMatrix(dm, dt);
  // In this row-major 3x3 layout the diagonal sits at indices 0, 4 and 8, the only ones where i %
  // 4 is 0.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(dm[i], i % 4 == 0 ? 1.0 : 0.0);
  EXPECT_EQ(dt[0], 1.0);
  EXPECT_EQ(dt[2], 3.0);
  float planar[3] = {0, 0, 7};
  // The planar form shifts x and y only, so z keeps its 7.
  shift.Transform2D(planar, 1);
  ExpectPoint(planar, 1, 2, 7);
  // The shifts add component by component: (1,2,3) + (1,1,1) = (2,3,4).
  shift += ZQTranslation(1.0f, 1.0f, 1.0f);
  float v[3];
  shift.Get(v);
  EXPECT_EQ(v[2], 4.0f);
  // Euler in 2D turns by e1 only.
  ZQEuler quarter(kPi / 2, 1.0, 1.0);
  float e[3] = {1, 0, 9};
  quarter.Transform2D(e, 1);
  ExpectPoint(e, 0, 1, 9);
  float em[9], et[3];
  quarter.GetMatrix(em, et);
  // Element 8 equals cos(1.0). The translation part is checked to sum to zero.
  EXPECT_NEAR(em[8], std::cos(1.0), 1e-7);
  EXPECT_EQ(et[0] + et[1] + et[2], 0.0f);
}

TEST(TransformsTest, NonUnitQuaternion) {
  const double two[4] = {2, 0, 0, 0};
  ZQQuaternion q(two);
  float p[3] = {1, 2, 3};
  q.Transform(p, 1);
  // The scale of the quaternion is not applied to the point, which keeps its length.
  ExpectPoint(p, 1, 2, 3);
  std::unique_ptr<ZQTransBase> inv(q.Inverse());
  double values[4];
  static_cast<ZQQuaternion*>(inv.get())->Get(values);
  // The inverse is the conjugate over the squared norm: (2,0,0,0)/4 gives 0.5 and zeros.
  EXPECT_EQ(values[0], 0.5);
  EXPECT_EQ(values[1] + values[2] + values[3], 0.0);
}

TEST(TransformsDeathTest, QuaternionHasNo2DForm) {
  const double axis[3] = {0, 0, 1};
  ZQQuaternion q(axis, 1.0);
  float p[3] = {1, 0, 0};
  // The exit is checked in a child process. The dot is escaped because the message is matched as a
  // regular expression.
  EXPECT_EXIT(q.Transform2D(p, 1), testing::ExitedWithCode(1), "Fatal: No 2D Quaternions\\.");
  // Errors not fatal: reported, the points unchanged.
  ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(false);
  const unsigned level = ZQSystem::ZQGlobalErrorHandler.GetLevel();
  ZQSystem::ZQGlobalErrorHandler.SetLevel(6);
  q.Transform2D(p, 1);
  // Level and fatality are put back so that later tests see the handler as it was.
  ZQSystem::ZQGlobalErrorHandler.SetLevel(level);
  ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(true);
  ExpectPoint(p, 1, 0, 0);
}

// Conformers apply chains and are built as transformed copies.
TEST(TransformsTest, ConformersApplyChains) {
  ZQDefaultMCMol mc;
  mc.NewAtom(6u);
  const float at[3] = {1, 0, 0};
  ZQMCMolBase::Conf* conf = mc.NewConf(at);
  ZQTransformChain chain;
  const double axis[3] = {0, 0, 1};
  chain.Adopt(new ZQQuaternion(axis, kPi / 2));
  chain.Adopt(new ZQTranslation(0.0, 0.0, 5.0));
  // Copy of the carbon at (1,0,0): the turn gives (0,1,0) and the z shift of 5 gives (0,1,5).
  ZQMCMolBase::Conf* copy = mc.NewConf(*conf, chain);
  ExpectPoint(copy->CoordArray(), 0, 1, 5);
  // The in-place transform gives the same result as the transformed copy.
  conf->Transform(chain);
  ExpectPoint(conf->CoordArray(), 0, 1, 5);
}

}  // namespace
