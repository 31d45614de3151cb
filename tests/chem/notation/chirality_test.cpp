#include "chem/notation/chirality.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "chem/model/mol_impl.h"
#include "chem/model/property_tags.h"
#include "chem/notation/canonical_ranking.h"
#include "chem/notation/smiles_reader.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"

namespace {

using namespace ROVeza;

std::unique_ptr<ZQDefaultMol> Read(const std::string& smiles) {
  auto mol = std::make_unique<ZQDefaultMol>();
  EXPECT_TRUE(ZQReadSmilesString(*mol, smiles, false)) << smiles;
  ZQPerceiveRingMembership(*mol);
  ZQMarkAromaticAtomsAndBonds(*mol, ZQAromaticModelDefault, true, 0, false);
  return mol;
}

ZQAtomBase* Atom(const ZQMolBase& mol, unsigned idx) {
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetIdx() == idx) return a.Target();
  return nullptr;
}

ZQBondBase* Bond(const ZQMolBase& mol, unsigned idx) {
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    if (b->GetIdx() == idx) return b.Target();
  return nullptr;
}

ZQBondBase* FirstDoubleBond(const ZQMolBase& mol) {
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    if (b->GetOrder() == 2) return b.Target();
  return nullptr;
}

void Place(ZQMolBase& mol, const std::vector<std::array<float, 3>>& coords, int dimension) {
  for (unsigned i = 0; i < coords.size(); ++i) mol.SetCoords(Atom(mol, i), coords[i].data());
  mol.SetDimension(dimension);
}

std::vector<ZQAtomBase*> Nbrs(const ZQAtomBase* atom) {
  std::vector<ZQAtomBase*> out;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> n(atom->IterNbrs()); !n.AtEnd(); ++n)
    out.push_back(n.Target());
  return out;
}

TEST(ChiralityTest, SymmetryClassesArePositionsOfClassHeads) {
  auto mol = Read("CCC");
  ASSERT_TRUE(ZQAssignSymmetryClasses(*mol, false, false));
  EXPECT_EQ(Atom(*mol, 0)->GetSymmetryClass(), 1u);
  EXPECT_EQ(Atom(*mol, 1)->GetSymmetryClass(), 3u);
  EXPECT_EQ(Atom(*mol, 2)->GetSymmetryClass(), 1u);
  ZQDefaultMol empty;
  EXPECT_FALSE(ZQAssignSymmetryClasses(empty, false, false));
}

TEST(ChiralityTest, StereogenicAtoms) {
  struct Case {
    const char* smiles;
    unsigned atom;
    bool chiral;
  } cases[] = {
      {"CCC(C)O", 2, true},          // butan-2-ol
      {"CC(C)O", 1, false},          // propan-2-ol: two methyls of one class
      {"[13CH3]C(C)O", 1, true},     // classes are isotope-aware
      {"CN(CC)CCC", 1, true},        // tertiary amine, sp3
      {"CN(C)CC", 1, false},         // two methyls
      {"CC(=O)N(C)CC", 3, false},    // amide nitrogen is planar
      {"CS(=O)CC", 1, true},         // sulfoxide: a heavier centre with =O is tested
      {"CS(=O)C", 1, false},
      {"CP(=O)(OC)CC", 1, true},
      {"CC(=C)CC", 1, false},        // a carbon centre with a double bond
      {"CC[C@@H](C)O", 2, true},
      {"c1ccccc1C(C)O", 6, true},
      {"c1ccccc1C(C)O", 0, false},   // aromatic
      {"CC(C)(C)CC", 1, false},
  };
  for (const Case& c : cases) {
    auto mol = Read(c.smiles);
    EXPECT_TRUE(ZQMarkChiralAtomsAndBonds(*mol));
    EXPECT_TRUE(mol->TestFlags(ZQMolFlagChirality));
    EXPECT_EQ(Atom(*mol, c.atom)->IsChiral(), c.chiral) << c.smiles;
  }
}

TEST(ChiralityTest, SecondaryAmineNitrogenKeepsItsMark) {
  for (bool before : {false, true}) {
    auto mol = Read("CNCC");
    Atom(*mol, 1)->SetChiral(before);
    ZQMarkChiralAtomsAndBonds(*mol);
    EXPECT_EQ(Atom(*mol, 1)->IsChiral(), before);
  }
}

