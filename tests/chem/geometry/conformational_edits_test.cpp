/*
 * Tests the conformational edits (setting torsions, stretching bonds, bending angles, perturbing
 * torsions and inverting stereocentres) on hand-placed molecules and on 3D ligand files. Small
 * helpers find atoms by index, copy all coordinates into a flat float array and compare single
 * points bit for bit, so a test can tell exactly which atoms an edit left alone. Each test places
 * coordinates and perceives ring membership before it calls an edit. The parametrised suite runs
 * each ligand through hydrogen placement, torsions on every rotor, perturbation and inversion,
 * checking bond lengths and stereo after each step.
 */
#include "chem/geometry/conformational_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/geometry/coordinate_measures.h"
#include "chem/geometry/graph_utilities.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/model/rotor.h"
#include "chem/notation/chirality.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/explicit_hydrogens.h"
#include "chem/perceive/hybridization.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/ring_perception.h"
#include "support/test_data.h"

namespace {

using namespace ROVeza;

constexpr double kPi = 3.14159265358979323846;

// Linear scan by GetIdx; gives nullptr when no atom has the index, so callers pass only indices
// the molecule has.
ZQAtomBase* Atom(const ZQMolBase& mol, unsigned idx) {
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetIdx() == idx) return a.Target();
  return nullptr;
}

void Put(ZQMolBase& mol, unsigned idx, double x, double y, double z) {
  const double p[3] = {x, y, z};
  mol.SetCoords(Atom(mol, idx), p);
}

// The buffer holds three floats per index up to AtomIdxLimit, so atom i always sits at offset 3 *
// i even if indices have gaps.
std::vector<float> Coords(const ZQMolBase& mol) {
  std::vector<float> c(3 * static_cast<std::size_t>(mol.AtomIdxLimit()));
  mol.GetCoords(c.data());
  return c;
}

// memcmp asks for identical bits, not closeness: any movement at all, even a rounding change,
// fails the check.
bool SamePoint(const std::vector<float>& a, const std::vector<float>& b, unsigned idx) {
  return std::memcmp(&a[3 * idx], &b[3 * idx], 3 * sizeof(float)) == 0;
}

// Butane, zig-zag, with its hydrogens placed.
std::unique_ptr<ZQDefaultMol> Butane() {
  auto mol = std::make_unique<ZQDefaultMol>();
  // The SMILES gives the four carbons indices 0 to 3, which the Put calls below rely on.
  EXPECT_TRUE(ZQReadSmilesString(*mol, "CCCC"));
  mol->SetDimension(3);
  Put(*mol, 0, -1.9, 1.2, 0.1);
  Put(*mol, 1, -0.75, 0.25, 0);
  Put(*mol, 2, 0.75, 0.25, 0);
  Put(*mol, 3, 1.9, -0.7, 0.4);
  // Carbon coordinates come first, because hydrogens are placed from the positions of their heavy
  // atoms.
  EXPECT_TRUE(ZQAddExplicitHydrogens(*mol, false, true));
  // Ring membership is perceived after the hydrogens exist, so it covers every atom an edit may
  // move.
  ZQPerceiveRingMembership(*mol);
  return mol;
}

TEST(ConformationalEditsTest, ButaneTorsionTurnsOnlyTheFarSide) {
  // Three targets: plus and minus 60 degrees, and 3.0 radians, close to anti.
  for (double target : {kPi / 3, -kPi / 3, 3.0}) {
    auto mol = Butane();
    const std::vector<float> before = Coords(*mol);
    ZQAtomBase* c[4] = {Atom(*mol, 0), Atom(*mol, 1), Atom(*mol, 2), Atom(*mol, 3)};
    ASSERT_TRUE(ZQMolSetTorsion(*mol, c[0], c[1], c[2], c[3], target));
    EXPECT_NEAR(ZQTorsionOfAtoms(*mol, c[0], c[1], c[2], c[3]), target, 1e-5);
    const std::vector<float> after = Coords(*mol);
    for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol->IterAtoms()); !a.AtEnd(); ++a) {
      // The near side is C0, C1 and the hydrogens on them; it must keep its exact bits, so only
      // the C2 side may turn.
      const bool nearSide = a.Target() == c[0] || a.Target() == c[1] ||
                            (a->IsElementH() && (a->HasNeighbour(c[0]) || a->HasNeighbour(c[1])));
      if (nearSide) {
        EXPECT_TRUE(SamePoint(before, after, a->GetIdx())) << a->GetIdx();
      }
    }
  }
}

