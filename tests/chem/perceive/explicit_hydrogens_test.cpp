/*
 * Checks the explicit-hydrogen step on small molecules and their 3D geometry. Molecules are read
 * from SMILES or built atom by atom, given coordinates, and passed to ZQAddExplicitHydrogens,
 * which turns implicit hydrogen counts into bonded hydrogen atoms. The tests then measure the new
 * atoms' bond lengths, angles and torsions. The helpers set one atom's coordinates (Put), collect
 * an atom's hydrogen neighbours in iteration order (HydrogensOf), and lay the first six atoms on a
 * regular hexagon. The later cases cover atoms with no room left, conformer sets, carboxyl
 * orientation, the residue naming hook, and direct reads of the length and angle tables.
 */
#include "chem/perceive/explicit_hydrogens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chem/geometry/coordinate_measures.h"
#include "chem/model/mc_mol.h"
#include "chem/model/residue.h"
#include "perceive_support.h"

namespace {

using namespace ROVeza;
using perceive_test::AtomAt;
using perceive_test::Read;

// The geometry helpers return angles in radians, so expected angles are written as degrees times
// kDeg; for example, 109.5 * kDeg is about 1.9111.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;

// Packs three numbers into the array that SetCoords takes, so each placement in the tests stays on
// one line.
void Put(ZQMolBase& mol, ZQAtomBase* atom, double x, double y, double z) {
  const double p[3] = {x, y, z};
  mol.SetCoords(atom, p);
}

// Neighbours are kept in the order IterNbrs visits them, and the tests index hs[0] and hs[1] by
// that order.
std::vector<ZQAtomBase*> HydrogensOf(const ZQAtomBase* atom) {
  std::vector<ZQAtomBase*> hs;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> n(atom->IterNbrs()); !n.AtEnd(); ++n)
    if (n->IsElementH()) hs.push_back(n.Target());
  return hs;
}

// Regular hexagon of radius 1.39 in the xy plane, atom i at angle 60 i.
void Hexagon(ZQMolBase& mol) {
  // Only SMILES atoms 0 to 5 are placed, so the ring must be those atoms, as in c1ccccc1; atom 0
  // lands at (1.39, 0, 0).
  for (unsigned i = 0; i < 6; ++i)
    Put(mol, AtomAt(mol, i), 1.39 * std::cos(i * kPi / 3), 1.39 * std::sin(i * kPi / 3), 0);
}

TEST(ExplicitHydrogensTest, MethaneIsTetrahedral) {
  auto mol = Read("C");
  mol->SetDimension(3);
  ZQAtomBase* c = AtomAt(*mol, 0);
  ASSERT_TRUE(ZQAddExplicitHydrogens(*mol, false, true));
  const std::vector<ZQAtomBase*> hs = HydrogensOf(c);
  ASSERT_EQ(hs.size(), 4u);
  double p[3];
  mol->GetCoords(hs[0], p);
  EXPECT_NEAR(p[0], 1.1, 1e-6);
  EXPECT_EQ(p[1], 0.0);
  EXPECT_EQ(p[2], 0.0);
  for (ZQAtomBase* h : hs) EXPECT_NEAR(ZQDistanceOfAtoms(*mol, c, h), 1.1, 1e-6);
  EXPECT_NEAR(ZQAngleOfAtoms(*mol, hs[0], c, hs[1]), 109.5 * kDeg, 1e-6);
  for (unsigned i = 0; i < 4; ++i)
    for (unsigned j = i + 1; j < 4; ++j)
      EXPECT_NEAR(ZQAngleOfAtoms(*mol, hs[i], c, hs[j]), 109.47 * kDeg, 0.5 * kDeg);
}