TEST(ChiralityTest, StereogenicDoubleBonds) {
  struct Case {
    const char* smiles;
    bool chiral;
  } cases[] = {
      {"CC=CC", true},            // but-2-ene
      {"CC=C(C)C", false},        // 2-methylbut-2-ene
      {"C=CC", false},            // terminal =CH2
      {"CC=C=CC", false},         // allene centre
      {"C1=CCCCCC1", false},      // smallest ring 7
      {"C1=CCCCCCC1", true},      // smallest ring 8
      {"CC=C(F)Cl", true},
      {"CC=NO", true},
      {"CC=CC#N", true},
      {"[H]C(C)=C([H])C", true},  // explicit hydrogens
      {"[2H]C(C)=CC", true},      // an isotopic hydrogen is a substituent
      {"[2H]C([2H])=CC", false},
  };
  for (const Case& c : cases) {
    auto mol = Read(c.smiles);
    ZQMarkChiralAtomsAndBonds(*mol);
    ZQBondBase* dbl = FirstDoubleBond(*mol);
    ASSERT_NE(dbl, nullptr) << c.smiles;
    EXPECT_EQ(dbl->IsChiral(), c.chiral) << c.smiles;
  }
}

TEST(ChiralityTest, DoubleBondEnds) {
  auto mol = Read("C=C(C)C(C)=C=CC#CC");
  EXPECT_FALSE(ZQCanBeDoubleBondStereoEnd(Atom(*mol, 0)));  // two implicit H
  EXPECT_TRUE(ZQCanBeDoubleBondStereoEnd(Atom(*mol, 1)));
  EXPECT_FALSE(ZQCanBeDoubleBondStereoEnd(Atom(*mol, 5)));  // two double bonds
  EXPECT_FALSE(ZQCanBeDoubleBondStereoEnd(Atom(*mol, 2)));  // only one position
  auto two = Read("[H]C([H])=CC");
  EXPECT_FALSE(ZQCanBeDoubleBondStereoEnd(Atom(*two, 1)));  // two plain hydrogens
}

TEST(ChiralityTest, OddCumulatedChainsAreStereogenicAtTheirMiddleBond) {
  struct Case {
    const char* smiles;
    std::vector<unsigned> chiral;  // indices of the bonds marked chiral
  } cases[] = {
      {"CC=C=C=CC", {2}},           // hexa-2,3,4-triene: the middle bond only
      {"CC=C=C=C=C=CC", {3}},       // five cumulated double bonds
      {"CC=C=CC", {}},              // an allene has no middle bond
      {"CC=C=C=CC=CC", {2, 5}},     // a triene and a plain double bond
      {"CC=C=C=C(C)C", {}},         // one end with two methyl groups
      {"C=C=C=CC", {}},             // a terminal =CH2 end
      {"C1=C=C=C1", {}},            // a ring of centres has no ends
  };
  for (const Case& c : cases) {
    auto mol = Read(c.smiles);
    ZQMarkChiralAtomsAndBonds(*mol);
    std::vector<unsigned> chiral;
    for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol->IterBonds()); !b.AtEnd(); ++b)
      if (b->IsChiral()) chiral.push_back(b->GetIdx());
    EXPECT_EQ(chiral, c.chiral) << c.smiles;
  }
}

TEST(ChiralityTest, PerceptionRunsOncePerEdit) {
  ZQDefaultMol empty;
  EXPECT_TRUE(ZQMarkChiralAtomsAndBonds(empty));
  EXPECT_FALSE(empty.TestFlags(ZQMolFlagChirality));

  auto mol = Read("CCC(C)O");
  ZQMarkChiralAtomsAndBonds(*mol);
  Atom(*mol, 2)->SetChiral(false);
  ZQMarkChiralAtomsAndBonds(*mol);
  EXPECT_FALSE(Atom(*mol, 2)->IsChiral());
  mol->SetFlags(ZQMolFlagChirality, false);
  ZQMarkChiralAtomsAndBonds(*mol);
  EXPECT_TRUE(Atom(*mol, 2)->IsChiral());
}

