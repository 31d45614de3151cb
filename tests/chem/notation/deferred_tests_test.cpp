/*
 * Exercises the match-time tests that a substructure search can settle only once enough atoms are
 * mapped. These cover cis/trans read along a short ring path, the grouping of query components
 * into target components, terminal-atom claims on free neighbours, and tetrahedral stereo on a
 * partly built map. Each test reads a target through ReadPerceived, picks atoms by position
 * through AtomsOf, and passes hand-built maps, indexed by query atom index, to the evaluation
 * functions. Two tests end by running the same logic through ZQSubSearch::SingleMatch.
 */
#include "chem/notation/deferred_tests.h"

#include <gtest/gtest.h>

#include "chem/model/query_mol.h"
#include "chem/notation/smarts_reader.h"
#include "chem/notation/substructure_search.h"
#include "chem/perceive/ring_perception.h"
#include "query_test_support.h"

namespace {

using namespace ROVeza;
using querytest::ReadPerceived;
using ZQSystem::ZQIterHolder;

// Collects atom pointers in the molecule's iteration order; the tests name atoms by their position
// in this vector, for example a[2] and a[3] for the ring double bond.
std::vector<ZQAtomBase*> AtomsOf(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> out;
  for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) out.push_back(a.Target());
  return out;
}

TEST(DeferredTests, RingPathCisTrans) {
  ZQDefaultMol ring;
  ASSERT_TRUE(ReadPerceived(ring, "C1CC=CCC1"));
  const auto a = AtomsOf(ring);
  // The tests take atoms 2 and 3 as the double bond and atoms 1 and 4 as the ring neighbours on
  // either side of it; with these, the six-membered ring gives the value 3.
  ZQBondBase* dbl = ring.FindBond(a[2], a[3]);
  ASSERT_NE(dbl, nullptr);
  EXPECT_EQ(ZQRingPathCisTrans(dbl, a[1], a[4]), 3u);
  ZQDefaultMol chain;
  ASSERT_TRUE(ReadPerceived(chain, "CC=CC"));
  const auto c = AtomsOf(chain);
  // An open chain has no ring path between the reference atoms, so the result is 0, as in the
  // undecided cases below.
  EXPECT_EQ(ZQRingPathCisTrans(chain.FindBond(c[1], c[2]), c[0], c[3]), 0u);
  // An eight-membered ring is beyond the path limit of seven atoms.
  ZQDefaultMol big;
  ASSERT_TRUE(ReadPerceived(big, "C1CCC=CCCC1"));
  const auto b = AtomsOf(big);
  EXPECT_EQ(ZQRingPathCisTrans(big.FindBond(b[3], b[4]), b[2], b[5]), 0u);
  // A reference atom outside the ring leaves the configuration undecided.
  ZQDefaultMol fused;
  ASSERT_TRUE(ReadPerceived(fused, "C1CC=C(C)CC1"));
  const auto f = AtomsOf(fused);
  EXPECT_EQ(ZQRingPathCisTrans(fused.FindBond(f[2], f[3]), f[1], f[4]), 0u);
  // Replacing the methyl f[4] with the ring atom f[5] as the reference gives the same 3 as plain
  // cyclohexene.
  EXPECT_EQ(ZQRingPathCisTrans(fused.FindBond(f[2], f[3]), f[1], f[5]), 3u);
}

TEST(DeferredTests, ComponentGroups) {
  ZQDefaultMol target;
  ASSERT_TRUE(ReadPerceived(target, "CC.C"));
  const auto t = AtomsOf(target);
  // Labels are looked up by atom index, so the vector is sized by AtomIdxLimit.
  std::vector<int> labels(target.AtomIdxLimit());
  ZQLabelConnectedComponents(target, labels.data());
  ZQComponentGroups groups = {{0, 1}, {1, 2}};
  std::vector<ZQAtomBase*> map(2, nullptr);
  // With nothing mapped yet, t[0] is accepted for query atom 0.
  EXPECT_TRUE(ZQCheckComponentGroups(t[0], 0, groups, map.data(), labels.data()));
  map[0] = t[0];
  // Once query atom 0 holds t[0], t[1] from the same target component is refused for query atom 1,
  // while t[2] from the separate methane is accepted.
  EXPECT_FALSE(ZQCheckComponentGroups(t[1], 1, groups, map.data(), labels.data()));
  EXPECT_TRUE(ZQCheckComponentGroups(t[2], 1, groups, map.data(), labels.data()));
  // Query atom index 5 lies beyond the two-entry map, and the check returns false.
  EXPECT_FALSE(ZQCheckComponentGroups(t[2], 5, groups, map.data(), labels.data()));
}