// Oxygen with two hydrogens takes the O entries of the tables, 0.95 A and 104.5 degrees, instead
// of a tetrahedral angle.
TEST(ExplicitHydrogensTest, WaterTakesItsOwnAngle) {
  auto mol = Read("O");
  mol->SetDimension(3);
  ASSERT_TRUE(ZQAddExplicitHydrogens(*mol, false, true));
  ZQAtomBase* o = AtomAt(*mol, 0);
  const std::vector<ZQAtomBase*> hs = HydrogensOf(o);
  ASSERT_EQ(hs.size(), 2u);
  EXPECT_NEAR(ZQAngleOfAtoms(*mol, hs[0], o, hs[1]), 104.5 * kDeg, 1e-6);
  EXPECT_NEAR(ZQDistanceOfAtoms(*mol, o, hs[1]), 0.95, 1e-6);
}

// Each ring hydrogen continues the line from the ring centre through its carbon by 1.08. For i = 1
// the expected point is 2.47 * (cos 60, sin 60) = (1.235, 2.139, 0).
TEST(ExplicitHydrogensTest, AromaticHydrogensOnTheOuterBisector) {
  auto mol = Read("c1ccccc1", true);
  mol->SetDimension(3);
  Hexagon(*mol);
  ASSERT_TRUE(ZQAddExplicitHydrogens(*mol, false, true));
  for (unsigned i = 0; i < 6; ++i) {
    const std::vector<ZQAtomBase*> hs = HydrogensOf(AtomAt(*mol, i));
    ASSERT_EQ(hs.size(), 1u);
    double p[3];
    mol->GetCoords(hs[0], p);
    EXPECT_NEAR(p[0], (1.39 + 1.08) * std::cos(i * kPi / 3), 1e-6);
    EXPECT_NEAR(p[1], (1.39 + 1.08) * std::sin(i * kPi / 3), 1e-6);
    EXPECT_NEAR(p[2], 0.0, 1e-6);
  }
}

TEST(ExplicitHydrogensTest, HydroxylHydrogenFacesRingNitrogen) {
  // 2-hydroxypyridine: O on ring atom 1, whose ring neighbour 2 is nitrogen.
  auto mol = Read("c1c(O)nccc1", true);
  mol->SetDimension(3);
  // SMILES atom 2 is the oxygen, so the ring list skips it; ring[1] is SMILES atom 1 and sits at
  // 60 degrees.
  const unsigned ring[6] = {0, 1, 3, 4, 5, 6};
  for (unsigned i = 0; i < 6; ++i)
    Put(*mol, AtomAt(*mol, ring[i]), 1.39 * std::cos(i * kPi / 3), 1.39 * std::sin(i * kPi / 3),
        0);
  ZQAtomBase* o = AtomAt(*mol, 2);
  // The oxygen lies on the outward line of ring atom 1, 2.75 from the centre, which is 1.36 beyond
  // the carbon.
  Put(*mol, o, 2.75 * std::cos(kPi / 3), 2.75 * std::sin(kPi / 3), 0);
  // The second argument is true, so only heteroatoms get hydrogens here.
  ASSERT_TRUE(ZQAddExplicitHydrogens(*mol, true, true));
  const std::vector<ZQAtomBase*> hs = HydrogensOf(o);
  ASSERT_EQ(hs.size(), 1u);
  // Syn to the nitrogen: the torsion H-O-C-N is 0.
  EXPECT_NEAR(ZQTorsionOfAtoms(*mol, hs[0], o, AtomAt(*mol, 1), AtomAt(*mol, 3)), 0.0, 1e-6);
}