TEST(ChiralityTest, StaleClassOfAFoldedHydrogenCountsAsUnique) {
  // Classes come from perception; a hydrogen that is folded keeps whatever
  // it held, here far beyond the class array.
  auto mol = Read("[H]C(F)(Cl)Br");
  Atom(*mol, 0)->SetSymmetryClass(1000000);
  ZQMarkChiralAtomsAndBonds(*mol);
  EXPECT_TRUE(Atom(*mol, 1)->IsChiral());
}

// Butan-2-ol with its centre at the origin and the neighbours (C0, O2, C3 in
// bond-list order) at corners of a tetrahedron.
std::unique_ptr<ZQDefaultMol> Butanol(float mirror) {
  auto mol = Read("CC(O)CC");
  Place(*mol,
        {{{1, 1, mirror}}, {{0, 0, 0}}, {{1, -1, -mirror}}, {{-1, 1, -mirror}}, {{-2, 2, 0}}},
        3);
  return mol;
}

TEST(StereoFromCoordinatesTest, AtomStereoFollowsTheTorsionSign) {
  // torsion(C0, C1, O2, C3) is negative for this frame: value 3.
  auto mol = Butanol(1);
  EXPECT_TRUE(ZQSetAtomStereoFromCoordinates(*mol));
  ZQAtomBase* centre = Atom(*mol, 1);
  EXPECT_EQ(centre->GetStereo(Nbrs(centre), ZQTagAtomStereo), 3u);
  auto mirrored = Butanol(-1);
  EXPECT_TRUE(ZQSetStereoFromCoordinates(*mirrored));
  centre = Atom(*mirrored, 1);
  EXPECT_EQ(centre->GetStereo(Nbrs(centre), ZQTagAtomStereo), 2u);
  // Propan-2-ol in the same frame is not chiral: nothing stored.
  auto achiral = Read("CC(O)C");
  Place(*achiral, {{{1, 1, 1}}, {{0, 0, 0}}, {{1, -1, -1}}, {{-1, 1, -1}}}, 3);
  ZQSetAtomStereoFromCoordinates(*achiral);
  EXPECT_FALSE(Atom(*achiral, 1)->HasStereoSpecified(ZQTagAnyStereo));
}

TEST(StereoFromCoordinatesTest, FlatAndZeroTorsionCentres) {
  // Torsion exactly 0: value 3.
  auto zero = Read("CC(O)CC");
  Place(*zero, {{{1, 0, 0}}, {{0, 0, 0}}, {{0, 1, 0}}, {{1, 1, 0}}, {{2, 1, 0}}}, 3);
  ZQSetAtomStereoFromCoordinates(*zero);
  ZQAtomBase* centre = Atom(*zero, 1);
  EXPECT_EQ(centre->GetStereo(Nbrs(centre), ZQTagAtomStereo), 3u);
  // A planar centre (torsion pi) gets none.
  auto flat = Read("CC(O)CC");
  Place(*flat, {{{1, 0, 0}}, {{0, 0, 0}}, {{0, 1, 0}}, {{-1, 1, 0}}, {{-2, 1, 0}}}, 3);
  ZQSetAtomStereoFromCoordinates(*flat);
  EXPECT_FALSE(Atom(*flat, 1)->HasStereoSpecified(ZQTagAnyStereo));
}

// But-2-ene drawn in the plane with the last carbon at the given place.
std::unique_ptr<ZQDefaultMol> Butene(std::array<float, 3> last, int dimension) {
  auto mol = Read("CC=CC");
  Place(*mol, {{{-0.7f, 1.2f, 0}}, {{0, 0, 0}}, {{1.34f, 0, 0}}, last}, dimension);
  return mol;
}

unsigned BondStereo(const ZQMolBase& mol, unsigned bond, unsigned ref1, unsigned ref2) {
  return Bond(mol, bond)->GetStereo({Atom(mol, ref1), Atom(mol, ref2)}, ZQTagBondStereo);
}

