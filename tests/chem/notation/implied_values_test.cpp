/*
 * Checks the functions that read off a single value that a query expression implies, namely
 * element, charge, aromaticity, bond order, stereo and hydrogen count. It also checks
 * ZQApplyImpliedValues, which writes those values onto the atoms and bonds of a parsed SMARTS
 * query. Each reader returns a three-valued result and fills an out parameter. The tests check
 * both the result and what is left in that parameter.
 */
#include "chem/notation/implied_values.h"

#include <gtest/gtest.h>

#include "chem/model/query_mol.h"
#include "chem/notation/smarts_reader.h"

namespace {

using namespace ROVeza;

TEST(ImpliedValues, ElementWalk) {
  struct {
    ZQExprBase* expr;
    ZQTriValue answer;
    int value;
  } cases[] = {
      {new ZQElementExpr(7), ZQTriTrue, 7},
      {new ZQAndExpr(new ZQElementExpr(7), new ZQChargeExpr(1)), ZQTriTrue, 7},
      {new ZQOrExpr(new ZQElementExpr(7), new ZQElementExpr(8)), ZQTriFalse, -5},
      {new ZQOrExpr(new ZQElementExpr(7), new ZQElementExpr(7)), ZQTriTrue, 7},
      {new ZQNotExpr(new ZQElementExpr(7)), ZQTriFalse, 7},
      {new ZQChargeExpr(1), ZQTriUnknown, -5},
      {new ZQAromElemExpr(true, 7), ZQTriTrue, 7},
      {new ZQNotExpr(new ZQOrExpr(new ZQElementExpr(7), new ZQElementExpr(8))), ZQTriTrue, -5},
      {new ZQAndExpr(new ZQElementExpr(6), new ZQElementExpr(8)), ZQTriTrue, 6},
  };
  for (auto& c : cases) {
    // Each case starts the out value at -5, so an expected value of -5 means the case left it
    // untouched.
    int v = -5;
    EXPECT_EQ(ZQExprImpliedElement(c.expr, v), c.answer);
    EXPECT_EQ(v, c.value);
    delete c.expr;
  }
  // A null expression gives False for both the element and the aromatic reader.
  int v = 3;
  EXPECT_EQ(ZQExprImpliedElement(nullptr, v), ZQTriFalse);
  bool flag = false;
  EXPECT_EQ(ZQExprImpliedAromatic(nullptr, flag), ZQTriFalse);
}

TEST(ImpliedValues, PartialOrRule) {
  // Only one side of the Or names a bond order: the result is Unknown, yet that side's order 2 is
  // still written out.
  ZQOrExpr doubleOrAromatic(new ZQBondOrderExpr(2), new ZQAromaticExpr(1));
  int order = 0;
  EXPECT_EQ(ZQExprImpliedBondOrder(&doubleOrAromatic, order), ZQTriUnknown);
  EXPECT_EQ(order, 2);
  ZQOrExpr chargeOrElement(new ZQChargeExpr(1), new ZQElementExpr(7));
  int charge = 0;
  // A charge on one side of an Or and an element on the other gives False, unlike the bond-order
  // case above.
  EXPECT_EQ(ZQExprImpliedCharge(&chargeOrElement, charge), ZQTriFalse);
  ZQAndExpr aromaticN(new ZQAromaticExpr(1), new ZQAromElemExpr(true, 7));
  bool aromatic = false;
  int z = 0;
  EXPECT_EQ(ZQExprImpliedAromatic(&aromaticN, aromatic), ZQTriTrue);
  EXPECT_TRUE(aromatic);
  EXPECT_EQ(ZQExprImpliedElement(&aromaticN, z), ZQTriTrue);
  EXPECT_EQ(z, 7);
  ZQOrExpr aromaticOrCharged(new ZQAromaticExpr(1), new ZQChargeExpr(1));
  aromatic = false;
  EXPECT_EQ(ZQExprImpliedAromatic(&aromaticOrCharged, aromatic), ZQTriUnknown);
  EXPECT_TRUE(aromatic);
  // Each reader finds its own leaf inside an And that mixes stereo and hydrogen count.
  ZQAndExpr first(new ZQStereoExpr(3), new ZQHCountExpr(2));
  int stereo = 0, hydrogens = 0;
  EXPECT_EQ(ZQExprImpliedStereo(&first, stereo), ZQTriTrue);
  EXPECT_EQ(stereo, 3);
  EXPECT_EQ(ZQExprImpliedHCount(&first, hydrogens), ZQTriTrue);
  EXPECT_EQ(hydrogens, 2);
  ZQDefaultEdgeExpr edge;
  EXPECT_TRUE(ZQIsDefaultEdgeExpr(&edge));
  EXPECT_FALSE(ZQIsDefaultEdgeExpr(&first));
}

TEST(ImpliedValues, ApplyToQuery) {
  ZQDefaultQMol q;
  // The lowercase n gives element 7 and aromaticity, + and h1 give charge and hydrogen count, and
  // = gives a non-aromatic order-2 bond.
  ASSERT_TRUE(ZQReadSmartsPattern(q, "[n+;h1]=[C-]"));
  ASSERT_TRUE(ZQApplyImpliedValues(q));
  ZQSystem::ZQIterHolder<ZQAtomBase> a(q.IterAtoms());
  EXPECT_EQ(a->GetAtomicNumber(), 7u);
  EXPECT_TRUE(a->IsAromatic());
  EXPECT_EQ(a->GetFormalCharge(), 1);
  EXPECT_EQ(a->GetImplicitHCount(), 1u);
  ++a;
  EXPECT_EQ(a->GetAtomicNumber(), 6u);
  EXPECT_EQ(a->GetFormalCharge(), -1);
  ZQSystem::ZQIterHolder<ZQBondBase> b(q.IterBonds());
  EXPECT_EQ(b->GetOrder(), 2u);
  EXPECT_FALSE(b->IsAromatic());
}

}  // namespace
