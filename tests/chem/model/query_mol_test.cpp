// Query molecules: expressions, sources, copies with and without
// expressions, query iterators.

#include "chem/model/query_mol.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chem/model/expr_double.h"
#include "chem/model/mol_builder.h"
#include "chem/model/mol_factory.h"

namespace ROVeza {
namespace {

using test::AddAtoms;
using test::Collect;
using test::ExprValue;
using test::FakeExpr;

// C-C=O with coordinates and a title.
void BuildAcetaldehyde(ZQMolBase& mol) {
  // Atomic numbers 6, 6 and 8, with bond 0-1 of order 1 and bond 1-2 of order 2.
  std::vector<ZQAtomBase*> a = AddAtoms(mol, {6, 6, 8});
  mol.NewBond(a[0], a[1], 1);
  mol.NewBond(a[1], a[2], 2);
  const float xyz[9] = {0, 0, 0, 1.5f, 0, 0, 2.2f, 1.1f, 0};
  // Nine floats, three per atom in index order, so atom 2 sits at (2.2, 1.1, 0).
  mol.SetCoords(xyz);
  mol.SetTitle("ethanal");
}

// A query molecule with expressions 10, 11, 12 on the atoms and 20, 21 on
// the bonds.
void AddExpressions(ZQQMolBase& q) {
  // Values are handed out in iteration order, so each value shows which atom or bond holds it.
  int value = 10;
  for (ZQSystem::ZQIterHolder<ZQQAtomBase> a(q.IterQAtoms()); !a.AtEnd(); ++a)
    a->SetExpr(FakeExpr(value++));
  value = 20;
  for (ZQSystem::ZQIterHolder<ZQQBondBase> b(q.IterQBonds()); !b.AtEnd(); ++b)
    b->SetExpr(FakeExpr(value++));
}

// Atom values come first, then bond values. The none vector below expects a missing expression to
// read as -1.
std::vector<int> AtomExprs(const ZQQMolBase& q) {
  std::vector<int> out;
  for (ZQQAtomBase* a : Collect(q.IterQAtoms())) out.push_back(ExprValue(a->GetExpr()));
  for (ZQQBondBase* b : Collect(q.IterQBonds())) out.push_back(ExprValue(b->GetExpr()));
  return out;
}

TEST(QueryMol, CopiesOfAPlainMoleculeNameTheirSources) {
  ZQDefaultMol mol;
  BuildAcetaldehyde(mol);
  std::unique_ptr<ZQQMolBase> fromFactory(ZQNewQMolCopy(mol));
  ZQDefaultQMol constructed(mol);
  ZQDefaultQMol copiedInto;
  ASSERT_TRUE(copiedInto.CopyFrom(static_cast<const ZQMolBase&>(mol)));
  const std::vector<ZQAtomBase*> atoms = Collect(mol.IterAtoms());
  const std::vector<ZQBondBase*> bonds = Collect(mol.IterBonds());
  // The factory, the converting constructor and CopyFrom through the plain base all give a query
  // that points back at the plain atoms and bonds. Each carries the title, numbers, orders and
  // coordinates, and has no expressions yet.
  for (const ZQQMolBase* q : {static_cast<const ZQQMolBase*>(fromFactory.get()),
                              static_cast<const ZQQMolBase*>(&constructed),
                              static_cast<const ZQQMolBase*>(&copiedInto)}) {
    EXPECT_STREQ(q->GetTitle(), "ethanal");
    const std::vector<ZQQAtomBase*> qa = Collect(q->IterQAtoms());
    const std::vector<ZQQBondBase*> qb = Collect(q->IterQBonds());
    ASSERT_EQ(qa.size(), 3u);
    ASSERT_EQ(qb.size(), 2u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(qa[i]->GetSourceAtom(), atoms[i]);
      EXPECT_EQ(qa[i]->GetExpr(), nullptr);
      EXPECT_EQ(qa[i]->GetAtomicNumber(), atoms[i]->GetAtomicNumber());
      EXPECT_TRUE(qa[i]->IsA(ZQSystem::ZQTypeIdOf<ZQQAtomBase>()));
      EXPECT_TRUE(qa[i]->IsA(ZQSystem::ZQTypeIdOf<ZQAtomBase>()));
    }
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(qb[i]->GetSourceBond(), bonds[i]);
      EXPECT_EQ(qb[i]->GetExpr(), nullptr);
      EXPECT_EQ(qb[i]->GetOrder(), bonds[i]->GetOrder());
    }
    float xyz[3];
    q->GetCoords(qa[2], xyz);
    EXPECT_FLOAT_EQ(xyz[0], 2.2f);
    EXPECT_FLOAT_EQ(xyz[1], 1.1f);
  }
}

TEST(QueryMol, WhichCopiesKeepTheExpressions) {
  ZQDefaultMol mol;
  BuildAcetaldehyde(mol);
  ZQDefaultQMol q(mol);
  AddExpressions(q);
  const std::vector<int> all = {10, 11, 12, 20, 21};
  const std::vector<int> none = {-1, -1, -1, -1, -1};

  // DuplicateQMol and CreateCopy keep every expression as a separate clone.
  std::unique_ptr<ZQQMolBase> dup(q.DuplicateQMol());
  EXPECT_EQ(AtomExprs(*dup), all);
  std::unique_ptr<ZQSystem::ZQBase> copy(q.CreateCopy());
  auto* copyQ = dynamic_cast<ZQQMolBase*>(copy.get());
  ASSERT_NE(copyQ, nullptr);
  EXPECT_EQ(AtomExprs(*copyQ), all);
  // Clones, not shared objects.
  EXPECT_NE(Collect(dup->IterQAtoms())[0]->GetExpr(), Collect(q.IterQAtoms())[0]->GetExpr());

  // DuplicateMol drops the query layer and yields a plain ZQDefaultMol.
  std::unique_ptr<ZQMolBase> plain(q.DuplicateMol());
  EXPECT_FALSE(plain->IsA(ZQSystem::ZQTypeIdOf<ZQQMolBase>()));
  EXPECT_EQ(plain->TypeId(), ZQSystem::ZQTypeIdOf<ZQDefaultMol>());
  EXPECT_EQ(plain->AtomCount(), 3u);
  EXPECT_STREQ(plain->GetTitle(), "ethanal");

  ZQDefaultQMol throughBase;
  // Which CopyFrom overload runs depends on the argument's static type. Through ZQMolBase the
  // expressions are lost, and through ZQQMolBase they are kept.
  throughBase.CopyFrom(static_cast<const ZQMolBase&>(q));
  EXPECT_EQ(AtomExprs(throughBase), none);
  ZQDefaultQMol throughQuery;
  EXPECT_TRUE(throughQuery.CopyFrom(static_cast<const ZQQMolBase&>(q)));
  EXPECT_EQ(AtomExprs(throughQuery), all);
  std::unique_ptr<ZQQMolBase> factoryQ(ZQNewQMolCopyQ(q));
  EXPECT_EQ(AtomExprs(*factoryQ), all);
}

TEST(QueryMol, CopyFromAnEmptyQueryEmptiesAndFails) {
  ZQDefaultMol mol;
  BuildAcetaldehyde(mol);
  ZQDefaultQMol q(mol);
  AddExpressions(q);
  const int live = FakeExpr::Live();
  ZQDefaultQMol empty;
  // CopyFrom with an empty query returns false but still empties the target, title included. It
  // also destroys the target's five expressions, three on atoms and two on bonds.
  EXPECT_FALSE(q.CopyFrom(static_cast<const ZQQMolBase&>(empty)));
  EXPECT_EQ(q.AtomCount(), 0u);
  EXPECT_EQ(q.BondCount(), 0u);
  EXPECT_STREQ(q.GetTitle(), "");
  EXPECT_EQ(FakeExpr::Live(), live - 5);
}

TEST(QueryMol, SetExprStoresAnIndependentClone) {
  ZQDefaultQMol q;
  ZQAtomBase* atom = q.NewAtom(6);
  auto* qa = static_cast<ZQQAtomBase*>(atom);
  EXPECT_EQ(qa->GetSourceAtom(), nullptr);
  auto given = std::make_unique<FakeExpr>(7);
  // The reference overload stores a clone, so releasing the caller's object leaves the held
  // expression intact.
  EXPECT_TRUE(qa->SetExpr(*given));
  EXPECT_NE(qa->GetExpr(), given.get());
  given.reset();
  EXPECT_EQ(ExprValue(qa->GetExpr()), 7);

  // The held expression given back: an equal one stays (no use after free).
  EXPECT_TRUE(qa->SetExpr(qa->GetExpr()));
  EXPECT_EQ(ExprValue(qa->GetExpr()), 7);
  EXPECT_TRUE(qa->SetExpr(*qa->GetExpr()));
  EXPECT_EQ(ExprValue(qa->GetExpr()), 7);

  // Clear of the atom keeps the expression.
  qa->Clear();
  EXPECT_EQ(ExprValue(qa->GetExpr()), 7);

  const int live = FakeExpr::Live();
  // A null pointer makes SetExpr return false and destroys the held expression.
  EXPECT_FALSE(qa->SetExpr(static_cast<const ZQExprBase*>(nullptr)));
  EXPECT_EQ(qa->GetExpr(), nullptr);
  EXPECT_EQ(FakeExpr::Live(), live - 1);

  // Bond expressions follow the same rules, and a bond made in place has no source bond.
  ZQQBondBase* bond = static_cast<ZQQBondBase*>(q.NewBond(atom, q.NewAtom(8), 2));
  EXPECT_EQ(bond->GetSourceBond(), nullptr);
  EXPECT_TRUE(bond->SetExpr(FakeExpr(3)));
  std::unique_ptr<ZQSystem::ZQBase> bondCopy(bond->CreateCopy());
  auto* qbCopy = dynamic_cast<ZQQBondBase*>(bondCopy.get());
  ASSERT_NE(qbCopy, nullptr);
  EXPECT_EQ(ExprValue(qbCopy->GetExpr()), 3);
  EXPECT_NE(qbCopy->GetExpr(), bond->GetExpr());
}

TEST(QueryMol, NewAtomFromAQueryAtomLeavesTheExpressionBehind) {
  ZQDefaultQMol q;
  auto* first = static_cast<ZQQAtomBase*>(q.NewAtom(7));
  first->SetExpr(FakeExpr(1));
  // Building an atom from a query atom records that atom as its source and copies its atomic
  // number, but starts with no expression.
  auto* second = static_cast<ZQQAtomBase*>(q.NewAtom(*first));
  EXPECT_EQ(second->GetExpr(), nullptr);
  EXPECT_EQ(second->GetSourceAtom(), first);
  EXPECT_EQ(second->GetAtomicNumber(), 7u);
  EXPECT_EQ(second->GetIdx(), 1u);
  // CreateCopy does the reverse: the expression is cloned and the source link is dropped.
  std::unique_ptr<ZQSystem::ZQBase> atomCopy(first->CreateCopy());
  auto* qaCopy = dynamic_cast<ZQQAtomBase*>(atomCopy.get());
  ASSERT_NE(qaCopy, nullptr);
  EXPECT_EQ(ExprValue(qaCopy->GetExpr()), 1);
  EXPECT_EQ(qaCopy->GetSourceAtom(), nullptr);
}

TEST(QueryMol, QueryIteratorsWalkThePlainLists) {
  ZQDefaultMol mol;
  BuildAcetaldehyde(mol);
  ZQDefaultQMol q(mol);
  // The first atom is deleted but not purged.
  q.DeleteAtom(Collect(q.IterAtoms())[0]);
  const std::vector<ZQAtomBase*> plain = Collect(q.IterAtoms());
  const std::vector<ZQQAtomBase*> query = Collect(q.IterQAtoms());
  ASSERT_EQ(plain.size(), query.size());
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(plain[i], query[i]);

  // The former middle atom now has only the oxygen as a neighbour.
  ZQQAtomBase* middle = query[0];
  const std::vector<ZQAtomBase*> nbrs = Collect(middle->IterNbrs());
  const std::vector<ZQQAtomBase*> qnbrs = Collect(middle->IterQNbrs());
  ASSERT_EQ(nbrs.size(), 1u);
  ASSERT_EQ(qnbrs.size(), 1u);
  EXPECT_EQ(nbrs[0], qnbrs[0]);
  EXPECT_EQ(Collect(middle->IterQBonds()).size(), 1u);
  EXPECT_EQ(Collect(q.IterQBonds()).size(), 1u);
  // The surviving bond keeps index 1 because nothing was purged.
  EXPECT_EQ(Collect(q.IterQBonds(ZQSystem::ZQHasIdx<ZQBondBase>(1))).size(), 1u);
}

TEST(QueryMol, TypeTestsAndTheExpressionBuilder) {
  ZQDefaultQMol q;
  EXPECT_TRUE(q.IsA(q.TypeId()));
  EXPECT_TRUE(q.IsA(ZQSystem::ZQTypeIdOf<ZQQMolBase>()));
  EXPECT_TRUE(q.IsA(ZQSystem::ZQTypeIdOf<ZQMolBase>()));
  EXPECT_FALSE(q.IsA(ZQSystem::ZQTypeIdOf<ZQDefaultMol>()));
  EXPECT_FALSE(ZQDefaultMol().IsA(ZQSystem::ZQTypeIdOf<ZQQMolBase>()));
  EXPECT_FALSE(q.Reserved1(3));

  q.NewAtom(6);
  // With no builder function installed, BuildExpressions returns false.
  EXPECT_FALSE(q.BuildExpressions(1, 1));
  // The builder function is held process-wide, so it is reset to null below to leave the default
  // for other tests. Only the atom options reach the fake expressions here.
  ZQSetBuildExpressionsFn([](ZQQMolBase& mol, unsigned atomOptions, unsigned) {
    for (ZQSystem::ZQIterHolder<ZQQAtomBase> a(mol.IterQAtoms()); !a.AtEnd(); ++a)
      a->SetExpr(FakeExpr(static_cast<int>(atomOptions)));
    return true;
  });
  EXPECT_TRUE(q.BuildExpressions(5, 0));
  ZQSetBuildExpressionsFn(nullptr);
  EXPECT_EQ(ExprValue(Collect(q.IterQAtoms())[0]->GetExpr()), 5);
}

}  // namespace
}  // namespace ROVeza
