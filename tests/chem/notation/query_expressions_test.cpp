/*
 * Tests the expression trees used as query atom and bond tests. The tests cover three-valued And,
 * Or and Not; parsing of option strings into bit masks, with warnings for bad names; leaf tests
 * against atoms of a perceived molecule; deep copy of a tree; the expressions that
 * BuildExpressions writes for each option set; and queries on whether a tree holds stereo,
 * terminal-atom or cis/trans parts. MessageCapture collects warning text, which is compared after
 * the calls.
 */
#include "chem/notation/query_expressions.h"

#include <gtest/gtest.h>

#include "chem/model/query_mol.h"
#include "query_test_support.h"
#include "system/interface/message_capture.h"

namespace {

using namespace ROVeza;
using querytest::Describe;
using querytest::ReadPerceived;

TEST(TriLogic, Tables) {
  const ZQTriValue F = ZQTriFalse, T = ZQTriTrue, U = ZQTriUnknown;
  const ZQTriValue v[3] = {F, T, U};
  // Rows and columns follow v: And is False with any False operand and otherwise Unknown unless
  // both operands are True; Or mirrors this with True.
  const ZQTriValue andTable[3][3] = {{F, F, F}, {F, T, U}, {F, U, U}};
  const ZQTriValue orTable[3][3] = {{F, T, U}, {T, T, T}, {U, T, U}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(ZQTriAnd(v[i], v[j]), andTable[i][j]) << i << j;
      EXPECT_EQ(ZQTriOr(v[i], v[j]), orTable[i][j]) << i << j;
    }
  EXPECT_EQ(ZQTriNot(T), F);
  EXPECT_EQ(ZQTriNot(F), T);
  EXPECT_EQ(ZQTriNot(U), U);
  // Values outside the three named ones yield Unknown in both these calls.
  EXPECT_EQ(ZQTriAnd(ZQTriValue{7}, T), U);
  EXPECT_EQ(ZQTriOr(F, ZQTriValue{9}), U);
}

TEST(ExprOptions, Parsing) {
  MessageCapture capture;
  EXPECT_EQ(ZQParseAtomExprOptions("AtomicNumber|Aromaticity"), 0x1000200u);
  EXPECT_EQ(ZQParseAtomExprOptions("AnyAtom"), 0u);
  EXPECT_EQ(capture.Take(), "");
  // An unknown name is warned about and skipped, while the valid name still counts, leaving
  // AtomicNumber's bits alone.
  EXPECT_EQ(ZQParseAtomExprOptions("AtomicNumber|Foo"), 0x200u);
  EXPECT_EQ(capture.Take(), "Warning: Foo is not a valid atom expression primitive!\n");
  // AnyAtom combined with another name is warned about, and only the other name's bits remain.
  EXPECT_EQ(ZQParseAtomExprOptions("AnyAtom|Mass"), 0x1u);
  EXPECT_NE(capture.Take().find("AnyAtom is not a valid atom"), std::string::npos);
  EXPECT_EQ(ZQParseBondExprOptions("AnyBond"), 0u);
  EXPECT_EQ(ZQParseBondExprOptions("ExactBonds||RingMember"), 0x7100000u);
  // Name matching is case sensitive, so lowercase bondorder is rejected.
  EXPECT_EQ(ZQParseBondExprOptions("bondorder"), 0u);
  EXPECT_NE(capture.Take().find("bondorder is not a valid bond expression primitive!"), std::string::npos);
  EXPECT_EQ(ZQParseAtomExprOptions("DefaultAtoms"), 0x1000208u);
  EXPECT_EQ(ZQParseAtomExprOptions("ExactAtoms"), 0x7000233u);
  EXPECT_EQ(ZQParseAtomExprOptions("AutomorphAtoms"), 0x23000200u);
}

TEST(ExprLeaves, AtomTests) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ReadPerceived(mol, "[13CH3]C1CCCCC1[NH3+]"));
  ZQSystem::ZQIterHolder<ZQAtomBase> it(mol.IterAtoms());
  const ZQAtomBase* methyl = it.Target();
  ++it;
  const ZQAtomBase* ring = it.Target();
  // A negative mass accepts that isotope or an atom with no mass set; the positive 13 refuses the
  // unlabelled ring atom.
  EXPECT_EQ(ZQMassExpr(-13).IsEquivalent(methyl), ZQTriTrue);
  EXPECT_EQ(ZQMassExpr(-13).IsEquivalent(ring), ZQTriTrue);  // unspecified mass
  EXPECT_EQ(ZQMassExpr(-12).IsEquivalent(methyl), ZQTriFalse);
  EXPECT_EQ(ZQMassExpr(13).IsEquivalent(ring), ZQTriFalse);
  EXPECT_EQ(ZQHCountExpr(-1).IsEquivalent(ring), ZQTriTrue);
  EXPECT_EQ(ZQHCountExpr(3).IsEquivalent(methyl), ZQTriTrue);
  // Size 0 holds only for the non-ring methyl, -1 holds for the ring atom, and a positive size
  // must equal the ring size: 6 holds, while 5 and 2 fail.
  EXPECT_EQ(ZQSizeExpr(0).IsEquivalent(methyl), ZQTriTrue);
  EXPECT_EQ(ZQSizeExpr(0).IsEquivalent(ring), ZQTriFalse);
  EXPECT_EQ(ZQSizeExpr(-1).IsEquivalent(ring), ZQTriTrue);
  EXPECT_EQ(ZQSizeExpr(6).IsEquivalent(ring), ZQTriTrue);
  EXPECT_EQ(ZQSizeExpr(5).IsEquivalent(ring), ZQTriFalse);
  EXPECT_EQ(ZQSizeExpr(2).IsEquivalent(ring), ZQTriFalse);
  // The ring carbon has two ring bonds, three heavy neighbours and one hydrogen, giving degree 3
  // and connectivity 4.
  EXPECT_EQ(ZQRingBondCountExpr(2).IsEquivalent(ring), ZQTriTrue);
  EXPECT_EQ(ZQHvyDegreeExpr(3).IsEquivalent(ring), ZQTriTrue);
  EXPECT_EQ(ZQDegreeExpr(3).IsEquivalent(ring), ZQTriTrue);
  EXPECT_EQ(ZQConnectExpr(4).IsEquivalent(ring), ZQTriTrue);
  // Heavy degree and degree report the same Kind value.
  EXPECT_EQ(ZQHvyDegreeExpr(1).Kind(), ZQDegreeExpr(1).Kind());
  EXPECT_EQ(ZQHvyDegreeExpr(1).Kind(), 13u);
  EXPECT_EQ(ZQStereoExpr(3).IsEquivalent(ring), ZQTriUnknown);
  // An atom test applied to a bond gives False, while the default edge test accepts it.
  EXPECT_EQ(ZQElementExpr(6).IsEquivalent(mol.FindBond(methyl, ring)), ZQTriFalse);
  EXPECT_EQ(ZQDefaultEdgeExpr().IsEquivalent(mol.FindBond(methyl, ring)), ZQTriTrue);
  EXPECT_EQ(ZQMetalExpr().IsEquivalent(ring), ZQTriFalse);
  // Copies are deep and evaluate alike.
  ZQAndExpr tree(new ZQOrExpr(new ZQElementExpr(7), new ZQElementExpr(6)), new ZQNotExpr(new ZQChargeExpr(1)));
  std::unique_ptr<ZQExprBase> copy(tree.CreateCopy());
  EXPECT_EQ(Describe(copy.get()), "((element 7 or element 6) and (not charge 1))");
  // The ring carbon is element 6 and uncharged, so the copied tree evaluates true.
  EXPECT_TRUE((*copy)(*ring));
}

