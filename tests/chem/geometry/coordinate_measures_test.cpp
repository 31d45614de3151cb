/*
 * Checks the point, vector and atom measures against hand-worked geometry, and the torsion,
 * bond-angle and out-of-plane enumerators on small molecules built in place. Torsions are tested
 * for sign by handedness and for degenerate input that yields 0. Angles and distances use
 * axis-aligned points. A staggered ethane must yield only 60 or 180 degree torsions, and the
 * out-of-plane case mixes hybridizations and neighbour counts so that exactly one centre
 * qualifies.
 */
#include "chem/geometry/coordinate_measures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "chem/geometry/geometric_records.h"
#include "chem/model/mol_impl.h"

namespace {

using namespace ROVeza;

constexpr double kPi = 3.14159265358979323846;

TEST(CoordinateMeasuresTest, TorsionSignFollowsHandedness) {
  const float p1[3] = {1, 0, 0}, p2[3] = {0, 0, 0}, p3[3] = {0, 0, 1};
  // up and down differ only in the sign of y, which mirrors the fourth point through the y = 0
  // plane of the first three. The signed torsions are therefore +pi/2 and -pi/2, and the unsigned
  // one is pi/2 for both.
  const float up[3] = {0, 1, 1}, down[3] = {0, -1, 1};
  EXPECT_NEAR(ZQSignedTorsionOfPoints(p1, p2, p3, up), kPi / 2, 1e-12);
  EXPECT_NEAR(ZQSignedTorsionOfPoints(p1, p2, p3, down), -kPi / 2, 1e-12);
  EXPECT_NEAR(ZQUnsignedTorsionOfPoints(p1, p2, p3, down), kPi / 2, 1e-12);
}

TEST(CoordinateMeasuresTest, PlanarAndDegenerateTorsions) {
  const float a[3] = {1, 1, 0}, b[3] = {0, 0, 0}, c[3] = {1, 0, 0};
  // With a, b and c in the z = 0 plane and b-c along x, trans lies across the axis from a (torsion
  // pi) and cis on the same side (torsion 0).
  const float trans[3] = {0, -1, 0}, cis[3] = {2, 1, 0};
  // p1, p2, p3 on one line.
  const float l1[3] = {-1, 0, 0}, l4[3] = {3, 5, 7};
  EXPECT_DOUBLE_EQ(ZQSignedTorsionOfPoints(a, b, c, trans), kPi);
  EXPECT_DOUBLE_EQ(ZQSignedTorsionOfPoints(a, b, c, cis), 0.0);
  EXPECT_DOUBLE_EQ(ZQSignedTorsionOfPoints(l1, b, c, l4), 0.0);
  // A zero-length central bond (b given twice) also yields 0.
  EXPECT_DOUBLE_EQ(ZQSignedTorsionOfPoints(a, b, b, cis), 0.0);
}

TEST(CoordinateMeasuresTest, AnglesAndDistances) {
  const float a[3] = {1, 0, 0}, o[3] = {0, 0, 0}, c[3] = {0, 2, 0}, back[3] = {-3, 0, 0};
  EXPECT_NEAR(ZQAngleOfPoints(a, o, c), kPi / 2, 1e-12);
  EXPECT_DOUBLE_EQ(ZQAngleOfPoints(a, o, back), kPi);
  EXPECT_DOUBLE_EQ(ZQAngleOfPoints(a, o, a), 0.0);
  // A zero-length arm (first point equal to the vertex) gives angle 0, as does a zero vector
  // passed to ZQAngleOfVectors.
  EXPECT_DOUBLE_EQ(ZQAngleOfPoints(o, o, c), 0.0);
  const double zero[3] = {0, 0, 0}, v[3] = {1, 2, 3};
  EXPECT_DOUBLE_EQ(ZQAngleOfVectors(zero, v), 0.0);
  // a = (1,0,0) and c = (0,2,0): squared distance 1 + 4 = 5, distance sqrt 5.
  EXPECT_DOUBLE_EQ(ZQDistanceOfPoints(a, c), std::sqrt(5.0));
  EXPECT_DOUBLE_EQ(ZQSquaredDistanceOfPoints(a, c), 5.0);
}

// Ethane with explicit hydrogens on a staggered frame.
std::unique_ptr<ZQDefaultMol> Ethane() {
  auto mol = std::make_unique<ZQDefaultMol>();
  ZQAtomBase* c1 = mol->NewAtom(6);
  ZQAtomBase* c2 = mol->NewAtom(6);
  mol->NewBond(c1, c2, 1);
  const float p1[3] = {0, 0, 0}, p2[3] = {1.54f, 0, 0};
  mol->SetCoords(c1, p1);
  mol->SetCoords(c2, p2);
  for (int side = 0; side < 2; ++side) {
    ZQAtomBase* c = side == 0 ? c1 : c2;
    for (int k = 0; k < 3; ++k) {
      ZQAtomBase* h = mol->NewAtom(1);
      mol->NewBond(c, h, 1);
      // On each carbon the three hydrogens are 120 degrees apart around the C-C x axis, and the
      // second carbon's set is turned by 60 degrees, so every H-C-C-H pair is staggered.
      const double phi = 2 * kPi * k / 3 + (side == 0 ? 0.0 : kPi / 3);
      const float p[3] = {side == 0 ? -0.36f : 1.90f, static_cast<float>(std::cos(phi)),
                          static_cast<float>(std::sin(phi))};
      mol->SetCoords(h, p);
    }
  }
  mol->SetDimension(3);
  return mol;
}

// Bond filter that lets ZQEnumerateTorsions take every bond; CreateCopy returns a fresh
// heap-allocated AcceptAll.
class AcceptAll : public ZQSystem::ZQUnaryFunction<ZQBondBase, bool> {
 public:
  bool operator()(const ZQBondBase&) const override { return true; }
  AcceptAll* CreateCopy() const override { return new AcceptAll; }
};

TEST(GeometricRecordsTest, EthaneTorsionsAndAngles) {
  auto mol = Ethane();
  std::vector<ZQTorsion> torsions;
  ZQSystem::ZQIterHolder<ZQTorsion> it(ZQEnumerateTorsions(*mol, AcceptAll()));
  for (; !it.AtEnd(); ++it) torsions.push_back(*it);
  // Only the C-C bond has neighbours on both ends, since each hydrogen has a single bond, so 3 x 3
  // hydrogen pairs give 9 torsions.
  ASSERT_EQ(torsions.size(), 9u);
  for (const ZQTorsion& t : torsions) {
    EXPECT_EQ(t.b->GetAtomicNumber(), 6u);
    EXPECT_EQ(t.c->GetAtomicNumber(), 6u);
    // Staggered: every H-C-C-H torsion is 60 or 180 degrees.
    const double deg = std::fabs(t.angle) * 180 / kPi;
    EXPECT_TRUE(std::fabs(deg - 60) < 1e-3 || std::fabs(deg - 180) < 1e-3) << deg;
    EXPECT_NEAR(t.angle, ZQTorsionOfAtoms(*mol, t.a, t.b, t.c, t.d), 1e-12);
  }
  // Each carbon has 4 neighbours (6 angles), hydrogens none.
  unsigned angles = 0;
  for (ZQSystem::ZQIterHolder<ZQBondAngle> a(ZQEnumerateBondAngles(*mol)); !a.AtEnd(); ++a) {
    EXPECT_EQ(a->vertex->GetAtomicNumber(), 6u);
    ++angles;
  }
  // Two carbons with C(4,2) = 6 angles each.
  EXPECT_EQ(angles, 12u);
}

TEST(GeometricRecordsTest, OutOfPlanesOfTrigonalAtomsOnly) {
  ZQDefaultMol mol;
  ZQAtomBase* c = mol.NewAtom(6);
  std::vector<ZQAtomBase*> nbrs;
  for (unsigned z : {8u, 6u, 7u}) {
    nbrs.push_back(mol.NewAtom(z));
    mol.NewBond(c, nbrs.back(), 1);
  }
  ZQAtomBase* two = mol.NewAtom(6);
  mol.NewBond(nbrs[1], two, 1);
  c->SetHybridization(2);
  nbrs[1]->SetHybridization(2);  // only two neighbours: no record
  nbrs[2]->SetHybridization(3);
  std::vector<ZQOutOfPlane> recs;
  for (ZQSystem::ZQIterHolder<ZQOutOfPlane> r(ZQEnumerateOutOfPlanes(mol)); !r.AtEnd(); ++r)
    recs.push_back(*r);
  // Only c has hybridization 2 together with three neighbours, and its neighbours come back in the
  // order the bonds were made: O, C, N.
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].centre, c);
  EXPECT_EQ(recs[0].first, nbrs[0]);
  EXPECT_EQ(recs[0].second, nbrs[1]);
  EXPECT_EQ(recs[0].third, nbrs[2]);
  // A copy of the iterator owns its own records.
  ZQSystem::ZQIterHolder<ZQOutOfPlane> r(ZQEnumerateOutOfPlanes(mol));
  ZQSystem::ZQIterHolder<ZQOutOfPlane> copy(r);
  // Resetting r after the copy is made must leave copy still on the record for centre c.
  r.Reset();
  ASSERT_TRUE(copy.IsValid());
  EXPECT_EQ(copy->centre, c);
}

TEST(CoordinateMeasuresTest, AtomsWithoutCoordinatesReadAsOrigin) {
  ZQDefaultMol mol;
  ZQAtomBase* a = mol.NewAtom(6);
  ZQAtomBase* b = mol.NewAtom(6);
  const float p[3] = {3, 4, 0};
  mol.SetCoords(b, p);
  ZQAtomBase* c = mol.NewAtom(6);  // beyond the stored coordinates
  EXPECT_DOUBLE_EQ(ZQDistanceOfAtoms(mol, a, b), 5.0);
  // a and c both read as the origin, so each lies 5 from b at (3,4,0).
  EXPECT_DOUBLE_EQ(ZQDistanceOfAtoms(mol, c, b), 5.0);
  EXPECT_DOUBLE_EQ(ZQSquaredDistance(mol, a, mol, b), 25.0);
  // With a and c both at the origin the angle has a zero-length arm, so it must be exactly 0.
  EXPECT_NEAR(ZQAngleOfAtoms(mol, b, a, c), 0.0, 0);
}

}  // namespace
