// The lazily unpacked multi-conformer molecule packs through the standard
// record set that this library installs in the molecule model.
#include "chem/model/lazy_mc_mol.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "binary_test_support.h"
#include "chem/binary/record_dispatch.h"
#include "chem/binary/rotor_records.h"
#include "chem/binary/standard_records.h"
#include "chem/model/mol_factory.h"
#include "chem/model/tag_data.h"
#include "chem/notation/smiles_reader.h"
#include "ligand_conformers_support.h"
#include "platform/memory_stream.h"

namespace {

using namespace ROVeza;
using Conf = ZQMCMolBase::Conf;

// The molecule's record as the standard set writes it (uncompressed).
std::string Record(const ZQMCMolBase& mol) {
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ZQBWriteMCMolRecord(out, mol, binary_test::StandardSetHandler()));
  return out.GetString();
}

ZQLazyMCMol& Lazy(ZQMCMolBase& mol) { return static_cast<ZQLazyMCMol&>(mol); }

// A lazily unpacked molecule of the SMILES with two conformers, the second
// active, and its title.
std::unique_ptr<ZQMCMolBase> TwoConformers(const char* smiles, const char* title) {
  ZQDefaultMol mol;
  EXPECT_TRUE(ZQReadSmilesString(mol, smiles));
  mol.SetTitle(title);
  std::unique_ptr<ZQMCMolBase> mc(ZQNewMCMolCopy(mol, ZQMCMolTypeLazy));
  std::vector<float> xyz(std::size_t{mc->AtomIdxLimit()} * 3);
  for (std::size_t i = 0; i < xyz.size(); ++i) xyz[i] = 0.5f * static_cast<float>(i);
  mc->SetActiveConf(mc->NewConf(xyz.data()));
  return mc;
}

// Packed and unpacked once, so that the mark is clear.
void Settle(ZQMCMolBase& mc) {
  ASSERT_TRUE(mc.Compress());
  ASSERT_TRUE(mc.UnCompress());
  ASSERT_FALSE(Lazy(mc).IsModified());
}

TEST(LazyMCMol, NewMoleculeIsModifiedAndItsEmptyConformerDoesNotReadBack) {
  std::unique_ptr<ZQMCMolBase> mc(ZQNewMCMol(ZQMCMolTypeLazy));
  EXPECT_TRUE(Lazy(*mc).IsModified());
  ASSERT_TRUE(mc->Compress());
  EXPECT_TRUE(Lazy(*mc).IsPacked());
  EXPECT_FALSE(Lazy(*mc).IsModified());
  // The compressed group of a molecule without atoms: the conformer record
  // it holds is refused on reading.
  ASSERT_FALSE(Lazy(*mc).Bytes().empty());
  EXPECT_EQ(static_cast<unsigned char>(Lazy(*mc).Bytes()[0]), 34);
  EXPECT_FALSE(mc->UnCompress());
  EXPECT_FALSE(Lazy(*mc).IsPacked());
  EXPECT_TRUE(Lazy(*mc).IsModified());
  EXPECT_EQ(mc->NumConfs(), 1u);
  ASSERT_NE(mc->GetActiveConf(), nullptr);
  EXPECT_FALSE(mc->HasAtoms());
  // Clear empties the bytes as well.
  mc->Clear();
  EXPECT_TRUE(Lazy(*mc).Bytes().empty());
  EXPECT_EQ(mc->NumConfs(), 1u);
}