TEST(StereoFromCoordinatesTest, BondStereoFromADrawing) {
  auto cis = Butene({{2.04f, 1.2f, 0}}, 2);
  EXPECT_FALSE(ZQSetStereoFromCoordinates(*cis));  // dimension 2: nothing
  EXPECT_EQ(BondStereo(*cis, 1, 0, 3), 0u);
  EXPECT_TRUE(ZQSetBondStereoFromCoordinates(*cis, nullptr));
  EXPECT_EQ(BondStereo(*cis, 1, 0, 3), ZQBondStereoCis);
  auto trans = Butene({{2.04f, -1.2f, 0}}, 3);
  EXPECT_TRUE(ZQSetStereoFromCoordinates(*trans));
  EXPECT_EQ(BondStereo(*trans, 1, 0, 3), ZQBondStereoTrans);
  // A selection that leaves the bond out.
  auto skipped = Butene({{2.04f, -1.2f, 0}}, 3);
  const unsigned char none[3] = {1, 0, 1};
  ZQSetBondStereoFromCoordinates(*skipped, none);
  EXPECT_EQ(BondStereo(*skipped, 1, 0, 3), 0u);
}

TEST(StereoFromCoordinatesTest, TorsionLimitsAreStrict) {
  constexpr double kDeg = 3.14159265358979323846 / 180;
  struct Case {
    double degrees;
    unsigned value;
  } cases[] = {{0, 3}, {29, 3}, {31, 0}, {90, 0}, {149, 0}, {151, 4}, {180, 4}};
  for (const Case& c : cases) {
    // The last carbon turned about the double-bond axis (x) from cis.
    const float r = 1.2f;
    const float y = static_cast<float>(r * std::cos(c.degrees * kDeg));
    const float z = static_cast<float>(r * std::sin(c.degrees * kDeg));
    auto mol = Butene({{2.04f, y, z}}, 3);
    ZQSetBondStereoFromCoordinates(*mol, nullptr);
    EXPECT_EQ(BondStereo(*mol, 1, 0, 3), c.value) << c.degrees;
  }
}

TEST(StereoFromCoordinatesTest, CumulatedChainReadAcrossItsEnds) {
  // Br0 C1=C2=C3=C4 Cl5 drawn along x, Cl on Br's side or across; the
  // stereo sits on the middle bond (index 2) and refers to Br and Cl.
  for (const float y : {1.2f, -1.2f}) {
    auto mol = Read("BrC=C=C=CCl");
    Place(*mol, {{{-0.7f, 1.2f, 0}}, {{0, 0, 0}}, {{1.3f, 0, 0}}, {{2.6f, 0, 0}}, {{3.9f, 0, 0}},
                 {{4.6f, y, 0}}},
          2);
    EXPECT_TRUE(ZQSetBondStereoFromCoordinates(*mol, nullptr));
    EXPECT_EQ(BondStereo(*mol, 2, 0, 5), y > 0 ? ZQBondStereoCis : ZQBondStereoTrans) << y;
    EXPECT_FALSE(Bond(*mol, 1)->HasStereoSpecified(ZQTagAnyStereo));
    EXPECT_FALSE(Bond(*mol, 3)->HasStereoSpecified(ZQTagAnyStereo));
  }
}

TEST(StereoFromCoordinatesTest, ReferenceOnTheBondAxisIsPassedOver) {
  // C1 has C0 on the axis of C1=C3 (180 degrees) and F2 off it.
  auto mol = Read("CC(F)=CC");
  Place(*mol, {{{-1.5f, 0, 0}}, {{0, 0, 0}}, {{-0.7f, 1.2f, 0}}, {{1.34f, 0, 0}}, {{2.04f, -1.2f, 0}}},
        2);
  ZQSetBondStereoFromCoordinates(*mol, nullptr);
  EXPECT_EQ(BondStereo(*mol, 2, 2, 4), ZQBondStereoTrans);
  EXPECT_EQ(BondStereo(*mol, 2, 0, 4), ZQBondStereoCis);  // the other substituent
  // Coinciding ends: nothing.
  auto same = Read("CC=CC");
  Place(*same, {{{-0.7f, 1.2f, 0}}, {{0, 0, 0}}, {{0, 0, 0}}, {{0.7f, 1.2f, 0}}}, 2);
  ZQSetBondStereoFromCoordinates(*same, nullptr);
  EXPECT_FALSE(Bond(*same, 1)->HasStereoSpecified(ZQTagAnyStereo));
}

}  // namespace

