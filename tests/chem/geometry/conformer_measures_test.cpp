/*
 * Builds a four-carbon chain with two conformers of hand-placed coordinates. It checks that the
 * conformer overloads of the torsion, unsigned torsion, distance, squared-distance and angle
 * measures give the same values as the overloads that take the same conformer as a ZQMolBase. It
 * also checks a few exact values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "chem/geometry/coordinate_measures.h"
#include "chem/model/mc_mol.h"
#include "system/iterator.h"

namespace {

using namespace ROVeza;
using Conf = ZQMCMolBase::Conf;

// The conformer forms read the coordinate arrays directly; they give the
// values of the molecule forms, which go through GetCoords.
TEST(ConformerMeasuresTest, ArrayFormsEqualTheMoleculeForms) {
  ZQDefaultMCMol mc;
  ZQAtomBase* atoms[4];
  for (ZQAtomBase*& a : atoms) a = mc.NewAtom(6);
  for (int i = 0; i < 3; ++i) mc.NewBond(atoms[i], atoms[i + 1], 1);
  // Atoms sit at (1,0,0), the origin, (0,0,1) and (0,1,1), a torsion of +pi/2 about the z axis.
  // The second conformer raises atoms 2 and 3 to z 1.5 and flips atom 3 to y -1, which gives
  // -pi/2.
  const float first[12] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1};
  const float second[12] = {1, 0, 0, 0, 0, 0, 0, 0, 1.5f, 0, -1, 1.5f};
  Conf* c1 = mc.NewConf(first);
  Conf* c2 = mc.NewConf(second);
  ASSERT_NE(c1, nullptr);
  ASSERT_NE(c2, nullptr);
  const ZQMolBase& m1 = *c1;
  const ZQMolBase& m2 = *c2;
  EXPECT_NEAR(ZQConfArrayTorsionOfAtoms(*c1, atoms[0], atoms[1], atoms[2], atoms[3]),
              3.14159265358979 / 2, 1e-12);
  EXPECT_NEAR(ZQConfArrayTorsionOfAtoms(*c2, atoms[0], atoms[1], atoms[2], atoms[3]),
              -3.14159265358979 / 2, 1e-12);
  EXPECT_DOUBLE_EQ(ZQConfArrayTorsionOfAtoms(*c2, atoms[0], atoms[1], atoms[2], atoms[3]),
                   ZQTorsionOfAtoms(m2, atoms[0], atoms[1], atoms[2], atoms[3]));
  EXPECT_DOUBLE_EQ(ZQUnsignedTorsionOfAtoms(*c2, atoms[0], atoms[1], atoms[2], atoms[3]),
                   ZQUnsignedTorsionOfAtoms(m2, atoms[0], atoms[1], atoms[2], atoms[3]));
  // Atom 2 is at z 1 in c1 and at z 1.5 in c2, so the distance between conformers is 0.5.
  EXPECT_DOUBLE_EQ(ZQDistanceOfAtoms(*c1, atoms[2], *c2, atoms[2]), 0.5);
  EXPECT_DOUBLE_EQ(ZQDistanceOfAtoms(m1, atoms[2], m2, atoms[2]), 0.5);
  EXPECT_DOUBLE_EQ(ZQSquaredDistance(*c2, atoms[0], atoms[3]),
                   ZQSquaredDistance(m2, atoms[0], atoms[3]));
  EXPECT_DOUBLE_EQ(ZQDistanceOfAtoms(*c2, atoms[1], atoms[2]), 1.5);
  EXPECT_DOUBLE_EQ(ZQAngleOfAtoms(*c1, atoms[0], atoms[1], atoms[2]),
                   ZQAngleOfAtoms(m1, atoms[0], atoms[1], atoms[2]));
  // Each atom is read from its own conformer: the vertex from c1 and the far end from c2.
  EXPECT_DOUBLE_EQ(ZQAngleOfAtoms(*c1, atoms[0], *c1, atoms[1], *c2, atoms[3]),
                   ZQAngleOfAtoms(m1, atoms[0], m1, atoms[1], m2, atoms[3]));
}

}  // namespace
