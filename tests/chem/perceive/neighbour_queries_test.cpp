/*
 * Checks the per-atom neighbour and bond queries: the first bond or neighbour of a given order,
 * counts by bond order, and terminal oxygen and sulfur tests. When nothing matches, the queries
 * give nullptr or 0. Implicit hydrogens count alongside single bonds.
 */
#include "chem/perceive/neighbour_queries.h"

#include <gtest/gtest.h>

#include "chem/perceive/perceive_support.h"

namespace {

using namespace ROVeza;
using perceive_test::AtomAt;
using perceive_test::BondAt;
using perceive_test::Read;

TEST(NeighbourQueries, IsolatedAtom) {
  auto mol = Read("C");
  const ZQAtomBase* c = AtomAt(*mol, 0);
  EXPECT_EQ(ZQFirstBondOfAtom(c), nullptr);
  EXPECT_EQ(ZQFirstSingleBond(c), nullptr);
  EXPECT_EQ(ZQNbrViaFirstDoubleBond(c), nullptr);
  EXPECT_EQ(ZQFirstNbr(c), nullptr);
  EXPECT_FALSE(ZQHasMultipleBond(c));
  EXPECT_TRUE(ZQHasSingleBondOrHydrogen(c));
  // The four implicit hydrogens count as single bonds even though the atom has no bond at all.
  EXPECT_EQ(ZQCountSingleBondsAndHydrogens(c), 4);
  EXPECT_EQ(ZQCountDoubleBonds(c), 0);
  auto bare = Read("[C]");
  // [C] has neither bonds nor implicit hydrogens, so the query is false.
  EXPECT_FALSE(ZQHasSingleBondOrHydrogen(AtomAt(*bare, 0)));
}

TEST(NeighbourQueries, TerminalOxygenAndSulfur) {
  // Atom indices follow the SMILES across the dots: 0-3 acetate, 4 water, 5-6 methanol, 7-9
  // S=C[S-].
  auto mol = Read("CC(=O)[O-].O.CO.S=C[S-]");
  EXPECT_TRUE(ZQIsTerminalOxygen(AtomAt(*mol, 2)));   // carbonyl
  EXPECT_TRUE(ZQIsTerminalOxygen(AtomAt(*mol, 3)));   // oxide anion
  // Water and hydroxyl oxygens still have hydrogens, so neither counts as terminal.
  EXPECT_FALSE(ZQIsTerminalOxygen(AtomAt(*mol, 4)));  // water
  EXPECT_FALSE(ZQIsTerminalOxygen(AtomAt(*mol, 6)));  // hydroxyl
  // Both the carbonyl oxygen and the anionic oxygen count as terminal, but only one of them is
  // double-bonded.
  EXPECT_EQ(ZQCountTerminalOxygenNbrs(AtomAt(*mol, 1)), 2);
  EXPECT_EQ(ZQCountDoubleBondedOxygens(AtomAt(*mol, 1)), 1);
  EXPECT_TRUE(ZQHasDoubleBondToOxygen(AtomAt(*mol, 1)));
  EXPECT_TRUE(ZQIsTerminalSulfur(AtomAt(*mol, 7)));
  EXPECT_EQ(ZQCountTerminalSulfurNbrs(AtomAt(*mol, 8)), 2);
  auto explicitH = Read("CO[H]");
  // An explicit hydrogen neighbour also stops the oxygen from being terminal.
  EXPECT_FALSE(ZQIsTerminalOxygen(AtomAt(*explicitH, 1)));
}

TEST(NeighbourQueries, OrdersAndFirsts) {
  // Bonds are numbered in SMILES order: 0 is C0=C1, 1 is C1-C2, 2 is C2#C3, 3 is C3-N4.
  auto mol = Read("C=CC#CN");
  const ZQAtomBase* c1 = AtomAt(*mol, 1);
  EXPECT_EQ(ZQFirstDoubleBond(c1), BondAt(*mol, 0));
  EXPECT_EQ(ZQNbrViaFirstDoubleBond(c1), AtomAt(*mol, 0));
  EXPECT_EQ(ZQNbrViaFirstSingleBond(c1), AtomAt(*mol, 2));
  EXPECT_EQ(ZQNbrViaFirstTripleBond(AtomAt(*mol, 2)), AtomAt(*mol, 3));
  EXPECT_TRUE(ZQHasTripleBond(AtomAt(*mol, 3)));
  EXPECT_EQ(ZQCountMultipleBonds(c1), 1);
  EXPECT_EQ(ZQCountTripleBonds(AtomAt(*mol, 3)), 1);
  EXPECT_EQ(ZQFirstOtherBond(c1, BondAt(*mol, 0)), BondAt(*mol, 1));
  EXPECT_EQ(ZQFirstOtherNbr(c1, AtomAt(*mol, 0)), AtomAt(*mol, 2));
  // Atom 0's only neighbour is the excluded one, so the result is nullptr.
  EXPECT_EQ(ZQFirstOtherNbr(AtomAt(*mol, 0), c1), nullptr);
  // A bond of order 0 is neither single nor multiple.
  BondAt(*mol, 0)->SetOrder(0);
  EXPECT_FALSE(ZQHasMultipleBond(AtomAt(*mol, 0)));
  EXPECT_EQ(ZQFirstSingleBond(AtomAt(*mol, 0)), nullptr);
}

}  // namespace