// Builds a query from the perceived molecule with the given atom options and no bond options, then
// describes the expression on the atom with index idx, or returns "missing".
std::string BuiltAtom(const char* smiles, unsigned idx, unsigned options) {
  ZQDefaultMol mol;
  EXPECT_TRUE(ReadPerceived(mol, smiles));
  ZQDefaultQMol query(static_cast<const ZQMolBase&>(mol));
  ZQInstallExpressionBuilder();
  EXPECT_TRUE(query.BuildExpressions(options, 0));
  for (ZQSystem::ZQIterHolder<ZQQAtomBase> a(query.IterQAtoms()); !a.AtEnd(); ++a)
    if (a->GetIdx() == idx) return Describe(a->GetExpr());
  return "missing";
}

TEST(BuildExpressions, AtomParts) {
  EXPECT_EQ(BuiltAtom("c1ccccc1", 0, ZQAtomOptDefault), "(element 6 and aromatic 1)");
  EXPECT_EQ(BuiltAtom("C[N+](C)(C)C", 1, ZQAtomOptDefault), "((element 7 and aromatic 0) and charge 1)");
  // Equivalence options widen the element test into an Or that starts with the atom's own element:
  // carbon in acetone adds sulfur, and the sulfone sulfur adds carbon.
  EXPECT_EQ(BuiltAtom("CC(C)=O", 1, ZQAtomOptAtomicNumber | ZQAtomOptEqKetoneSulfoneRoot),
            "(element 6 or element 16)");
  EXPECT_EQ(BuiltAtom("CS(C)(=O)=O", 1, ZQAtomOptAtomicNumber | ZQAtomOptEqKetoneSulfoneRoot),
            "(element 16 or element 6)");
  // The acid-root option adds 6 and 15 to the sulfur, and the ONS option then appends 7 and 8.
  EXPECT_EQ(BuiltAtom("CS(=O)(=O)O", 1, ZQAtomOptAtomicNumber | ZQAtomOptEqCPSAcidRoot | ZQAtomOptEqONS),
            "((((element 16 or element 6) or element 15) or element 7) or element 8)");
  EXPECT_EQ(BuiltAtom("CC", 0, ZQAtomOptAtomicNumber | ZQAtomOptEqCAliphaticONS),
            "(((element 6 or element 8) or element 7) or element 16)");
  // The halogen option replaces the element with a halogen test, and the aromatic option turns the
  // aromatic carbon into any, as does passing no options at all.
  EXPECT_EQ(BuiltAtom("CCl", 1, ZQAtomOptAtomicNumber | ZQAtomOptEqHalogen), "halogen");
  EXPECT_EQ(BuiltAtom("c1ccccc1", 0, ZQAtomOptAtomicNumber | ZQAtomOptEqAromatic), "any");
  EXPECT_EQ(BuiltAtom("CC", 0, 0), "any");
  // The automorph options add aromaticity, heavy degree and ring membership to the element test.
  EXPECT_EQ(BuiltAtom("CC", 0, ZQAtomOptAutomorph), "(((element 6 and aromatic 0) and hvydegree 1) and ring 0)");
}