TEST(LazyMCMol, PackedItShowsNothingGivesUpItsDataAndAnEditUnpacksIt) {
  std::unique_ptr<ZQMCMolBase> mc = TwoConformers("CCO", "ethanol");
  mc->AddData<int>(ZQSystem::ZQGetTag("lazyTestMark"), 7);
  const std::string expected = Record(*mc);
  ASSERT_TRUE(mc->Compress());
  ASSERT_TRUE(mc->Compress());  // a second pack changes nothing
  EXPECT_TRUE(Lazy(*mc).IsPacked());
  EXPECT_FALSE(mc->HasAtoms());
  EXPECT_EQ(mc->AtomCount(), 0u);
  EXPECT_EQ(mc->NumConfs(), 0u);
  EXPECT_EQ(mc->GetActiveConf(), nullptr);
  EXPECT_FALSE(mc->HasAnyData());
  EXPECT_STREQ(mc->GetTitle(), "");
  // A new atom unpacks first, so nothing is lost.
  ASSERT_NE(mc->NewAtom(8), nullptr);
  EXPECT_FALSE(Lazy(*mc).IsPacked());
  EXPECT_EQ(mc->AtomCount(), 4u);
  EXPECT_EQ(mc->NumConfs(), 2u);
  EXPECT_STREQ(mc->GetTitle(), "ethanol");
  ASSERT_NE(mc->GetData<int>(ZQSystem::ZQGetTag("lazyTestMark")), nullptr);
  ASSERT_TRUE(mc->Compress());
  ASSERT_TRUE(mc->UnCompress());
  EXPECT_EQ(mc->AtomCount(), 4u);
  // CopyFromMCMol on a packed molecule starts from empty records.
  std::unique_ptr<ZQMCMolBase> other = TwoConformers("CCO", "ethanol");
  other->AddData<int>(ZQSystem::ZQGetTag("lazyTestMark"), 7);
  ASSERT_TRUE(mc->Compress());
  ASSERT_TRUE(mc->CopyFromMCMol(*other));
  EXPECT_EQ(Record(*mc), expected);
}