namespace {

// Coordinates in general position: every torsion is away from 0 and pi.
void PlaceScattered(ZQMolBase& mol) {
  std::vector<std::array<float, 3>> coords;
  for (unsigned i = 0; i < mol.AtomCount(); ++i) {
    const float t = static_cast<float>(i);
    coords.push_back({{1.3f * std::cos(1.7f * t) + 0.3f * t, 1.1f * std::sin(2.3f * t) - 0.2f * t,
                       0.9f * std::cos(3.1f * t + 0.5f)}});
  }
  Place(mol, coords, 3);
}

// An atom of a SMILES and whether it takes a configuration from scattered
// coordinates.
struct ScatteredCase {
  const char* smiles;
  unsigned atom;
  bool stereo;
};

void ExpectStereoFromScatteredCoordinates(std::initializer_list<ScatteredCase> cases) {
  for (const ScatteredCase& c : cases) {
    auto mol = Read(c.smiles);
    PlaceScattered(*mol);
    EXPECT_TRUE(ZQSetAtomStereoFromCoordinates(*mol)) << c.smiles;
    EXPECT_EQ(Atom(*mol, c.atom)->HasStereoSpecified(ZQTagAtomStereo), c.stereo)
        << c.smiles << " atom " << c.atom;
  }
}

}  // namespace

TEST(StereoFromCoordinatesTest, InvertingAmineNitrogensTakeNoConfiguration) {
  ExpectStereoFromScatteredCoordinates({
      {"CCN(C)CCC", 2, false},            // tertiary amine
      {"CC[NH+](C)CCC", 2, false},        // protonated
      {"CC[N+](C)(CC=C)CCC", 2, true},    // quaternary ammonium
      {"CC[N+]([O-])(C)CCC", 2, true},    // N-oxide
      {"CC1CN1CC", 3, true},              // aziridine
      {"N12CCCC(C1)CC2", 0, true},        // bridgehead of 1-azabicyclo[3.2.1]octane
      {"C1CCN2CCCC2C1", 3, false},        // ring fusion of indolizidine
      {"CC(N)CC", 1, true},               // a carbon centre is untouched
  });
}

TEST(StereoFromCoordinatesTest, RingCisTransCentresAndNullGeometry) {
  // The 1 and 4 of 4-methylcyclohexanol are alike on both ring sides, yet
  // their configurations (cis or trans) read from coordinates; a lone
  // methylcyclohexane centre has none to read.
  auto ring = Read("CC1CCC(O)CC1");
  PlaceScattered(*ring);
  ZQSetAtomStereoFromCoordinates(*ring);
  EXPECT_TRUE(Atom(*ring, 1)->HasStereoSpecified(ZQTagAtomStereo));
  EXPECT_TRUE(Atom(*ring, 4)->HasStereoSpecified(ZQTagAtomStereo));
  auto lone = Read("CC1CCCCC1");
  PlaceScattered(*lone);
  ZQSetAtomStereoFromCoordinates(*lone);
  EXPECT_FALSE(Atom(*lone, 1)->HasStereoSpecified(ZQTagAtomStereo));
  // Atoms all at one point: no configuration is read, of atoms or bonds.
  auto flat = Read("CC(O)C/C=C/C");
  Place(*flat, std::vector<std::array<float, 3>>(7, {{0, 0, 0}}), 3);
  EXPECT_FALSE(ZQSetAtomStereoFromCoordinates(*flat));
  ZQSetBondStereoFromCoordinates(*flat, nullptr);
  for (unsigned i = 0; i < 7; ++i) EXPECT_FALSE(Atom(*flat, i)->HasStereoSpecified(ZQTagAnyStereo)) << i;
}

TEST(StereoFromCoordinatesTest, PseudoAsymmetricCentres) {
  // An atom with two alike neighbours whose branches carry configurations
  // (stereocentres, stereogenic double bonds, another such atom) may be
  // stereogenic by them: its configuration reads from coordinates. One whose
  // alike branches carry none has nothing to read.
  ExpectStereoFromScatteredCoordinates({
      {"CC(O)C(O)C(C)O", 3, true},                        // pentane-2,3,4-triol
      {"OC1CC(C)CC(C)C1", 1, true},                       // 3,5-dimethylcyclohexanol
      {"CC(O)C(=O)OCC(OC(C)=O)COC(=O)C(C)O", 7, true},    // glycerol between two lactates
      {"CC(O)(C=CC)C=CC", 1, true},                       // between two propenyls
      {"CC(C)C(O)C(C)C", 3, false},                       // 2,4-dimethylpentan-3-ol
      {"CCC(O)CC", 2, false},                             // pentan-3-ol
      {"CC(O)C(F)(Cl)C(C)O", 3, true},                    // 3-chloro-3-fluoropentane-2,4-diol
      {"CCC(CC)(C(C)O)C(C)O", 2, false},                  // two alike pairs
      {"NC12CC3CC(CC(C3)C1)C2", 3, true},                 // adamantane bridgeheads
      {"NC12CC3CC(CC(C3)C1)C2", 1, false},                // three alike branches
  });
}