TEST(ConformationalEditsTest, RefusedTorsionsChangeNothing) {
  ZQDefaultMol ring;
  ASSERT_TRUE(ZQReadSmilesString(ring, "C1CCCCC1"));
  for (unsigned i = 0; i < 6; ++i)
    Put(ring, i, 1.5 * std::cos(i * kPi / 3), 1.5 * std::sin(i * kPi / 3), i % 2 ? 0.25 : -0.25);
  ZQPerceiveRingMembership(ring);
  const std::vector<float> before = Coords(ring);
  // C1-C2 is a ring bond, so no side can turn alone; the refusal must leave every coordinate as it
  // was.
  EXPECT_FALSE(ZQMolSetTorsion(ring, Atom(ring, 0), Atom(ring, 1), Atom(ring, 2), Atom(ring, 3), 1));
  EXPECT_EQ(Coords(ring), before);
  // Stretching a ring bond is refused for the same reason.
  EXPECT_FALSE(ZQStretchBond(ring, Atom(ring, 0), Atom(ring, 1), 2.0));
  ZQDefaultMol line;
  ASSERT_TRUE(ZQReadSmilesString(line, "CCCC"));
  Put(line, 0, -2, 0, 0);
  Put(line, 1, -1, 0, 0);
  Put(line, 2, 0, 0, 0);
  // Atoms 0, 1 and 2 lie on the x axis, so the first three atoms of the torsion give no plane and
  // it is refused.
  Put(line, 3, 1, 1, 0);
  ZQPerceiveRingMembership(line);
  const std::vector<float> straight = Coords(line);
  EXPECT_FALSE(ZQMolSetTorsion(line, Atom(line, 0), Atom(line, 1), Atom(line, 2), Atom(line, 3), 1));
  EXPECT_EQ(Coords(line), straight);
}

TEST(ConformationalEditsTest, StretchMovesOnlyTheHydrogen) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "C"));
  mol.SetDimension(3);
  ASSERT_TRUE(ZQAddExplicitHydrogens(mol, false, true));
  const std::vector<float> before = Coords(mol);
  // Atom 0 is the carbon and atom 2 one of the four hydrogens; only that hydrogen should move
  // along the bond.
  ASSERT_TRUE(ZQStretchBond(mol, Atom(mol, 0), Atom(mol, 2), 1.5));
  EXPECT_NEAR(ZQDistanceOfAtoms(mol, Atom(mol, 0), Atom(mol, 2)), 1.5, 1e-6);
  const std::vector<float> after = Coords(mol);
  for (unsigned i : {0u, 1u, 3u, 4u}) EXPECT_TRUE(SamePoint(before, after, i)) << i;
  // Atoms 1 and 2 are both hydrogens on the carbon and share no bond, so the stretch is refused.
  EXPECT_FALSE(ZQStretchBond(mol, Atom(mol, 1), Atom(mol, 2), 1.0));
}

