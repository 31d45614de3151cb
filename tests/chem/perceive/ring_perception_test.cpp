/*
 * Checks ring perception on molecules read from SMILES or built atom by atom. Reading sets the
 * molecule's ring flag and in-ring marks on atoms and bonds, and ZQPerceiveRingMembership
 * recomputes them only once that flag is cleared. Ring-size queries through an atom or bond are
 * tested on bridged, fused and large rings, with 0 as the smallest ring for acyclic atoms and
 * bonds. Labelling functions write one label per atom index into a caller array and return the
 * number of groups found.
 */
#include "chem/perceive/ring_perception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chem/model/property_tags.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/perceive_support.h"

namespace {

using namespace ROVeza;
using perceive_test::AtomAt;
using perceive_test::BondAt;
using perceive_test::Read;

// Gives one character per atom, then '|', then one per bond, each in iteration order: 'R' if
// marked in a ring, '-' otherwise. Propane, with three atoms and two bonds, gives "---|--".
std::string RingMarks(const ZQMolBase& mol) {
  std::string marks;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    marks += a->IsInRing() ? 'R' : '-';
  marks += '|';
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    marks += b->IsInRing() ? 'R' : '-';
  return marks;
}

TEST(RingPerception, MarksAtomsAndBonds) {
  const struct {
    const char* smiles;
    const char* marks;
  } cases[] = {
      {"CCC", "---|--"},
      {"C.C", "--|"},
      {"C1CC1", "RRR|RRR"},
      // Biphenyl: the joining bond is a bridge between two ring atoms.
      {"c1ccccc1-c1ccccc1", "RRRRRRRRRRRR|RRRRRR-RRRRRR"},
      {"C1CC1CC1CC1", "RRR-RRR|RRR--RRR"},
      {"C1CCC12CC2", "RRRRRR|RRRRRRR"},
      {"OC1CCC(CC1)N", "-RRRRRR-|-RRRRRR-"},
  };
  for (const auto& c : cases) {
    auto mol = Read(c.smiles);
    // The flag shows that reading alone ran ring perception; no separate call is made here.
    EXPECT_TRUE(mol->TestFlags(ZQMolFlagRings));
    EXPECT_EQ(RingMarks(*mol), c.marks) << c.smiles;
  }
}

TEST(RingPerception, FlagGuardsAndRecomputes) {
  auto mol = Read("C1CCCCC1");
  BondAt(*mol, 0)->SetInRing(false);
  AtomAt(*mol, 0)->SetInRing(false);
  ZQPerceiveRingMembership(*mol);  // flag still set: nothing changes
  EXPECT_FALSE(BondAt(*mol, 0)->IsInRing());
  EXPECT_FALSE(AtomAt(*mol, 0)->IsInRing());
  // Clearing the flags lets the next call redo every mark, so atom 0 and bond 0 come back as ring
  // members.
  mol->ClearFlags();
  ZQPerceiveRingMembership(*mol);
  EXPECT_EQ(RingMarks(*mol), "RRRRRR|RRRRRR");
}

TEST(RingPerception, RingSizeQueriesNorbornane) {
  auto mol = Read("C1CC2CCC1C2");
  // Atoms: 0 1 2(bridgehead) 3 4 5(bridgehead) 6(one-atom bridge).
  ZQAtomBase* bridgehead = AtomAt(*mol, 2);
  ZQAtomBase* bridge = AtomAt(*mol, 6);
  EXPECT_TRUE(ZQRingOfSizeThroughAtom(bridgehead, 5));
  EXPECT_TRUE(ZQRingOfSizeThroughAtom(bridgehead, 6));
  EXPECT_TRUE(ZQRingOfSizeThroughAtom(bridge, 5));
  EXPECT_FALSE(ZQRingOfSizeThroughAtom(bridge, 6));
  EXPECT_FALSE(ZQRingOfSizeThroughAtom(bridge, 2));
  // All seven atoms, bridge and bridgeheads alike, lie on a five-membered ring, so the smallest
  // ring through each is 5.
  for (unsigned i = 0; i < 7; ++i) EXPECT_EQ(ZQMinRingThroughAtom(AtomAt(*mol, i)), 5u) << i;
}

TEST(RingPerception, RingSizeQueriesCyclohexane) {
  auto mol = Read("C1CCCCC1C");
  ZQAtomBase* a = AtomAt(*mol, 0);
  for (unsigned n : {3u, 4u, 5u, 7u}) EXPECT_FALSE(ZQRingOfSizeThroughAtom(a, n)) << n;
  EXPECT_TRUE(ZQRingOfSizeThroughAtom(a, 6));
  EXPECT_FALSE(ZQRingOfSizeThroughAtom(AtomAt(*mol, 6), 6));  // the methyl
  EXPECT_TRUE(ZQRingOfSizeThroughBond(BondAt(*mol, 0), 6));
  EXPECT_FALSE(ZQRingOfSizeThroughBond(BondAt(*mol, 0), 5));
  EXPECT_FALSE(ZQRingOfSizeThroughBond(BondAt(*mol, 0), 2));
  // An atom or bond outside every ring reports 0 as its smallest ring.
  EXPECT_EQ(ZQMinRingThroughAtom(AtomAt(*mol, 6)), 0u);
  EXPECT_EQ(ZQMinRingThroughBond(BondAt(*mol, 6)), 0u);  // the chain bond
}

TEST(RingPerception, MacrocycleSecondPass) {
  auto ring = Read("C1CCCCCCCCCCC1");
  EXPECT_EQ(ZQMinRingThroughAtom(AtomAt(*ring, 3)), 12u);
  EXPECT_EQ(ZQMinRingThroughBond(BondAt(*ring, 3)), 12u);
  auto substituted = Read("C1CCCCCCCCCCC1C");
  EXPECT_EQ(ZQMinRingThroughAtom(AtomAt(*substituted, 3)), 12u);
  EXPECT_EQ(ZQMinRingThroughBond(BondAt(*substituted, 3)), 12u);
}

TEST(RingPerception, FusedBondOfNaphthalene) {
  auto mol = Read("c1ccc2ccccc2c1");
  // Atoms 3 and 8 both carry ring closure 2, so their bond is the one shared by the two rings.
  ZQBondBase* fused = mol->FindBond(AtomAt(*mol, 3), AtomAt(*mol, 8));
  ASSERT_NE(fused, nullptr);
  EXPECT_EQ(ZQMinRingThroughBond(fused), 6u);
  EXPECT_TRUE(ZQAromaticRingOfSizeThroughBond(fused, 6));
  // Ten is the outer perimeter through the fusion atom, larger than either six-membered ring.
  EXPECT_TRUE(ZQAromaticRingOfSizeThroughAtom(AtomAt(*mol, 3), 10));
  EXPECT_FALSE(ZQAromaticRingOfSizeThroughAtom(AtomAt(*mol, 3), 5));
}

TEST(RingPerception, Labelling) {
  // The array is reused across molecules; each call rewrites the label of each atom index it
  // covers, numbering groups from 1, with 0 for atoms in none.
  std::vector<int> labels(64, -1);
  {
    ZQDefaultMol empty;
    EXPECT_EQ(ZQLabelConnectedComponents(empty, labels.data()), 0);
  }
  auto biphenyl = Read("c1ccccc1-c1ccccc1");
  EXPECT_EQ(ZQLabelConnectedComponents(*biphenyl, labels.data()), 1);
  // The biphenyl link bond is not in a ring, so one component holds two ring systems, and atoms 0
  // and 6 sit in different ones.
  EXPECT_EQ(ZQLabelRingSystems(*biphenyl, labels.data()), 2);
  EXPECT_EQ(labels[0], 1);
  EXPECT_EQ(labels[6], 2);

  auto salt = Read("[Na+].[Cl-]");
  EXPECT_EQ(ZQLabelConnectedComponents(*salt, labels.data()), 2);
  EXPECT_EQ(labels[0], 1);
  EXPECT_EQ(labels[1], 2);

  auto spiro = Read("C1CCC12CC2CC");
  // Both rings share atom 3, so they form one system; the chain atoms 6 and 7 get 0.
  EXPECT_EQ(ZQLabelRingSystems(*spiro, labels.data()), 1);
  EXPECT_EQ(labels[5], 1);
  EXPECT_EQ(labels[6], 0);
  EXPECT_EQ(labels[7], 0);

  // Indane: the aromatic system stops at the saturated ring.
  auto indane = Read("c1ccc2CCCc2c1");
  // Aromatic marks are set explicitly before the aromatic labelling; the saturated ring atom 4
  // joins the ring system but gets 0 in the aromatic one.
  ZQMarkAromaticAtomsAndBonds(*indane, ZQAromaticModelDefault, true, 0, false);
  EXPECT_EQ(ZQLabelRingSystems(*indane, labels.data()), 1);
  EXPECT_EQ(ZQLabelAromaticRingSystems(*indane, labels.data()), 1);
  EXPECT_EQ(labels[4], 0);
  EXPECT_EQ(labels[3], 1);

  // Two aromatic rings joined through a non-aromatic ring are two systems.
  auto fluorene = Read("c1ccc2c(c1)Cc1ccccc1-2");
  ZQMarkAromaticAtomsAndBonds(*fluorene, ZQAromaticModelDefault, true, 6, false);
  EXPECT_EQ(ZQLabelAromaticRingSystems(*fluorene, labels.data()), 2);

  // A deleted atom keeps label 0.
  auto chain = Read("CCO");
  chain->DeleteAtom(AtomAt(*chain, 1));
  // Removing the middle carbon leaves C and O unbonded, hence two components.
  EXPECT_EQ(ZQLabelConnectedComponents(*chain, labels.data()), 2);
  EXPECT_EQ(labels[1], 0);
}

// Long chains and large rings cost no call depth.
TEST(RingPerception, HundredThousandAtoms) {
  const unsigned n = 100000;
  ZQDefaultMol chain;
  ZQAtomBase* previous = nullptr;
  for (unsigned i = 0; i < n; ++i) {
    ZQAtomBase* atom = chain.NewAtom(6u);
    if (previous != nullptr) chain.NewBond(previous, atom, 1);
    previous = atom;
  }
  // The chain is built atom by atom, so ring membership is perceived here by an explicit call.
  ZQPerceiveRingMembership(chain);
  std::vector<int> labels(n);
  EXPECT_EQ(ZQLabelConnectedComponents(chain, labels.data()), 1);
  EXPECT_EQ(ZQLabelRingSystems(chain, labels.data()), 0);
  EXPECT_EQ(ZQLabelAromaticRingSystems(chain, labels.data()), 0);

  // A single ring of n carbons: "C1", n-1 more carbons, then the closure "1".
  std::string aliphatic = "C1" + std::string(n - 1, 'C') + "1";
  auto ring = Read(aliphatic);
  EXPECT_TRUE(AtomAt(*ring, n / 2)->IsInRing());
  EXPECT_EQ(ZQMinRingThroughAtom(AtomAt(*ring, 7)), n);
  EXPECT_EQ(ZQMinRingThroughBond(BondAt(*ring, 7)), n);
  EXPECT_TRUE(ZQRingOfSizeThroughAtom(AtomAt(*ring, 7), n));
  EXPECT_EQ(ZQLabelRingSystems(*ring, labels.data()), 1);
}

}  // namespace
