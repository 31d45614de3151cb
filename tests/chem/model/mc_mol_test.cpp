// The multi-conformer molecule: conformer list and active stack, graph edits
// followed by the conformers, purging, titles and copies.

#include "chem/model/mc_mol.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chem/model/mol_builder.h"
#include "chem/model/mol_factory.h"
#include "chem/model/tag_data.h"

namespace ROVeza {
namespace {

using test::AddAtoms;
using test::Collect;
using Conf = ZQMCMolBase::Conf;

std::vector<unsigned> ConfIndices(const ZQMCMolBase& mc) {
  std::vector<unsigned> out;
  // Lists conformer indices in list order, so renumbering can be seen.
  for (const Conf* c : Collect(mc.GetConfs())) out.push_back(c->GetIdx());
  return out;
}

// A molecule with n carbons and n conformers; conformer k has x = 10k + atom.
std::vector<Conf*> BuildConfs(ZQDefaultMCMol& mc, unsigned n) {
  for (unsigned i = 0; i < n; ++i) mc.NewAtom(6);
  // The first entry is the conformer the molecule already has; NewConf adds the rest.
  std::vector<Conf*> confs{mc.GetActiveConf()};
  while (confs.size() < n) confs.push_back(mc.NewConf());
  for (unsigned k = 0; k < n; ++k)
    for (unsigned a = 0; a < n; ++a) confs[k]->CoordArray()[a * 3] = static_cast<float>(10 * k + a);
  return confs;
}

// A new molecule has one conformer with index 0 and limit 1. HasAtoms stays false until an atom is
// added.
TEST(MCMol, ANewMoleculeHasOneEmptyActiveConformer) {
  ZQDefaultMCMol mc;
  EXPECT_EQ(mc.NumConfs(), 1u);
  EXPECT_EQ(mc.ConfIdxLimit(), 1u);
  ASSERT_NE(mc.GetActiveConf(), nullptr);
  EXPECT_EQ(mc.GetActiveConf()->GetIdx(), 0u);
  EXPECT_EQ(mc.GetDimension(), 0);
  EXPECT_EQ(mc.GetEnergy(), 0.0);
  EXPECT_FALSE(mc.HasAtoms());
  EXPECT_TRUE(mc.IsA(ZQSystem::ZQTypeIdOf<ZQMCMolBase>()));
  EXPECT_TRUE(mc.IsA(ZQSystem::ZQTypeIdOf<ZQMolBase>()));
  mc.NewAtom(6);
  EXPECT_TRUE(mc.HasAtoms());
  EXPECT_EQ(mc.CountOf(1), 1u);
  EXPECT_EQ(mc.CountOf(3), 1u);
  EXPECT_EQ(mc.CountOf(4), 0u);

  // After DeleteAllConfs there is no active conformer. The next NewConf gets index 0 and becomes
  // active.
  mc.DeleteAllConfs();
  EXPECT_EQ(mc.NumConfs(), 0u);
  EXPECT_EQ(mc.GetActiveConf(), nullptr);
  const float xyz[3] = {1, 2, 3};
  Conf* conf = mc.NewConf(xyz);
  EXPECT_EQ(conf->GetIdx(), 0u);
  EXPECT_EQ(mc.GetActiveConf(), conf);
}

TEST(MCMol, WithoutALiveConformerForwardedCallsAnswerFalse) {
  ZQDefaultMCMol mc;
  ZQAtomBase* atom = mc.NewAtom(6);
  // With its only conformer deleted, the molecule's setters return false and its getters give
  // zero. GetCoords also zeroes its output.
  mc.DeleteConf(mc.GetActiveConf());
  EXPECT_EQ(mc.GetActiveConf(), nullptr);
  const float xyz[3] = {1, 2, 3};
  float got[3] = {9, 9, 9};
  EXPECT_FALSE(mc.SetCoords(atom, xyz));
  EXPECT_FALSE(mc.SetCoords(xyz));
  EXPECT_FALSE(mc.GetCoords(atom, got));
  EXPECT_EQ(got[0], 0.0f);
  EXPECT_FALSE(mc.SetEnergy(1.0));
  EXPECT_EQ(mc.GetEnergy(), 0.0);
  EXPECT_FALSE(mc.SetDimension(3));
  EXPECT_EQ(mc.GetDimension(), 0);
}

TEST(MCMol, DeletingAndPurgingConformers) {
  ZQDefaultMCMol mc;
  std::vector<Conf*> c = BuildConfs(mc, 4);
  mc.SetActiveConf(c[2]);
  // From the front, the active stack now holds c1, c1, c2.
  mc.PushActiveConf(c[1]);
  mc.PushActiveConf(c[1]);
  // DeleteConf marks c1 deleted and lists 0, 2, 3. Indices are not renumbered until the purge.
  EXPECT_TRUE(mc.DeleteConf(c[1]));
  EXPECT_EQ(mc.NumConfs(), 3u);
  // The second entry of c[1] is the front now.
  EXPECT_EQ(mc.GetActiveConf(), c[1]);
  EXPECT_TRUE(mc.IsConfDeleted(c[1]));
  EXPECT_EQ(ConfIndices(mc), (std::vector<unsigned>{0, 2, 3}));
  EXPECT_TRUE(mc.PurgeConfs());
  // No entry of the destroyed conformer survives the purge.
  EXPECT_EQ(mc.GetActiveConf(), c[2]);
  // The purge renumbers by list position to 0, 1, 2 with limit 3; c2's coordinates (x = 20) are
  // untouched.
  EXPECT_EQ(ConfIndices(mc), (std::vector<unsigned>{0, 1, 2}));
  EXPECT_EQ(mc.ConfIdxLimit(), 3u);
  EXPECT_FLOAT_EQ(c[2]->CoordArray()[0], 20.0f);

  mc.DeleteConf(c[2]);
  EXPECT_EQ(mc.GetActiveConf(), c[0]);  // the stack is empty: first live one
  // Popping with nothing pushed still answers with the first live conformer, c0.
  mc.PopActiveConf();
  EXPECT_EQ(mc.PopActiveConf(), c[0]);

  // A conformer of another molecule is not taken.
  ZQDefaultMCMol other;
  EXPECT_FALSE(mc.DeleteConf(other.GetActiveConf()));
  EXPECT_FALSE(mc.ReplaceConf(other.GetActiveConf(), nullptr));
}

TEST(MCMol, PurgeWithoutDeletionsRenumbers) {
  ZQDefaultMCMol mc;
  std::vector<Conf*> c = BuildConfs(mc, 3);
  // PurgeConfs with nothing deleted renumbers by list order. After ordering c2, c0, c1 and adding
  // a fourth conformer, c2 gets 0 and the limit stays 4.
  mc.OrderConfs({c[2], c[0], c[1]});
  mc.NewConf();
  EXPECT_EQ(mc.ConfIdxLimit(), 4u);
  mc.PurgeConfs();
  EXPECT_EQ(ConfIndices(mc), (std::vector<unsigned>{0, 1, 2, 3}));
  EXPECT_EQ(c[2]->GetIdx(), 0u);
  EXPECT_EQ(mc.ConfIdxLimit(), 4u);
}

TEST(MCMol, OrderConfs) {
  ZQDefaultMCMol mc;
  std::vector<Conf*> c = BuildConfs(mc, 5);
  // Listed conformers move to the front in the given order, and the rest follow in their old
  // order.
  mc.OrderConfs({c[3], c[1]});
  EXPECT_EQ(Collect(mc.GetConfs()), (std::vector<Conf*>{c[3], c[1], c[0], c[2], c[4]}));
  mc.OrderConfs({c[4], c[3], c[2], c[1], c[0]});
  EXPECT_EQ(Collect(mc.GetConfs()), (std::vector<Conf*>{c[4], c[3], c[2], c[1], c[0]}));
  // GetConf with ZQHasIdx finds by index, which reordering does not change.
  EXPECT_EQ(mc.GetConf(ZQSystem::ZQHasIdx<Conf>(2)), c[2]);
  // Entries not in the list are ignored rather than adopted.
  ZQDefaultMCMol other;
  // The foreign conformer and the repeated c0 are skipped, so c0 to c3 lead and c4 follows.
  mc.OrderConfs({other.GetActiveConf(), c[0], c[0], c[1], c[2], c[3]});
  EXPECT_EQ(Collect(mc.GetConfs()), (std::vector<Conf*>{c[0], c[1], c[2], c[3], c[4]}));
}

TEST(MCMol, ReplaceConfTakesTheOldPlace) {
  ZQDefaultMCMol mc;
  std::vector<Conf*> c = BuildConfs(mc, 3);
  mc.SetActiveConf(c[1]);
  Conf* fresh = c[0]->DuplicateConf();
  // ReplaceConf gives the new conformer the old one's list slot, index and active role; fresh is
  // listed and is not freed here.
  ASSERT_TRUE(mc.ReplaceConf(c[1], fresh));
  EXPECT_EQ(Collect(mc.GetConfs()), (std::vector<Conf*>{c[0], fresh, c[2]}));
  EXPECT_EQ(mc.GetActiveConf(), fresh);
  EXPECT_EQ(fresh->GetIdx(), 1u);
}

TEST(MCMol, TitleRules) {
  ZQDefaultMCMol mc;
  // Without a molecule title, GetTitle gives the active conformer's. A molecule title then takes
  // over, and long titles are cut to 4091 characters.
  mc.GetActiveConf()->SetTitle("x");
  EXPECT_STREQ(mc.GetTitle(), "x");
  mc.SetTitle("m");
  EXPECT_STREQ(mc.GetTitle(), "m");
  mc.SetTitle(std::string(5000, 'y'));
  EXPECT_EQ(std::string(mc.GetTitle()).size(), 4091u);
}

TEST(MCMol, GraphEditsReachEveryConformer) {
  ZQDefaultMCMol mc;
  std::vector<Conf*> c = BuildConfs(mc, 2);
  // The deleted conformer c1 still gets a zeroed slot for the new atom.
  mc.DeleteConf(c[1]);
  ZQAtomBase* added = mc.NewAtom(7);
  for (Conf* conf : c) EXPECT_EQ(conf->CoordArray()[added->GetIdx() * 3], 0.0f);

  ZQDefaultMol plain;
  ZQAtomBase* source = plain.NewAtom(8);
  const float xyz[3] = {4, 5, 6};
  plain.SetCoords(source, xyz);
  // NewAtom from another molecule's atom copies its element and its coordinates into every
  // conformer, the deleted c1 included: z = 6.
  ZQAtomBase* copied = mc.NewAtom(*source);
  EXPECT_EQ(copied->GetAtomicNumber(), 8u);
  for (Conf* conf : c) EXPECT_FLOAT_EQ(conf->CoordArray()[copied->GetIdx() * 3 + 2], 6.0f);

  // Copying an atom of a multi-conformer molecule takes its active
  // conformer's coordinates.
  ZQDefaultMCMol target;
  ZQAtomBase* again = target.NewAtom(*copied);
  float got[3];
  target.GetCoords(again, got);
  EXPECT_FLOAT_EQ(got[1], 5.0f);
}

TEST(MCMol, PurgeDeletedRemapsEveryConformer) {
  ZQDefaultMCMol mc;
  std::vector<Conf*> c = BuildConfs(mc, 5);
  const std::vector<ZQAtomBase*> atoms = Collect(mc.IterAtoms());
  mc.NewBond(atoms[1], atoms[2], 1);
  // Deleting atom 2 removes its bond too. PurgeDeleted then closes the gap, so atoms 3 and 4 move
  // to slots 2 and 3 in every conformer (conformer 2 reads 20, 21, 23, 24), and capacity shrinks
  // to 4.
  EXPECT_TRUE(mc.DeleteAtom(atoms[2]));
  EXPECT_EQ(mc.BondCount(), 0u);
  EXPECT_TRUE(mc.PurgeDeleted());
  EXPECT_EQ(mc.AtomIdxLimit(), 4u);
  for (unsigned k = 0; k < 5; ++k) {
    const float* xyz = c[k]->CoordArray();
    EXPECT_EQ(xyz[0], 10.0f * k + 0);
    EXPECT_EQ(xyz[3], 10.0f * k + 1);
    EXPECT_EQ(xyz[6], 10.0f * k + 3);
    EXPECT_EQ(xyz[9], 10.0f * k + 4);
    EXPECT_EQ(dynamic_cast<ZQCartConf*>(c[k])->Capacity(), 4u);
  }
  // One atom past the exact fit grows capacity to 5 + 32 = 37.
  mc.NewAtom(6);
  EXPECT_EQ(dynamic_cast<ZQCartConf*>(c[0])->Capacity(), 37u);
}

TEST(MCMol, CopiesAndTheSDData) {
  ZQDefaultMol plain;
  AddAtoms(plain, {6, 8});
  const float xyz[6] = {0, 0, 0, 1, 2, 3};
  plain.SetCoords(xyz);
  plain.SetTitle("t");
  plain.SetEnergy(2.0);
  ZQSetSDData(plain, "name", "value");

  ZQDefaultMCMol copied;
  // CopyFrom a plain molecule puts title, SD data, coordinates and energy into one conformer.
  // Title and SD data read back from both the molecule and that conformer.
  ASSERT_TRUE(copied.CopyFrom(plain));
  EXPECT_STREQ(copied.GetTitle(), "t");
  EXPECT_EQ(ZQGetSDValue(copied, "name"), "value");
  ASSERT_EQ(copied.NumConfs(), 1u);
  Conf* only = copied.GetActiveConf();
  EXPECT_TRUE(only->HasTitle());
  EXPECT_STREQ(only->GetTitle(), "t");
  EXPECT_EQ(ZQGetSDValue(*only, "name"), "value");
  EXPECT_FLOAT_EQ(only->CoordArray()[5], 3.0f);
  EXPECT_DOUBLE_EQ(copied.GetEnergy(), 2.0);

  // The constructor moves the SD data to the conformer.
  ZQDefaultMCMol constructed(static_cast<const ZQMolBase&>(plain));
  EXPECT_FALSE(ZQHasSDData(constructed));
  EXPECT_EQ(ZQGetSDValue(*constructed.GetActiveConf(), "name"), "value");

  // A copy of a multi-conformer molecule carries the active conformer, not
  // the rest of the stack.
  Conf* second = copied.NewConf(xyz);
  copied.SetActiveConf(second);
  copied.PushActiveConf(only);
  copied.PopActiveConf();
  // After the push and pop, the active conformer is second (index 1). The duplicate matches it,
  // and a pop there falls back to index 0.
  std::unique_ptr<ZQMCMolBase> dup(copied.DuplicateMCMol());
  EXPECT_EQ(dup->NumConfs(), 2u);
  EXPECT_EQ(dup->GetActiveConf()->GetIdx(), 1u);
  dup->PopActiveConf();
  EXPECT_EQ(dup->GetActiveConf()->GetIdx(), 0u);

  // Copying from one of its own conformers works on a snapshot.
  EXPECT_TRUE(copied.CopyFromConf(*second));
  // Only the copied conformer remains, with the same two atoms.
  EXPECT_EQ(copied.NumConfs(), 1u);
  EXPECT_EQ(copied.AtomCount(), 2u);

  std::unique_ptr<ZQMolBase> plainCopy(copied.DuplicateMol());
  // DuplicateMol gives a single-conformer default molecule.
  EXPECT_EQ(plainCopy->TypeId(), ZQSystem::ZQTypeIdOf<ZQDefaultMol>());
  EXPECT_EQ(plainCopy->AtomCount(), 2u);

  ZQDefaultMCMol viaMC;
  // CopyFromMCMol takes all conformers of the source.
  viaMC.CopyFromMCMol(*dup);
  EXPECT_EQ(viaMC.NumConfs(), 2u);
}

TEST(MCMol, ResetsKeepWhatTheySay) {
  ZQDefaultMCMol mc;
  std::vector<Conf*> c = BuildConfs(mc, 3);
  mc.NewBond(Collect(mc.IterAtoms())[0], Collect(mc.IterAtoms())[1], 1);
  mc.SetData(ZQSystem::ZQGetTag("x"), 1);
  // ResetConfs keeps atoms, bonds and data but leaves one fresh conformer with index 0. ResetData
  // clears the data, ResetMol drops the atoms, and Clear leaves one conformer with limit 1.
  mc.ResetConfs();
  EXPECT_EQ(mc.AtomCount(), 3u);
  EXPECT_EQ(mc.BondCount(), 1u);
  EXPECT_EQ(mc.NumConfs(), 1u);
  EXPECT_EQ(mc.GetActiveConf()->GetIdx(), 0u);
  EXPECT_TRUE(mc.HasData(ZQSystem::ZQGetTag("x")));
  mc.ResetData();
  EXPECT_FALSE(mc.HasAnyData());
  mc.ResetMol();
  EXPECT_EQ(mc.AtomCount(), 0u);
  EXPECT_EQ(mc.NumConfs(), 1u);
  mc.Clear();
  EXPECT_EQ(mc.NumConfs(), 1u);
  EXPECT_EQ(mc.ConfIdxLimit(), 1u);
}

}  // namespace
}  // namespace ROVeza