TEST(ConformationalEditsTest, BendingLinearAndGivenAxes) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "CCC"));
  Put(mol, 0, -1, 0, 0);
  Put(mol, 1, 0, 0, 0);
  Put(mol, 2, 1, 0, 0);
  ZQPerceiveRingMembership(mol);
  // An all-zero axis lets the function choose one for a straight angle and write it back here.
  double axis[3] = {0, 0, 0};
  ASSERT_TRUE(ZQBendBondAngle(mol, Atom(mol, 0), Atom(mol, 1), Atom(mol, 2), kPi / 2, axis));
  EXPECT_NEAR(ZQAngleOfAtoms(mol, Atom(mol, 0), Atom(mol, 1), Atom(mol, 2)), kPi / 2, 1e-6);
  // v = x has its smallest component on y: the axis is x-bar cross y.
  EXPECT_EQ(axis[2], -1.0);
  double p[3];
  mol.GetCoords(Atom(mol, 2), p);
  // The end atom goes from (1, 0, 0) to (0, 1, 0), one unit from the centre, at a right angle.
  EXPECT_NEAR(p[1], 1.0, 1e-6);
  // A non-unit axis is used as given: the normalised quaternion of
  // (cos 15, 0, 0, 2 sin 15) turns by 2 atan(2 tan 15) about +z, towards a.
  double given[3] = {0, 0, 2};
  ASSERT_TRUE(ZQBendBondAngle(mol, Atom(mol, 0), Atom(mol, 1), Atom(mol, 2), 2 * kPi / 3, given));
  const double turned = 2 * std::atan(2 * std::tan(kPi / 12));
  // Worked: tan 15 degrees is 0.268, doubled 0.536, atan 28.2, doubled 56.4; the 90 degree angle
  // closes to about 33.6 degrees.
  EXPECT_NEAR(ZQAngleOfAtoms(mol, Atom(mol, 0), Atom(mol, 1), Atom(mol, 2)), kPi / 2 - turned,
              1e-6);
  // The caller's axis array is left unscaled.
  EXPECT_EQ(given[2], 2.0);
}

TEST(ConformationalEditsTest, PerturbingWithoutAngleOrRotors) {
  auto mol = Butane();
  const std::vector<float> before = Coords(*mol);
  // A zero angle still returns true, and the float vectors compare equal, so nothing moved at all.
  EXPECT_TRUE(ZQPerturbTorsions(*mol, 0.0));
  EXPECT_EQ(Coords(*mol), before);
  ZQDefaultMol ethane;
  ASSERT_TRUE(ZQReadSmilesString(ethane, "CC"));
  ZQPerceiveRingMembership(ethane);
  // Ethane gives no rotor to perturb, which is reported as false.
  EXPECT_FALSE(ZQPerturbTorsions(ethane, 1.0));
}

// Signed volume of (r1 - x, r2 - x, w - x).
double Volume(const ZQMolBase& mol, unsigned x, unsigned r1, unsigned r2, unsigned w) {
  // Triple product a . (b x c). With the tetrahedron below (x at origin, r1 (1,1,1), r2 (-1,-1,1),
  // w (-1,1,-1)) it is -4; inversion must give +4.
  double p[4][3];
  const unsigned idx[4] = {x, r1, r2, w};
  for (int i = 0; i < 4; ++i) mol.GetCoords(Atom(mol, idx[i]), p[i]);
  double a[3], b[3], c[3];
  for (int k = 0; k < 3; ++k) {
    a[k] = p[1][k] - p[0][k];
    b[k] = p[2][k] - p[0][k];
    c[k] = p[3][k] - p[0][k];
  }
  return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
         a[2] * (b[0] * c[1] - b[1] * c[0]);
}

TEST(ConformationalEditsTest, InversionSwapsTheOtherBranches) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQReadSmilesString(mol, "C(F)(Cl)(Br)I"));
  // A regular tetrahedron: every neighbour is sqrt(3) from the centre, checked again after
  // inversion.
  Put(mol, 0, 0, 0, 0);
  Put(mol, 1, 1, 1, 1);
  Put(mol, 2, -1, -1, 1);
  Put(mol, 3, -1, 1, -1);
  Put(mol, 4, 1, -1, -1);
  ZQPerceiveRingMembership(mol);
  const double volume = Volume(mol, 0, 1, 2, 3);
  // Dimension 3 is set before stereo is read from coordinates.
  mol.SetDimension(3);
  ASSERT_TRUE(ZQSetAtomStereoFromCoordinates(mol));
  std::vector<ZQAtomBase*> nbrs;
  for (unsigned k = 1; k < 5; ++k) nbrs.push_back(Atom(mol, k));
  const unsigned stereo = Atom(mol, 0)->GetStereo(nbrs, ZQTagAtomStereo);
  ASSERT_NE(stereo, 0u);
  double br[3], i[3];
  mol.GetCoords(Atom(mol, 3), br);
  mol.GetCoords(Atom(mol, 4), i);
  ASSERT_TRUE(ZQInvertAtomConfiguration(mol, Atom(mol, 0)));
  EXPECT_NEAR(Volume(mol, 0, 1, 2, 3), -volume, 1e-5);
  // The chirality flag is cleared before stereo is read from the coordinates again.
  mol.SetFlags(ZQMolFlagChirality, false);
  ASSERT_TRUE(ZQSetAtomStereoFromCoordinates(mol));
  // The stereo codes checked here are 2 and 3 (see the ligand test), so 5 - stereo is the other
  // one.
  EXPECT_EQ(Atom(mol, 0)->GetStereo(nbrs, ZQTagAtomStereo), 5 - stereo);
  double p[3];
  mol.GetCoords(Atom(mol, 3), p);
  // Inversion swaps the places of Br and I, the two branches not used as references.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], i[k], 1e-5);
  mol.GetCoords(Atom(mol, 4), p);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], br[k], 1e-5);
  for (unsigned a = 1; a < 5; ++a)
    EXPECT_NEAR(ZQDistanceOfAtoms(mol, Atom(mol, 0), Atom(mol, a)), std::sqrt(3.0), 1e-5);
  // References in line: refused.
  Put(mol, 2, -1, -1, -1);
  EXPECT_FALSE(ZQInvertAtomConfiguration(mol, Atom(mol, 0)));
}