TEST(BuildExpressions, ExactBondsOnChainSingleBond) {
  ZQDefaultMol mol;
  ASSERT_TRUE(ReadPerceived(mol, "CC"));
  ZQDefaultQMol query(static_cast<const ZQMolBase&>(mol));
  ZQInstallExpressionBuilder();
  ASSERT_TRUE(query.BuildExpressions(0, ZQParseBondExprOptions("ExactBonds")));
  ZQSystem::ZQIterHolder<ZQQBondBase> b(query.IterQBonds());
  // A chain single bond under ExactBonds must be non-aromatic, outside any ring and of order 1.
  EXPECT_EQ(Describe(b->GetExpr()), "((aromatic 0 and (not ring 1)) and order 1)");
}

TEST(ExprQueries, StereoAndTerminal) {
  // A stereo leaf counts even under Not, while a stereo value of 0 does not count.
  ZQAndExpr withStereo(new ZQElementExpr(6), new ZQNotExpr(new ZQStereoExpr(3)));
  ZQAndExpr zeroStereo(new ZQElementExpr(6), new ZQStereoExpr(0));
  EXPECT_TRUE(ZQExprHasStereo(&withStereo));
  EXPECT_FALSE(ZQExprHasStereo(&zeroStereo));
  ZQOrExpr terminal(new ZQElementExpr(6), new ZQTerminalAtomExpr({8}));
  EXPECT_TRUE(ZQExprHasTerminalAtom(&terminal));
  EXPECT_FALSE(ZQExprHasTerminalAtom(&withStereo));
  // Of the two stereo values, only 3 counts as cis/trans.
  ZQStereoExpr cis(3), up(2);
  EXPECT_TRUE(ZQExprHasCisTrans(&cis));
  EXPECT_FALSE(ZQExprHasCisTrans(&up));
}

}  // namespace
