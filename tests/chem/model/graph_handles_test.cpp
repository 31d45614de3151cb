// The molecule factory and the owning handles.

#include "chem/model/graph_handles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chem/model/expr_double.h"
#include "chem/model/mol_builder.h"
#include "chem/model/mol_factory.h"
#include "chem/model/query_mol.h"

namespace ROVeza {
namespace {

using test::AddAtoms;
using test::Collect;
using test::ExprValue;
using test::FakeExpr;

void BuildChain(ZQMolBase& mol, const char* title) {
  std::vector<ZQAtomBase*> a = AddAtoms(mol, {6, 7});
  mol.NewBond(a[0], a[1], 3);
  const float xyz[6] = {0, 0, 0, 1.1f, 0, 0};
  mol.SetCoords(xyz);
  mol.SetTitle(title);
}

TEST(MolFactory, UnknownTypesWarnAndMakeTheDefaultKind) {
  struct Case {
    unsigned type;
    bool warns;
  };
  for (const Case c :
       {Case{1, false}, Case{0, true}, Case{2, true}, Case{3, true}, Case{4, true}}) {
    ::testing::internal::CaptureStderr();
    std::unique_ptr<ZQMolBase> mol(ZQNewMol(c.type));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, c.warns ? "Warning: nonexistent ZQMolBase type requested\n" : "") << c.type;
    EXPECT_EQ(mol->TypeId(), ZQSystem::ZQTypeIdOf<ZQDefaultMol>());
    EXPECT_EQ(mol->AtomCount(), 0u);
  }
  ::testing::internal::CaptureStderr();
  std::unique_ptr<ZQQMolBase> q(ZQNewQMol(2));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Warning: nonexistent ZQQMolBase type requested\n");
  EXPECT_EQ(q->TypeId(), ZQSystem::ZQTypeIdOf<ZQDefaultQMol>());
}

TEST(MolFactory, CopiesWithAnUnknownTypeStillCopy) {
  ZQDefaultMol mol;
  BuildChain(mol, "hcn");
  ::testing::internal::CaptureStderr();
  std::unique_ptr<ZQMolBase> copy(ZQNewMolCopy(mol, 9));
  std::unique_ptr<ZQQMolBase> qcopy(ZQNewQMolCopy(mol, 9));
  std::unique_ptr<ZQQMolBase> qqcopy(ZQNewQMolCopyQ(*qcopy, 9));
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Warning: nonexistent ZQMolBase type requested\n"), std::string::npos);
  EXPECT_NE(err.find("Warning: nonexistent ZQQMolBase type requested\n"), std::string::npos);
  for (const ZQMolBase* m :
       {copy.get(), static_cast<ZQMolBase*>(qcopy.get()), static_cast<ZQMolBase*>(qqcopy.get())}) {
    EXPECT_EQ(m->AtomCount(), 2u);
    EXPECT_EQ(m->BondCount(), 1u);
    EXPECT_STREQ(m->GetTitle(), "hcn");
  }
}

TEST(GraphHandle, CopiesAreIndependentAndSelfAssignmentKeepsTheMolecule) {
  ZQGraphMol first;
  BuildChain(*first, "one");
  ZQGraphMol second(first);
  second->NewAtom(8);
  second->SetTitle("two");
  EXPECT_EQ(first->AtomCount(), 2u);
  EXPECT_STREQ(first->GetTitle(), "one");
  EXPECT_EQ(second->AtomCount(), 3u);

  ZQMolBase* held = &first.Mol();
  ZQGraphMol& alias = first;
  first = alias;
  EXPECT_EQ(&first.Mol(), held);
  first = *held;
  EXPECT_EQ(&first.Mol(), held);
  EXPECT_EQ(first->AtomCount(), 2u);

  first = second;
  EXPECT_NE(&first.Mol(), &second.Mol());
  EXPECT_EQ(first->AtomCount(), 3u);
}

TEST(GraphHandle, FromAQueryMoleculeHoldsADefaultMoleculeWithoutExpressions) {
  ZQQMol query;
  BuildChain(*query, "q");
  for (ZQSystem::ZQIterHolder<ZQQAtomBase> a(query->IterQAtoms()); !a.AtEnd(); ++a)
    a->SetExpr(FakeExpr(4));

  ZQGraphMol graph(static_cast<const ZQMolBase&>(*query));
  EXPECT_EQ(graph->TypeId(), ZQSystem::ZQTypeIdOf<ZQDefaultMol>());
  EXPECT_EQ(graph->AtomCount(), 2u);
  EXPECT_EQ(graph->BondCount(), 1u);
  EXPECT_STREQ(graph->GetTitle(), "q");
  float xyz[3];
  graph->GetCoords(Collect(graph->IterAtoms())[1], xyz);
  EXPECT_FLOAT_EQ(xyz[0], 1.1f);

  ZQQMol back(*query);
  EXPECT_EQ(ExprValue(Collect(back->IterQAtoms())[1]->GetExpr()), 4);
  ZQQMol fromGraph(graph, 1);
  EXPECT_EQ(Collect(fromGraph->IterQAtoms())[1]->GetExpr(), nullptr);
}

TEST(GraphHandle, AssignmentFromAnotherKindCopiesIntoTheHeldMolecule) {
  ZQQMol query;
  BuildChain(*query, "q");
  Collect(query->IterQAtoms())[0]->SetExpr(FakeExpr(2));

  ZQGraphMol graph;
  ZQMolBase* held = &graph.Mol();
  graph = query;
  EXPECT_EQ(&graph.Mol(), held);
  EXPECT_EQ(graph->AtomCount(), 2u);
  graph = *query;
  EXPECT_EQ(&graph.Mol(), held);

  ZQQMol other;
  ZQQMolBase* otherHeld = &other.Mol();
  other = graph;
  EXPECT_EQ(&other.Mol(), otherHeld);
  EXPECT_EQ(other->AtomCount(), 2u);
  EXPECT_EQ(Collect(other->IterQAtoms())[0]->GetExpr(), nullptr);
  other = static_cast<const ZQMolBase&>(*query);
  EXPECT_EQ(&other.Mol(), otherHeld);

  // From its own interface a query handle takes a duplicate, expressions
  // included.
  other = *query;
  EXPECT_NE(&other.Mol(), otherHeld);
  EXPECT_EQ(ExprValue(Collect(other->IterQAtoms())[0]->GetExpr()), 2);
  ZQQMol copy(other);
  EXPECT_EQ(ExprValue(Collect(copy->IterQAtoms())[0]->GetExpr()), 2);
  ZQQMolBase* copyHeld = &copy.Mol();
  ZQQMol& alias = copy;
  copy = alias;
  copy = *copyHeld;
  EXPECT_EQ(&copy.Mol(), copyHeld);
}

}  // namespace
}  // namespace ROVeza