// Conformers read and set torsions through the installed services.
TEST(ConformationalEditsTest, ConformerTorsionsAreInstalled) {
  // A four-carbon chain built atom by atom, with one conformer holding the butane carbon
  // coordinates.
  ZQDefaultMCMol mc;
  ZQAtomBase* atoms[4];
  for (ZQAtomBase*& a : atoms) a = mc.NewAtom(6u);
  for (int i = 0; i < 3; ++i) mc.NewBond(atoms[i], atoms[i + 1], 1);
  const float coords[12] = {-1.9f, 1.2f, 0, -0.75f, 0.25f, 0, 0.75f, 0.25f, 0, 1.9f, -0.7f, 0.4f};
  ZQMCMolBase::Conf* conf = mc.NewConf(coords);
  ZQPerceiveRingMembership(mc);
  ASSERT_TRUE(conf->SetTorsion(atoms[0], atoms[1], atoms[2], atoms[3], 1.0));
  EXPECT_NEAR(conf->GetTorsion(atoms[0], atoms[1], atoms[2], atoms[3]), 1.0, 1e-5);
  // Atom 0 is on the side that stays, so its first coordinate keeps its exact float value.
  EXPECT_EQ(conf->CoordArray()[0], -1.9f);
}

// The 3D ligands: hydrogens added and placed, every rotor set to a table of
// torsions, torsions perturbed and stereocentres inverted.
class LigandEditsTest : public testing::TestWithParam<const char*> {};

// Compares in bond iteration order against BondLengths output, so no bond may be added or removed
// between the two calls.
bool BondLengthsKept(const ZQMolBase& mol, const std::vector<double>& lengths, double tolerance) {
  std::size_t i = 0;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b, ++i)
    if (std::fabs(ZQDistanceOfAtoms(mol, b->GetBeginAtom(), b->GetEndAtom()) - lengths[i]) >
        tolerance)
      return false;
  return true;
}

std::vector<double> BondLengths(const ZQMolBase& mol) {
  std::vector<double> lengths;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    lengths.push_back(ZQDistanceOfAtoms(mol, b->GetBeginAtom(), b->GetEndAtom()));
  return lengths;
}

// One entry per non-hydrogen atom, in iteration order; 0 where no stereo is set or fewer than
// three heavy neighbours remain. Added hydrogens thus change neither its length nor its values.
std::vector<unsigned> AtomStereo(ZQMolBase& mol) {
  ZQSetAtomStereoFromCoordinates(mol);
  std::vector<unsigned> stereo;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    if (a->IsElementH()) continue;
    std::vector<ZQAtomBase*> heavy;
    for (ZQSystem::ZQIterHolder<ZQAtomBase> n(a->IterNbrs()); !n.AtEnd(); ++n)
      if (!n->IsElementH()) heavy.push_back(n.Target());
    stereo.push_back(a->HasStereoSpecified(ZQTagAtomStereo) && heavy.size() >= 3
                         ? a->GetStereo(heavy, ZQTagAtomStereo)
                         : 0u);
  }
  return stereo;
}