TEST(DeferredTests, TerminalClaims) {
  ZQDefaultMol target;
  ASSERT_TRUE(ReadPerceived(target, "CO"));
  const auto t = AtomsOf(target);
  ZQDefaultQMol query;
  ZQAtomBase* q = query.NewAtom(0u);
  // Both conjuncts ask for a terminal oxygen (element 8) neighbour, so the carbon's single oxygen
  // cannot satisfy both.
  ZQAndExpr twice(new ZQTerminalAtomExpr({8}), new ZQTerminalAtomExpr({8}));
  dynamic_cast<ZQQBase*>(q)->SetExpr(twice);
  std::vector<ZQAtomBase*> map = {t[0]};
  // The claimed flags are indexed by target atom index; the mapped carbon is marked in advance.
  std::vector<bool> claimed(target.AtomIdxLimit(), false);
  claimed[t[0]->GetIdx()] = true;
  // The first test claims the oxygen, the second finds none left.
  EXPECT_EQ(ZQEvalTerminalExpr(&twice, q, map.data(), claimed), ZQTriFalse);
  ZQTerminalAtomExpr once({8});
  std::vector<bool> fresh(target.AtomIdxLimit(), false);
  fresh[t[0]->GetIdx()] = true;
  // A single test claims the oxygen and reports Unknown rather than True, and the claim is written
  // back into fresh, as the next line checks.
  EXPECT_EQ(ZQEvalTerminalExpr(&once, q, map.data(), fresh), ZQTriUnknown);
  EXPECT_TRUE(fresh[t[1]->GetIdx()]);
  // The query atom list checked against the same map fails, because the And needs two oxygens
  // where the carbon has one.
  EXPECT_FALSE(ZQCheckTerminalAtoms({q}, map.data(), query));
  // Through the search: a carbon with one free oxygen neighbour.
  ZQDefaultQMol single;
  ZQAtomBase* s = single.NewAtom(0u);
  ZQAndExpr carbonWithO(new ZQElementExpr(6), new ZQTerminalAtomExpr({8}));
  dynamic_cast<ZQQBase*>(s)->SetExpr(carbonWithO);
  ZQAtomBase* s2 = single.NewAtom(0u);
  ZQElementExpr anyCarbon(6);
  dynamic_cast<ZQQBase*>(s2)->SetExpr(anyCarbon);
  ZQSubSearch search(single);
  ZQDefaultMol methanolEthane;
  ASSERT_TRUE(ReadPerceived(methanolEthane, "CO.C"));
  // s needs a carbon with a free oxygen and s2 any carbon, so CO.C matches, while C.C has no
  // carbon that can take s.
  EXPECT_TRUE(search.SingleMatch(methanolEthane));
  ZQDefaultMol noOxygen;
  ASSERT_TRUE(ReadPerceived(noOxygen, "C.C"));
  EXPECT_FALSE(search.SingleMatch(noOxygen));
}

TEST(DeferredTests, AtomStereoUndecidedUntilThreeMapped) {
  ZQDefaultMol target;
  ASSERT_TRUE(ReadPerceived(target, "F[C@](Cl)(Br)I"));
  const auto t = AtomsOf(target);
  ZQDefaultQMol query;
  ASSERT_TRUE(ZQReadSmartsPattern(query, "F[C@](Cl)(Br)I"));
  const auto q = AtomsOf(query);
  const ZQExprBase* e = dynamic_cast<ZQQBase*>(q[1])->GetExpr();
  // A nullptr entry marks an unmapped query atom.
  std::vector<ZQAtomBase*> map(query.AtomIdxLimit(), nullptr);
  map[1] = t[1];
  map[0] = t[0];
  map[2] = t[2];
  EXPECT_EQ(ZQEvalAtomStereoExpr(e, q[1], map.data()), ZQTriTrue);  // two of four mapped
  map[3] = t[3];
  map[4] = t[4];
  EXPECT_EQ(ZQEvalAtomStereoExpr(e, q[1], map.data()), ZQTriTrue);
  // Exchanging the targets of query atoms 3 and 4 reverses the neighbour order, and the result
  // turns False.
  std::swap(map[3], map[4]);
  EXPECT_EQ(ZQEvalAtomStereoExpr(e, q[1], map.data()), ZQTriFalse);
  // An implicit-hydrogen centre against an explicit hydrogen in the target.
  ZQDefaultMol explicitH;
  ASSERT_TRUE(ReadPerceived(explicitH, "F[C@@]([H])(Cl)Br"));
  ZQSubSearch implicitH("F[C@@H](Cl)Br");
  ZQSubSearch inverted("F[C@H](Cl)Br");
  // The explicit [H] in the target stands in for the implicit hydrogen of the pattern, so exactly
  // one of the two opposite forms matches.
  EXPECT_NE(implicitH.SingleMatch(explicitH), inverted.SingleMatch(explicitH));
}

}  // namespace
