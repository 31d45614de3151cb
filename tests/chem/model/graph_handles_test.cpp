// The molecule factory and the owning handles.

#include "chem/model/graph_handles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chem/model/expr_double.h"
#include "chem/model/mol_builder.h"
#include "chem/model/mol_factory.h"
#include "chem/model/lazy_mc_mol.h"
#include "chem/model/lazy_mol.h"
#include "chem/model/mc_mol_handle.h"
#include "chem/model/mini_mol.h"
#include "chem/model/query_mol.h"
#include "chem/model/tag_data.h"

namespace ROVeza {
namespace {

using test::AddAtoms;
using test::Collect;
using test::ExprValue;
using test::FakeExpr;

// Builds two atoms (6 and 7) joined by a bond of order 3, with atom 1 at x = 1.1 and the given
// title; most tests here copy this source.
void BuildChain(ZQMolBase& mol, const char* title) {
  std::vector<ZQAtomBase*> a = AddAtoms(mol, {6, 7});
  mol.NewBond(a[0], a[1], 3);
  const float xyz[6] = {0, 0, 0, 1.1f, 0, 0};
  mol.SetCoords(xyz);
  mol.SetTitle(title);
}

// Type codes 1, 2 and 3 give the default molecule, ZQLazyMol and ZQMiniMol. Codes 0 and 4 write
// the warning to stderr and fall back to the default kind. Every result starts with no atoms.
TEST(MolFactory, UnknownTypesWarnAndMakeTheDefaultKind) {
  struct Case {
    unsigned type;
    bool warns;
    int typeId;
  };
  const int plain = ZQSystem::ZQTypeIdOf<ZQDefaultMol>();
  for (const Case c : {Case{1, false, plain}, Case{0, true, plain}, Case{2, false, ZQSystem::ZQTypeIdOf<ZQLazyMol>()},
                       Case{3, false, ZQSystem::ZQTypeIdOf<ZQMiniMol>()}, Case{4, true, plain}}) {
    ::testing::internal::CaptureStderr();
    std::unique_ptr<ZQMolBase> mol(ZQNewMol(c.type));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, c.warns ? "Warning: nonexistent ZQMolBase type requested\n" : "") << c.type;
    EXPECT_EQ(mol->TypeId(), c.typeId) << c.type;
    EXPECT_EQ(mol->AtomCount(), 0u);
  }
  ::testing::internal::CaptureStderr();
  // ZQNewQMol with code 2 warns and returns a ZQDefaultQMol.
  std::unique_ptr<ZQQMolBase> q(ZQNewQMol(2));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Warning: nonexistent ZQQMolBase type requested\n");
  EXPECT_EQ(q->TypeId(), ZQSystem::ZQTypeIdOf<ZQDefaultQMol>());
}

TEST(MolFactory, FurtherTypesCopyTheSource) {
  ZQDefaultMol mol;
  BuildChain(mol, "hcn");
  // Copies of types 2 and 3 carry the atoms, bond and title without writing any warning.
  for (unsigned type : {2u, 3u}) {
    ::testing::internal::CaptureStderr();
    std::unique_ptr<ZQMolBase> copy(ZQNewMolCopy(mol, type));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << type;
    EXPECT_EQ(copy->AtomCount(), 2u);
    EXPECT_EQ(copy->BondCount(), 1u);
    EXPECT_STREQ(copy->GetTitle(), "hcn");
  }
  std::unique_ptr<ZQMolBase> lazy(ZQNewMolCopy(mol, 2));
  float xyz[6];
  // The lazy copy hands back the source coordinates: atom 1's x is 1.1.
  ASSERT_TRUE(lazy->GetCoords(xyz));
  EXPECT_FLOAT_EQ(xyz[3], 1.1f);
  EXPECT_EQ(lazy->TypeId(), ZQSystem::ZQTypeIdOf<ZQLazyMol>());
  // The lazy copy's record reports modified. A fresh ZQNewMol(3) mini molecule reports not
  // compressed.
  EXPECT_TRUE(static_cast<ZQLazyMol&>(*lazy).Record().IsModified());
  std::unique_ptr<ZQMolBase> mini(ZQNewMol(3));
  EXPECT_FALSE(static_cast<ZQMiniMol&>(*mini).IsCompressed());
}

TEST(MolFactory, MultiConformerTypes) {
  ZQDefaultMol mol;
  BuildChain(mol, "hcn");
  ZQSetSDData(mol, "NAME", "nitrile");
  ZQAtomBase* atom = &*ZQSystem::ZQIterHolder<ZQAtomBase>(mol.IterAtoms());
  // This integer on the first atom's generic data is what the from-object constructors must carry
  // over.
  atom->AddData<int>(ZQSystem::ZQGetTag("mark"), 7);
  // An ASSERT inside a lambda returns only from the lambda, so a missing value fails the check
  // without ending the whole test.
  const auto expectMark = [](const ZQMCMolBase& mc) {
    ASSERT_NE(mc.GetData<int>(ZQSystem::ZQGetTag("mark")), nullptr);
    EXPECT_EQ(*mc.GetData<int>(ZQSystem::ZQGetTag("mark")), 7);
  };
  // Codes 1 and 4 select ZQDefaultMCMol and ZQLazyMCMol. Each way of making one yields a single
  // active conformer, and none of them warns.
  for (const unsigned type : {1u, 4u}) {
    const int typeId = type == 1 ? ZQSystem::ZQTypeIdOf<ZQDefaultMCMol>() : ZQSystem::ZQTypeIdOf<ZQLazyMCMol>();
    ::testing::internal::CaptureStderr();
    std::unique_ptr<ZQMCMolBase> empty(ZQNewMCMol(type));
    std::unique_ptr<ZQMCMolBase> fromAtom(ZQNewMCMolFromBase(*atom, type));
    std::unique_ptr<ZQMCMolBase> copy(ZQNewMCMolCopy(mol, type));
    std::unique_ptr<ZQMCMolBase> copy2(ZQNewMCMolCopy2(*copy, type));
    // The ZQMol handle built from the type code is checked in the same loop through Mol().
    const ZQMol handle(type);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << type;
    for (const ZQMCMolBase* mc : {empty.get(), fromAtom.get(), copy.get(), copy2.get(), &handle.Mol()}) {
      EXPECT_EQ(mc->TypeId(), typeId) << type;
      EXPECT_EQ(mc->NumConfs(), 1u) << type;
      EXPECT_NE(mc->GetActiveConf(), nullptr) << type;
    }
    EXPECT_FALSE(empty->HasAtoms());
    // From any object: its generic data and nothing else.
    EXPECT_FALSE(fromAtom->HasAtoms());
    expectMark(*fromAtom);
    // From a molecule: the SD data go to the one conformer with the title.
    for (const ZQMCMolBase* mc : {copy.get(), copy2.get()}) {
      EXPECT_EQ(mc->AtomCount(), 2u) << type;
      // SD data sit on the active conformer, not on the molecule.
      EXPECT_FALSE(ZQHasSDData(*mc)) << type;
      EXPECT_TRUE(ZQHasSDData(*mc->GetActiveConf())) << type;
      EXPECT_STREQ(mc->GetActiveConf()->GetTitle(), "hcn") << type;
    }
  }
  // A new lazily unpacked molecule is marked modified by its first conformer.
  EXPECT_TRUE(static_cast<ZQLazyMCMol&>(*std::unique_ptr<ZQMCMolBase>(ZQNewMCMol(4))).IsModified());

  ::testing::internal::CaptureStderr();
  // Code 2 is not a multi-conformer kind, so it warns and falls back to ZQDefaultMCMol with one
  // conformer.
  std::unique_ptr<ZQMCMolBase> mc(ZQNewMCMol(2));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Warning: nonexistent ZQMCMolBase type requested\n");
  EXPECT_EQ(mc->TypeId(), ZQSystem::ZQTypeIdOf<ZQDefaultMCMol>());
  EXPECT_EQ(mc->NumConfs(), 1u);
  EXPECT_NE(mc->GetActiveConf(), nullptr);
  ::testing::internal::CaptureStderr();
  // An unknown code with an object source also warns and falls back, and it still copies the
  // generic data but no atoms.
  mc.reset(ZQNewMCMolFromBase(*atom, 7));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Warning: nonexistent ZQMCMolBase type requested\n");
  EXPECT_EQ(mc->TypeId(), ZQSystem::ZQTypeIdOf<ZQDefaultMCMol>());
  EXPECT_FALSE(mc->HasAtoms());
  EXPECT_EQ(mc->NumConfs(), 1u);
  expectMark(*mc);
}

TEST(MolHandle, OwnsAMultiConformerMolecule) {
  ZQDefaultMol mol;
  BuildChain(mol, "hcn");
  ZQAtomBase* atom = &*ZQSystem::ZQIterHolder<ZQAtomBase>(mol.IterAtoms());
  atom->AddData<int>(ZQSystem::ZQGetTag("mark"), 7);
  // ZQMol owns one multi-conformer molecule, and assignment copies into it rather than replacing
  // the object.
  const ZQMol fromAtom(*atom, 1);
  EXPECT_FALSE(fromAtom->HasAtoms());
  ASSERT_NE(fromAtom->GetData<int>(ZQSystem::ZQGetTag("mark")), nullptr);

  ZQMol handle;
  ZQMCMolBase* held = &handle.Mol();
  const ZQGraphMol graph(mol);
  handle = graph;  // copied into the held molecule
  EXPECT_EQ(&handle.Mol(), held);
  EXPECT_EQ(handle->AtomCount(), 2u);
  const ZQMol& same = handle;
  handle = same;  // nothing
  handle = *held;   // the held molecule itself: nothing
  // Self-assignment through the handle or through its own molecule leaves the same object with the
  // same atoms.
  EXPECT_EQ(&handle.Mol(), held);
  EXPECT_EQ(handle->AtomCount(), 2u);

  ZQMol copy(handle);  // a duplicate
  EXPECT_NE(&copy.Mol(), held);
  EXPECT_EQ(copy->AtomCount(), 2u);
  copy = fromAtom;  // replaced by a copy
  EXPECT_FALSE(copy->HasAtoms());

  // The other handles copy from a ZQMol.
  ZQGraphMol back(handle, 1);
  EXPECT_EQ(back->AtomCount(), 2u);
  ZQGraphMol into;
  ZQMolBase* kept = &into.Mol();
  into = handle;
  EXPECT_EQ(&into.Mol(), kept);
  EXPECT_EQ(into->AtomCount(), 2u);
  ZQQMol query(handle, 1);
  EXPECT_EQ(query->AtomCount(), 2u);
}

TEST(MolFactory, CopiesWithAnUnknownTypeStillCopy) {
  ZQDefaultMol mol;
  BuildChain(mol, "hcn");
  ::testing::internal::CaptureStderr();
  // An out-of-range code with a source still yields a full copy. Warnings for both base types
  // arrive in one capture, so each is found with find.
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
  // Copy construction duplicates the molecule, so changes made through the second handle leave the
  // first alone.
  ZQGraphMol second(first);
  second->NewAtom(8);
  second->SetTitle("two");
  EXPECT_EQ(first->AtomCount(), 2u);
  EXPECT_STREQ(first->GetTitle(), "one");
  EXPECT_EQ(second->AtomCount(), 3u);

  ZQMolBase* held = &first.Mol();
  ZQGraphMol& alias = first;
  // Assigning the handle to itself or to its own molecule keeps the held pointer and the contents.
  first = alias;
  EXPECT_EQ(&first.Mol(), held);
  first = *held;
  EXPECT_EQ(&first.Mol(), held);
  EXPECT_EQ(first->AtomCount(), 2u);

  // Assignment from another handle copies the contents; the two handles still hold separate
  // objects.
  first = second;
  EXPECT_NE(&first.Mol(), &second.Mol());
  EXPECT_EQ(first->AtomCount(), 3u);
}

TEST(GraphHandle, FromAQueryMoleculeHoldsADefaultMoleculeWithoutExpressions) {
  ZQQMol query;
  BuildChain(*query, "q");
  // Every query atom gets an expression of value 4. The value is read back later from a copy of
  // the handle.
  for (ZQSystem::ZQIterHolder<ZQQAtomBase> a(query->IterQAtoms()); !a.AtEnd(); ++a)
    a->SetExpr(FakeExpr(4));

  // The graph handle over a query molecule holds a default molecule with the same atoms, bond,
  // title and coordinates.
  ZQGraphMol graph(static_cast<const ZQMolBase&>(*query));
  EXPECT_EQ(graph->TypeId(), ZQSystem::ZQTypeIdOf<ZQDefaultMol>());
  EXPECT_EQ(graph->AtomCount(), 2u);
  EXPECT_EQ(graph->BondCount(), 1u);
  EXPECT_STREQ(graph->GetTitle(), "q");
  float xyz[3];
  graph->GetCoords(Collect(graph->IterAtoms())[1], xyz);
  EXPECT_FLOAT_EQ(xyz[0], 1.1f);

  // Copying the query handle keeps expressions, while a query handle built from the graph handle
  // gets atoms with none.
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
  // Assignment from a handle of another kind copies into the held object and drops the
  // expressions.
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
  // A query molecule seen through ZQMolBase is treated as another kind and copied into the held
  // object.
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
  // Self-assignment in both forms keeps the held query molecule.
  copy = alias;
  copy = *copyHeld;
  EXPECT_EQ(&copy.Mol(), copyHeld);
}

}  // namespace
}  // namespace ROVeza