TEST(ExplicitHydrogensTest, HydroxylHydrogenPointsToANearAcceptor) {
  // Glycolaldehyde with the hydroxyl oxygen 2.7 A from the carbonyl oxygen.
  auto mol = Read("OCC=O");
  mol->SetDimension(3);
  Put(*mol, AtomAt(*mol, 0), -1.2, 1.1, 0);
  // Only atom 1 leaves z = 0, so the four heavy atoms are not coplanar and the torsion check below
  // is not met by chance.
  Put(*mol, AtomAt(*mol, 1), -0.75, 0, 0.3);
  Put(*mol, AtomAt(*mol, 2), 0.75, 0, 0);
  Put(*mol, AtomAt(*mol, 3), 1.3, 1.1, 0);
  ASSERT_TRUE(ZQAddExplicitHydrogens(*mol, true, true));
  ZQAtomBase* o = AtomAt(*mol, 0);
  const std::vector<ZQAtomBase*> hs = HydrogensOf(o);
  ASSERT_EQ(hs.size(), 1u);
  // In the plane of C, O and the acceptor, on the acceptor's side.
  EXPECT_NEAR(ZQTorsionOfAtoms(*mol, AtomAt(*mol, 3), o, AtomAt(*mol, 1), hs[0]), 0.0, 1e-5);
  // The hydrogen is nearer the carbonyl oxygen than its own oxygen is, which puts it on the
  // acceptor's side.
  EXPECT_LT(ZQDistanceOfAtoms(*mol, hs[0], AtomAt(*mol, 3)),
            ZQDistanceOfAtoms(*mol, o, AtomAt(*mol, 3)));
  // The C-O-H angle is the 109.5 degrees the angle table gives for an oxygen bonded to carbon.
  EXPECT_NEAR(ZQAngleOfAtoms(*mol, AtomAt(*mol, 1), o, hs[0]), 109.5 * kDeg, 1e-6);
}

TEST(ExplicitHydrogensTest, AromaticMethylStartsPerpendicularToTheRing) {
  auto mol = Read("Cc1ccccc1", true);
  mol->SetDimension(3);
  for (unsigned i = 0; i < 6; ++i)
    Put(*mol, AtomAt(*mol, i + 1), 1.39 * std::cos(i * kPi / 3), 1.39 * std::sin(i * kPi / 3),
        0);
  ZQAtomBase* methyl = AtomAt(*mol, 0);
  // The methyl carbon is on ring atom 1's outward line, 2.9 - 1.39 = 1.51 from it.
  Put(*mol, methyl, 2.9, 0, 0);
  ASSERT_TRUE(ZQAddExplicitHydrogens(*mol, false, true));
  const std::vector<ZQAtomBase*> hs = HydrogensOf(methyl);
  ASSERT_EQ(hs.size(), 3u);
  double p[3];
  mol->GetCoords(hs[0], p);
  // The first hydrogen lies in the xz plane with |z| above 0.9, so it stands out of the ring
  // plane.
  EXPECT_NEAR(p[1], 0.0, 1e-6);
  EXPECT_GT(std::fabs(p[2]), 0.9);
  for (ZQAtomBase* h : hs) EXPECT_NEAR(ZQDistanceOfAtoms(*mol, methyl, h), 1.1, 1e-6);
}

// The carbon has three fluorines and two implicit hydrogens, five neighbours in all. The call
// returns false, and any hydrogen it created stays on the carbon at distance 0.
TEST(ExplicitHydrogensTest, FiveNeighboursInAllSkipTheAtom) {
  ZQDefaultMol mol;
  mol.SetDimension(3);
  ZQAtomBase* c = mol.NewAtom(6u);
  Put(mol, c, 0, 0, 0);
  const double placed[3][3] = {{1.5, 0, 0}, {0, 1.5, 0}, {0, 0, 1.5}};
  for (const auto& p : placed) {
    ZQAtomBase* x = mol.NewAtom(9u);
    mol.NewBond(c, x, 1);
    Put(mol, x, p[0], p[1], p[2]);
  }
  c->SetImplicitHCount(2);
  EXPECT_FALSE(ZQAddExplicitHydrogens(mol, false, true));
  for (ZQAtomBase* h : HydrogensOf(c)) EXPECT_EQ(ZQDistanceOfAtoms(mol, c, h), 0.0);
}

// Nothing is added for a carbon whose count was cleared to 0, and the call still returns true.
TEST(ExplicitHydrogensTest, NothingToAddChangesNothing) {
  auto mol = Read("[CH4]");
  AtomAt(*mol, 0)->SetImplicitHCount(0);
  mol->SetDimension(3);
  EXPECT_TRUE(ZQAddExplicitHydrogens(*mol, false, true));
  EXPECT_EQ(mol->AtomCount(), 1u);
  // Heteroatoms only leaves carbon alone.
  auto ethanol = Read("CCO");
  // Only the oxygen gains a hydrogen, giving 3 + 1 = 4 atoms, while the first carbon keeps its
  // implicit count of 3.
  EXPECT_TRUE(ZQAddExplicitHydrogens(*ethanol, true, false));
  EXPECT_EQ(ethanol->AtomCount(), 4u);
  EXPECT_EQ(AtomAt(*ethanol, 0)->GetImplicitHCount(), 3u);
}