// Cage bridgeheads. Writings whose two bridgehead marks describe a shape no
// small bicycle can take (RDKit's embedder finds no geometry for them; the
// consistent ones are those Open Babel writes from 3D coordinates) are turned
// to the shape the rings force: the lone-pair nitrogen yields to the carbon,
// so every writing of one molecule ends as the same molecule. Bicycles large
// enough for a bridgehead to turn inwards, and fused rings, are left alone.
TEST(Chirality, CageBridgeheadsTakeTheShapeTheRingsForce) {
  struct Case {
    const char* smiles;
    const char* same;  // a consistent writing of the molecule meant
    unsigned turned;
  };
  const Case cases[] = {
      // (3R)-quinuclidin-3-amine: the nitrogen's mark on a ring-bond digit,
      // then in a branch, each way round.
      {"N[C@H]1C[N@]2CC[C@@H]1CC2", "N[C@H]1C[N@]2CC[C@@H]1CC2", 0},
      {"N[C@H]1C[N@@]2CC[C@@H]1CC2", "N[C@H]1C[N@]2CC[C@@H]1CC2", 1},
      {"C1[C@H]2[C@H](C[N@@](C1)CC2)N", "N[C@H]1C[N@]2CC[C@@H]1CC2", 0},
      {"C1[C@H]2[C@H](C[N@](C1)CC2)N", "N[C@H]1C[N@]2CC[C@@H]1CC2", 1},
      {"[C@H]12CC[N@@](CC1)C[C@@H]2N", "N[C@H]1C[N@]2CC[C@@H]1CC2", 1},
      // The oxa analogue ranks its bridgeheads by constitution alone.
      {"C1C[C@@H]2[C@H](C[N@]1CO2)N", "N[C@H]1C[N@]2CO[C@@H]1CC2", 0},
      {"C1[C@@H]2[C@@H](N)C[N@@](C1)CO2", "N[C@H]1C[N@]2CO[C@@H]1CC2", 1},
      // Two carbon bridgeheads (2-azabicyclo[2.2.1]heptane): the one of the
      // higher symmetry class yields.
      {"OC(=O)[C@@H]1[C@@H]2CC[C@@H](C2)N1", "OC(=O)[C@@H]1[C@@H]2CC[C@@H](C2)N1", 0},
      {"OC(=O)[C@@H]1[C@H]2CC[C@H](C2)N1", "OC(=O)[C@@H]1[C@H]2CC[C@H](C2)N1", 0},
      {"OC(=O)[C@@H]1[C@H]2CC[C@@H](C2)N1", "OC(=O)[C@@H]1[C@H]2CC[C@H](C2)N1", 1},
      // Fused rings and a bicyclo[4.4.4] cage keep what they were given.
      {"C[C@]12CCCC[C@H]1CCCC2", "C[C@]12CCCC[C@H]1CCCC2", 0},
      {"C[C@]12CCCCCC[C@H](CCCC1)CCCC2", "C[C@]12CCCCCC[C@H](CCCC1)CCCC2", 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ZQDefaultMol> mol = Read(c.smiles);
    std::unique_ptr<ZQDefaultMol> same = Read(c.same);
    EXPECT_EQ(ZQAlignCageBridgeheads(*mol), c.turned) << c.smiles;
    EXPECT_EQ(ZQAlignCageBridgeheads(*same), 0u) << c.same;
    std::string got, want;
    ASSERT_TRUE(ZQWriteCanonicalIsomericSmiles(got, *mol));
    ASSERT_TRUE(ZQWriteCanonicalIsomericSmiles(want, *same));
    EXPECT_EQ(got, want) << c.smiles;
  }
}
