/*
 * Tests ZQMatch, which records pattern-to-target atom and bond pairs. The tests cover empty
 * iterators on a fresh match, the order of the target and pattern sides, copies that outlive Clear
 * on their source, construction and assignment from the base type, and a match built from bond
 * pairs alone.
 */
#include "chem/notation/match.h"

#include <gtest/gtest.h>

#include <memory>

#include "chem/model/mol_impl.h"

namespace {

using namespace ROVeza;
using ZQSystem::ZQIterHolder;

TEST(Match, EmptyMatchIterators) {
  ZQMatch m;
  EXPECT_EQ(m.NumAtoms(), 0u);
  EXPECT_EQ(m.NumBonds(), 0u);
  std::unique_ptr<ZQSystem::ZQIterBase<ZQMatchPair<ZQAtomBase>>> atoms(m.GetAtoms());
  std::unique_ptr<ZQSystem::ZQIterBase<ZQMatchPair<ZQBondBase>>> bonds(m.GetBonds());
  EXPECT_FALSE(atoms->IsValid());
  EXPECT_FALSE(bonds->IsValid());
  // These side iterators are returned as raw pointers, which the caller deletes.
  for (auto* it : {ZQMatchPatternAtoms(m), ZQMatchTargetAtoms(m)}) {
    EXPECT_FALSE(it->IsValid());
    delete it;
  }
  for (auto* it : {ZQMatchPatternBonds(m), ZQMatchTargetBonds(m)}) {
    EXPECT_FALSE(it->IsValid());
    delete it;
  }
}

TEST(Match, PairsCopiesAndSides) {
  ZQDefaultMol pattern;
  ZQDefaultMol target;
  ZQAtomBase* p1 = pattern.NewAtom(6u);
  ZQAtomBase* p2 = pattern.NewAtom(8u);
  ZQBondBase* pb = pattern.NewBond(p1, p2, 1);
  ZQAtomBase* t1 = target.NewAtom(6u);
  ZQAtomBase* t2 = target.NewAtom(8u);
  ZQBondBase* tb = target.NewBond(t1, t2, 1);
  ZQMatch m({{p1, t1}, {p2, t2}}, {{pb, tb}});
  EXPECT_EQ(m.NumAtoms(), 2u);
  std::vector<ZQAtomBase*> sides;
  // Each side is walked in the order the pairs were given, so the target atoms come out first
  // here, then the pattern atoms.
  for (ZQIterHolder<ZQAtomBase> a(ZQMatchTargetAtoms(m)); !a.AtEnd(); ++a) sides.push_back(a.Target());
  for (ZQIterHolder<ZQAtomBase> a(ZQMatchPatternAtoms(m)); !a.AtEnd(); ++a) sides.push_back(a.Target());
  EXPECT_EQ(sides, (std::vector<ZQAtomBase*>{t1, t2, p1, p2}));
  ZQIterHolder<ZQBondBase> bonds(ZQMatchTargetBonds(m));
  EXPECT_EQ(bonds.Target(), tb);
  // A copied iterator starts at the same position as its source.
  ZQIterHolder<ZQBondBase> copy(bonds.Get()->CreateCopy());
  EXPECT_EQ(copy.Target(), tb);

  std::unique_ptr<ZQMatch> copied(m.CreateCopy());
  // Clearing the original leaves the earlier copy's two atom pairs and one bond pair intact.
  m.Clear();
  EXPECT_EQ(copied->NumAtoms(), 2u);
  EXPECT_EQ(copied->NumBonds(), 1u);
  ZQMatch fromBase(static_cast<const ZQMatchBase&>(*copied));
  EXPECT_EQ(fromBase.AtomPairVector()[1].second, t2);
  ZQMatch assigned;
  assigned = static_cast<const ZQMatchBase&>(fromBase);
  // Adding a pair that is already present is accepted and raises the count to 3, while fromBase
  // stays at 2, so the assignment did not share storage.
  EXPECT_TRUE(assigned.AddAtomPair(p1, t1));
  EXPECT_EQ(assigned.NumAtoms(), 3u);
  EXPECT_EQ(fromBase.NumAtoms(), 2u);
  ZQMatch onlyBonds(std::vector<ZQMatchPair<ZQBondBase>>{{pb, tb}});
  EXPECT_EQ(onlyBonds.NumAtoms(), 0u);
  EXPECT_EQ(onlyBonds.NumBonds(), 1u);
}

}  // namespace