TEST_P(LigandEditsTest, EditsKeepGeometry) {
  zqmolistream in;
  ASSERT_TRUE(in.open(vk_test_support::TestDataPath(std::string("sdf/rdkit-data/") + GetParam())));
  ZQDefaultMol mol;
  unsigned read = 0, rotors = 0, inverted = 0;
  const double table[] = {-3.0, -kPi / 2, -0.4, 0.0, 1.1, kPi / 2, 2.9};
  while (ZQStreamReadMol(in, mol)) {
    ++read;
    // Hydrogens become implicit counts, so the test can add them back itself and count them.
    ZQFoldExplicitHydrogens(mol, false, false, false);
    ZQPerceiveRingMembership(mol);
    const std::vector<unsigned> stereoBefore = AtomStereo(mol);
    // Hydrogens: one per implicit hydrogen, at the standard length.
    unsigned implicitTotal = 0;
    std::vector<ZQAtomBase*> heavy;
    for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
      implicitTotal += a->GetImplicitHCount();
      heavy.push_back(a.Target());
    }
    const unsigned atomsBefore = mol.AtomCount();
    std::vector<unsigned> hybrid;
    for (ZQAtomBase* a : heavy) hybrid.push_back(ZQAtomHybridization(a));
    // The result says whether positions were given; lengths are checked only then.
    const bool placed = ZQAddExplicitHydrogens(mol, false, true);
    EXPECT_EQ(mol.AtomCount(), atomsBefore + implicitTotal);
    for (std::size_t i = 0; i < heavy.size(); ++i)
      for (ZQSystem::ZQIterHolder<ZQAtomBase> n(heavy[i]->IterNbrs()); !n.AtEnd(); ++n) {
        // New hydrogens are the atoms whose index is at least the old count, so the original atoms
        // are skipped.
        if (!n->IsElementH() || n->GetIdx() < atomsBefore) continue;
        const double d = ZQDistanceOfAtoms(mol, heavy[i], n.Target());
        if (placed) {
          EXPECT_NEAR(d, ZQHydrogenBondLength(heavy[i], hybrid[i]), 1e-5);
        }
      }
    EXPECT_EQ(AtomStereo(mol), stereoBefore) << read;
    // Perceived again so the new hydrogens have ring membership before torsions are set.
    ZQPerceiveRingMembership(mol);
    // Torsions of every rotor.
    const std::vector<double> lengths = BondLengths(mol);
    for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) {
      if (!ZQIsRotorBond(*b.Target(), false)) continue;
      ZQAtomBase* bb = b->GetBeginAtom();
      ZQAtomBase* cc = b->GetEndAtom();
      // aa and dd are the first heavy neighbours on each side of the rotor, defining the torsion.
      ZQAtomBase* aa = nullptr;
      ZQAtomBase* dd = nullptr;
      for (ZQSystem::ZQIterHolder<ZQAtomBase> n(bb->IterNbrs()); !n.AtEnd() && !aa; ++n)
        if (n.Target() != cc && !n->IsElementH()) aa = n.Target();
      for (ZQSystem::ZQIterHolder<ZQAtomBase> n(cc->IterNbrs()); !n.AtEnd() && !dd; ++n)
        if (n.Target() != bb && !n->IsElementH()) dd = n.Target();
      ASSERT_TRUE(aa && dd);
      ++rotors;
      for (double angle : table) {
        std::vector<unsigned> fixed;
        // Collected before the edit: these atoms must keep their exact coordinates through the
        // torsion change.
        for (ZQSystem::ZQIterHolder<ZQAtomBase> s(ZQAtomsBeyondBond(cc, bb)); !s.AtEnd(); ++s)
          fixed.push_back(s->GetIdx());
        const std::vector<float> before = Coords(mol);
        if (!ZQMolSetTorsion(mol, aa, bb, cc, dd, angle)) continue;  // collinear
        const double got = ZQTorsionOfAtoms(mol, aa, bb, cc, dd);
        // remainder folds the difference into about -pi to pi, so -3.383 read back for a target of
        // 2.9 counts as equal.
        EXPECT_NEAR(std::remainder(got - angle, 2 * kPi), 0.0, 1e-4) << read;
        const std::vector<float> after = Coords(mol);
        bool kept = true;
        for (unsigned i : fixed) kept = kept && SamePoint(before, after, i);
        EXPECT_TRUE(kept) << read;
      }
    }
    // All rotors set, every bond must still have its original length within 1e-4.
    EXPECT_TRUE(BondLengthsKept(mol, lengths, 1e-4)) << read;
    // Perturbation keeps bond lengths and every ring's geometry (all
    // distances between atoms of one ring system stay).
    std::vector<float> before = Coords(mol);
    ZQPerturbTorsions(mol, 1.0);
    EXPECT_TRUE(BondLengthsKept(mol, lengths, 1e-4)) << read;
    std::vector<float> after = Coords(mol);
    for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b) {
      if (!b->IsInRing()) continue;
      // The angle-defining neighbours of a ring bond within the ring.
      for (ZQSystem::ZQIterHolder<ZQAtomBase> n(b->GetEndAtom()->IterNbrs()); !n.AtEnd(); ++n) {
        if (n.Target() == b->GetBeginAtom() || !n->IsInRing()) continue;
        const float* p = &before[0];
        const float* q = &after[0];
        // i and j are two ring neighbours of one atom; their distance fixes that ring angle, so it
        // must not change.
        const unsigned i = b->GetBeginAtom()->GetIdx(), j = n->GetIdx();
        const double d0 = ZQDistanceOfPoints(p + 3 * i, p + 3 * j);
        const double d1 = ZQDistanceOfPoints(q + 3 * i, q + 3 * j);
        EXPECT_NEAR(d0, d1, 1e-4) << read;
      }
    }
    // Inversion of every stereocentre that allows it.
    const std::vector<unsigned> stereo = AtomStereo(mol);
    std::size_t k = 0;
    std::vector<ZQAtomBase*> centres;
    // An amine nitrogen, protonated or not, inverts: coordinates give it no
    // configuration (a parity from the file stays as it was), so it is left
    // out here.
    const auto amine = [](const ZQAtomBase* a) {
      if (a->GetAtomicNumber() != 7) return false;
      // Neutral with three neighbours, or positive with at least one hydrogen and four neighbours.
      return (a->GetFormalCharge() == 0 && a->GetConnectivity() == 3) ||
             (a->GetFormalCharge() == 1 && a->GetHCount() >= 1 && a->GetConnectivity() == 4);
    };
    for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
      if (!a->IsElementH() && stereo[k++] != 0 && a->IsChiral() && !amine(a.Target())) centres.push_back(a.Target());
    for (ZQAtomBase* centre : centres) {
      std::vector<ZQAtomBase*> nbrs;
      for (ZQSystem::ZQIterHolder<ZQAtomBase> n(centre->IterNbrs()); !n.AtEnd(); ++n)
        if (!n->IsElementH()) nbrs.push_back(n.Target());
      const unsigned was = centre->GetStereo(nbrs, ZQTagAtomStereo);
      // An inversion may be refused, for example with references in line; such centres are not
      // counted.
      if (!ZQInvertAtomConfiguration(mol, centre)) continue;
      ++inverted;
      EXPECT_TRUE(BondLengthsKept(mol, lengths, 1e-4)) << read;
      mol.SetFlags(ZQMolFlagChirality, false);
      ZQSetAtomStereoFromCoordinates(mol);
      // A successful inversion turns code 3 into 2 and any other code into 3.
      EXPECT_EQ(centre->GetStereo(nbrs, ZQTagAtomStereo), was == 3 ? 2u : 3u) << read;
    }
  }
  // Each file must give more than ten molecules, more rotors than molecules and at least one
  // inversion.
  EXPECT_GT(read, 10u);
  EXPECT_GT(rotors, read);
  EXPECT_GT(inverted, 0u);
}

// One instance per ligand file, passed to the test as GetParam.
INSTANTIATE_TEST_SUITE_P(Ligands, LigandEditsTest,
                         testing::Values("egfr.sdf", "cdk2.sdf", "bzr.sdf"));

}  // namespace