TEST(ExplicitHydrogensTest, EveryConformerIsPlaced) {
  ZQDefaultMCMol mc;
  ZQAtomBase* o = mc.NewAtom(8u);
  o->SetImplicitHCount(2);
  mc.SetDimension(3);
  const float first[3] = {0, 0, 0}, second[3] = {5, 5, 5};
  // Each conformer carries its own oxygen position, the origin and (5, 5, 5), and both must get
  // the water geometry.
  ZQMCMolBase::Conf* c1 = mc.NewConf(first);
  ZQMCMolBase::Conf* c2 = mc.NewConf(second);
  ASSERT_TRUE(ZQAddExplicitHydrogens(mc, false, true));
  ASSERT_EQ(mc.AtomCount(), 3u);
  const std::vector<ZQAtomBase*> hs = HydrogensOf(o);
  for (ZQMCMolBase::Conf* conf : {c1, c2}) {
    EXPECT_NEAR(ZQDistanceOfAtoms(*conf, o, hs[0]), 0.95, 1e-6);
    EXPECT_NEAR(ZQAngleOfAtoms(*conf, hs[0], o, hs[1]), 104.5 * kDeg, 1e-6);
  }
  // Nothing to add: placement still runs on every conformer.
  const float onOxygen[3] = {5, 5, 5};
  // Only conformer 2's copy of the second hydrogen is moved. The next call adds no atom but still
  // places it again, at 0.95.
  c2->SetCoords(hs[1], onOxygen);
  EXPECT_TRUE(ZQAddExplicitHydrogens(mc, false, true));
  EXPECT_NEAR(ZQDistanceOfAtoms(*c2, o, hs[1]), 0.95, 1e-6);
}

TEST(ExplicitHydrogensTest, SingleHydrogenAndCarboxylOrientation) {
  auto mol = Read("CC(=O)O");
  mol->SetDimension(3);
  Put(*mol, AtomAt(*mol, 0), -1.5, 0, 0);
  Put(*mol, AtomAt(*mol, 1), 0, 0, 0);
  Put(*mol, AtomAt(*mol, 2), 0.6, 1.05, 0);
  Put(*mol, AtomAt(*mol, 3), 0.7, -1.2, 0);
  ZQAtomBase* o = AtomAt(*mol, 3);
  // Heteroatoms are treated here with the third flag off, and the hydroxyl hydrogen is then placed
  // by ZQPlaceHydrogen.
  ASSERT_TRUE(ZQAddExplicitHydrogens(*mol, true, false));
  ZQAtomBase* h = HydrogensOf(o)[0];
  // Placed although it does not sit on its oxygen.
  Put(*mol, h, 9, 9, 9);
  ASSERT_TRUE(ZQPlaceHydrogen(*mol, h));
  const double oh = ZQDistanceOfAtoms(*mol, o, h);
  EXPECT_NEAR(oh, 0.95, 1e-6);
  Put(*mol, h, 1.0, -1.5, 0.85);
  const double length = ZQDistanceOfAtoms(*mol, o, h);
  // The hydrogen is turned until the torsion H-O-C=O is 0, with the O-H length from the displaced
  // position kept.
  EXPECT_TRUE(ZQOrientCarboxylHydrogens(*mol));
  EXPECT_NEAR(ZQTorsionOfAtoms(*mol, h, o, AtomAt(*mol, 1), AtomAt(*mol, 2)), 0.0, 1e-6);
  EXPECT_NEAR(ZQDistanceOfAtoms(*mol, o, h), length, 1e-6);
  // Passing a heavy atom instead of a hydrogen makes ZQPlaceHydrogen return false.
  EXPECT_FALSE(ZQPlaceHydrogen(*mol, o));
}