TEST(LazyMCMol, EveryChangeOfTheMoleculeMarksItDirectEditsDoNot) {
  struct Case {
    const char* what;
    std::function<void(ZQMCMolBase&)> edit;
    bool marks;
  };
  const std::vector<Case> cases = {
      {"SetTitle", [](ZQMCMolBase& m) { m.SetTitle("other"); }, true},
      {"SetEnergy", [](ZQMCMolBase& m) { m.SetEnergy(1.5f); }, true},
      {"SetDimension", [](ZQMCMolBase& m) { m.SetDimension(2); }, true},
      {"SetFlags", [](ZQMCMolBase& m) { m.SetFlags(0x1, true); }, true},
      {"NewAtom", [](ZQMCMolBase& m) { m.NewAtom(6); }, true},
      {"NewConf", [](ZQMCMolBase& m) { m.NewConf(); }, true},
      {"PopActiveConf", [](ZQMCMolBase& m) { m.PopActiveConf(); }, true},
      {"DeleteConf", [](ZQMCMolBase& m) { m.DeleteConf(m.GetActiveConf()); }, true},
      {"OrderConfs", [](ZQMCMolBase& m) { m.OrderConfs({}); }, true},
      {"ResetData", [](ZQMCMolBase& m) { m.ResetData(); }, true},
      {"ResetConfs", [](ZQMCMolBase& m) { m.ResetConfs(); }, true},
      {"queries", [](ZQMCMolBase& m) { (void)m.GetTitle(), (void)m.NumConfs(), (void)m.GetEnergy(); }, false},
      {"MarkReaction", [](ZQMCMolBase& m) { m.MarkReaction(true); }, false},
      {"conformer title", [](ZQMCMolBase& m) { m.GetActiveConf()->SetTitle("own"); }, false},
      {"atom data", [](ZQMCMolBase& m) { ZQSystem::ZQIterHolder<ZQAtomBase>(m.IterAtoms())->AddData<int>("atomMark", 3); },
       false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ZQMCMolBase> mc = TwoConformers("CCO", "ethanol");
    Settle(*mc);
    const std::string bytes = Lazy(*mc).Bytes();
    const std::string before = Record(*mc);
    c.edit(*mc);
    EXPECT_EQ(Lazy(*mc).IsModified(), c.marks) << c.what;
    const std::string changed = Record(*mc);
    ASSERT_TRUE(mc->Compress()) << c.what;
    ASSERT_TRUE(mc->UnCompress()) << c.what;
    // A marked change is written; an unmarked one is not: the bytes stay
    // and the next unpack shows the molecule as it was.
    if (c.marks) {
      EXPECT_EQ(Record(*mc), changed) << c.what;
    } else {
      EXPECT_EQ(Lazy(*mc).Bytes(), bytes) << c.what;
      EXPECT_EQ(Record(*mc), before) << c.what;
    }
  }
}

TEST(LazyMCMol, AMoleculeThatCannotBeWrittenStaysAsItWas) {
  std::unique_ptr<ZQMCMolBase> mc = TwoConformers("CCCC", "butane");
  ZQSystem::ZQIterHolder<ZQBondBase> bond(mc->IterBonds());
  // A rotor mark naming atoms that are on neither end of its bond.
  ASSERT_TRUE(ZQSetRotorPair(*bond.Target(), ZQRotorPair{97, 98}));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(mc->Compress());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Warning: Corrupted rotor data\n");
  EXPECT_FALSE(Lazy(*mc).IsPacked());
  EXPECT_TRUE(Lazy(*mc).IsModified());
  EXPECT_TRUE(Lazy(*mc).Bytes().empty());
  EXPECT_EQ(mc->AtomCount(), 4u);
  EXPECT_EQ(mc->NumConfs(), 2u);
}

TEST(LazyMCMol, CopiesOfAPackedMoleculeArePacked) {
  std::unique_ptr<ZQMCMolBase> mc = TwoConformers("c1ccccc1O", "phenol");
  const std::string expected = Record(*mc);
  ASSERT_TRUE(mc->Compress());
  for (ZQMCMolBase* copy : {mc->DuplicateMCMol(), ZQNewMCMolCopy2(*mc, ZQMCMolTypeLazy),
                            static_cast<ZQMCMolBase*>(mc->CreateCopy())}) {
    std::unique_ptr<ZQMCMolBase> owned(copy);
    ASSERT_EQ(copy->TypeId(), ZQSystem::ZQTypeIdOf<ZQLazyMCMol>());
    EXPECT_TRUE(Lazy(*copy).IsPacked());
    EXPECT_EQ(Lazy(*copy).Bytes(), Lazy(*mc).Bytes());
    ASSERT_TRUE(copy->UnCompress());
    EXPECT_EQ(Record(*copy), expected);
    // Unpacked, a copy has records of its own.
    std::unique_ptr<ZQMCMolBase> unpacked(copy->DuplicateMCMol());
    EXPECT_FALSE(Lazy(*unpacked).IsPacked());
    EXPECT_EQ(Record(*unpacked), expected);
  }
}

// Ten rounds of packing and unpacking lose nothing and double nothing:
// the record written afterwards equals the source's.
void TenRounds(ZQMCMolBase& source, const std::string& where) {
  source.AddData<int>(ZQSystem::ZQGetTag("lazyTestMark"), 7);
  const std::string expected = Record(source);
  std::unique_ptr<ZQMCMolBase> mc(ZQNewMCMolCopy2(source, ZQMCMolTypeLazy));
  for (int round = 0; round < 10; ++round) {
    ASSERT_TRUE(mc->Compress()) << where << " round " << round;
    ASSERT_TRUE(mc->UnCompress()) << where << " round " << round;
  }
  ASSERT_EQ(Record(*mc), expected) << where;
}

class LazyMCMolRealStructures : public testing::TestWithParam<const char*> {};

// Every molecule of the file as a one-conformer molecule with its title and
// SD data on the conformer.
TEST_P(LazyMCMolRealStructures, TenRoundsLoseNothing) {
  const auto mols = ligand_support::ReadLigands(GetParam(), 40);
  ASSERT_FALSE(mols.empty());
  for (std::size_t i = 0; i < mols.size(); ++i) {
    ZQDefaultMCMol mc(*mols[i]);
    TenRounds(mc, std::string(GetParam()) + " #" + std::to_string(i));
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, LazyMCMolRealStructures,
                         testing::Values("sdf/chemtool/sample.sdf", "sdf/r-cran-rcdk/kegg.sdf",
                                         "sdf/rdkit-data/first_200.props.sdf"));

// Ligands with ten conformers each: energies, titles and SD data per
// conformer, the fourth active.
TEST(LazyMCMol, LigandConformersSurviveTenRounds) {
  const auto ligands = ligand_support::ReadLigands("sdf/rdkit-data/cdk2.sdf", 8);
  ASSERT_GT(ligands.size(), 5u);
  for (std::size_t i = 0; i < ligands.size(); ++i) {
    const auto mc = ligand_support::TenConformers(*ligands[i]);
    TenRounds(*mc, "cdk2 #" + std::to_string(i));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
