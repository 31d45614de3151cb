/*
 * Checks ZQHasNullGeometry and ZQGeometryDimension on molecules built from points. Two or more
 * atoms lying within a small tolerance of one place count as null geometry and give dimension 0.
 * An empty or one-atom molecule, an atom set apart, or a NaN coordinate does not count, and the
 * molecule keeps the dimension 3 set on it.
 */
#include "chem/geometry/null_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "chem/model/mol_impl.h"

namespace {

using namespace ROVeza;

TEST(NullGeometryTest, AllAtomsAtOnePointAreNoGeometry) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<std::array<float, 3>> points;
    bool null;
  };
  // Offsets of up to 0.0009 in a coordinate still count as one point, while 0.01 does not, so the
  // tolerance lies between those two values.
  const Case cases[] = {
      {{}, false},
      {{{0, 0, 0}}, false},                                // one atom: nothing to measure
      {{{0, 0, 0}, {0, 0, 0}}, true},
      {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, true},
      {{{1.5f, -2, 7}, {1.5f, -2, 7}, {1.5f, -2, 7}}, true},  // one point, not the origin
      {{{0, 0, 0}, {0.0004f, -0.0004f, 0}, {0, 0, 0.0009f}}, true},  // format rounding
      {{{0, 0, 0}, {0, 0, 0}, {0, 0, 1.5f}}, false},       // the last atom apart
      {{{0, 0, 0}, {0.01f, 0, 0}}, false},
      {{{1.2f, 0, 0}, {0, 0, 0}, {0, 0, 0}}, false},       // the first atom apart
      {{{0, 0, 0}, {nan, 0, 0}}, false},
  };
  for (const Case& c : cases) {
    ZQDefaultMol mol;
    for (const auto& p : c.points) mol.SetCoords(mol.NewAtom(6), p.data());
    mol.SetDimension(3);
    EXPECT_EQ(ZQHasNullGeometry(mol), c.null) << c.points.size() << " atoms";
    // The dimension follows the null result: 0 for null geometry, otherwise the 3 set above.
    EXPECT_EQ(ZQGeometryDimension(mol), c.null ? 0 : 3) << c.points.size() << " atoms";
  }
}

TEST(NullGeometryTest, AtomsWithoutCoordinatesAreAtOnePoint) {
  ZQDefaultMol mol;
  // Neither atom is given coordinates, and the pair still counts as lying at one point.
  mol.NewBond(mol.NewAtom(6), mol.NewAtom(8), 1);
  EXPECT_TRUE(ZQHasNullGeometry(mol));
  EXPECT_EQ(ZQGeometryDimension(mol), 0);
  // A dimension set to 2 still reports 0 while the geometry is null.
  mol.SetDimension(2);
  EXPECT_EQ(ZQGeometryDimension(mol), 0);
}

}  // namespace