TEST(ExplicitHydrogensTest, ResidueAtomsHaveTheirHydrogensNamed) {
  // The vector is static so the capture-free lambda can reach it, and it is cleared because its
  // contents outlive each run.
  static std::vector<const ZQAtomBase*> named;
  named.clear();
  ZQSetPDBHydrogenNamer([](ZQAtomBase& heavy) { named.push_back(&heavy); });
  auto mol = Read("NCC(=O)O");
  ZQResidue residue;
  // Residues go only on N (atom 0), the carbonyl C (atom 2) and the hydroxyl O (atom 4).
  ZQStoreAtomResidue(*AtomAt(*mol, 0), residue);
  ZQStoreAtomResidue(*AtomAt(*mol, 2), residue);
  ZQStoreAtomResidue(*AtomAt(*mol, 4), residue);
  ZQAddExplicitHydrogens(*mol, false, false);
  // The carbonyl carbon has no hydrogens and is not handed over.
  ASSERT_EQ(named.size(), 2u);
  EXPECT_EQ(named[0], AtomAt(*mol, 0));
  EXPECT_EQ(named[1], AtomAt(*mol, 4));
  // The hook is reset so that later tests adding hydrogens do not push into this vector.
  ZQSetPDBHydrogenNamer(nullptr);
}

// One row of the length table: atomic number, the hydrogen-count argument, and the expected
// length.
struct LengthRow {
  unsigned element, h;
  double length;
};

TEST(ExplicitHydrogensTest, BondLengthAndAngleTables) {
  const LengthRow rows[] = {
      {1, 3, 0.75},  {3, 3, 1.6},   {53, 3, 1.6},  {77, 3, 1.6},  {5, 3, 1.2},   {6, 1, 1.06},
      {6, 2, 1.08},  {6, 3, 1.1},   {6, 0, 1.1},   {7, 3, 1.0},   {8, 3, 0.95},  {9, 3, 0.9},
      {11, 3, 1.89}, {14, 3, 1.48}, {15, 3, 1.42}, {16, 3, 1.3},  {17, 3, 1.27}, {26, 3, 1.61},
      {78, 3, 1.61}, {30, 3, 1.62}, {32, 3, 1.53}, {33, 3, 1.52}, {34, 3, 1.46}, {35, 3, 1.4},
      {42, 3, 1.68}, {75, 3, 1.68}, {45, 3, 1.58}, {52, 3, 1.7},  {73, 3, 1.77}, {74, 3, 1.73},
      {76, 3, 1.66}, {92, 3, 1.5},  {0, 3, 1.5},   {7, 1, 1.0}};
  ZQDefaultMol mol;
  // One atom is reused and only its atomic number changes from row to row.
  ZQAtomBase* atom = mol.NewAtom(6u);
  for (const LengthRow& row : rows) {
    atom->SetAtomicNumber(row.element);
    // The comparison is exact, so each length must come back exactly as listed, including the
    // carbon values that depend on the second argument (1.06, 1.08, 1.1).
    EXPECT_EQ(ZQHydrogenBondLength(atom, row.h), row.length) << row.element << " " << row.h;
  }
  struct AngleRow {
    const char* smiles;
    unsigned h;
    double degrees;
  };
  // The angle at atom 0 towards atom 1.
  const AngleRow angles[] = {{"N(=C)C", 2, 112},  {"N(C)C", 3, 109.5}, {"O[H]", 3, 104.5},
                             {"OC", 3, 109.5},    {"P(=C)C", 2, 103},  {"P(C)C", 2, 120},
                             {"S(C)C", 3, 102},   {"[SH](=C)C", 2, 120},  {"C(C)(C)C", 2, 120},
                             {"N(=C)C(C)", 3, 112}};
  // Atoms 0 and 1 of each SMILES are the centre and the neighbour the angle is measured towards.
  for (const AngleRow& row : angles) {
    auto m = Read(row.smiles);
    EXPECT_NEAR(ZQHydrogenBondAngle(AtomAt(*m, 0), AtomAt(*m, 1), row.h), row.degrees * kDeg,
                1e-12)
        << row.smiles;
  }
}

}  // namespace
