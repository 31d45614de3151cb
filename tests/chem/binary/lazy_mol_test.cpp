// The lazily unpacked molecule packs through the standard record set that
// this library installs in the molecule model.
#include "chem/model/lazy_mol.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "binary_test_support.h"
#include "chem/binary/record_dispatch.h"
#include "chem/binary/rotor_records.h"
#include "chem/binary/standard_records.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/binary_seam.h"
#include "chem/model/mol_factory.h"
#include "chem/model/tag_data.h"
#include "chem/notation/smiles_reader.h"
#include "platform/memory_stream.h"
#include "support/test_data.h"

namespace {

using namespace ROVeza;

// The molecule's record as the standard set writes it.
std::string Record(const ZQMolBase& mol) {
  // The reference bytes: the standard set's record of the molecule, against which the lazy
  // molecule's packed bytes are compared.
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ZQBWriteMolRecord(out, mol, binary_test::StandardSetHandler()));
  return out.GetString();
}

// The cast holds only for molecules made as ZQMolTypeLazy or duplicated from one; the tests check
// TypeId before relying on it for copies.
ZQLazyMol& Lazy(ZQMolBase& mol) { return static_cast<ZQLazyMol&>(mol); }

// Builds an ordinary molecule, not a lazy one; tests copy it into a lazy one with ZQNewMolCopy.
std::unique_ptr<ZQMolBase> Smiles(const char* smiles, const char* title) {
  std::unique_ptr<ZQMolBase> mol(ZQNewMol());
  EXPECT_TRUE(ZQReadSmilesString(*mol, smiles));
  mol->SetTitle(title);
  return mol;
}

TEST(LazyMol, TheBinaryLibraryInstallsTheServices) {
  EXPECT_TRUE(ZQHasBinaryMolServices());
  // The services hand out the very packing handler the binary library exposes, and that handler's
  // writer at index 3 has the tag "zZQMCMolBase".
  EXPECT_EQ(&ZQGetBinaryMolServices().packingHandler(), &ZQPackingBinaryIOHandler());
  EXPECT_STREQ(ZQPackingBinaryIOHandler().Writers()[3]->Tag(), "zZQMCMolBase");
}

TEST(LazyMol, NewMoleculePacksAnEmptyRecord) {
  std::unique_ptr<ZQMolBase> mol(ZQNewMol(ZQMolTypeLazy));
  // Compress works on a molecule that was never filled, since an empty graph still has a record to
  // write.
  ASSERT_TRUE(mol->Compress());
  EXPECT_TRUE(Lazy(*mol).Record().IsPacked());
  // An empty molecule of dimension 0: only the dimension record.
  EXPECT_EQ(binary_test::Hex(Lazy(*mol).Record().Bytes()), "0A 83 20 81 00");
  EXPECT_FALSE(mol->HasAtoms());
  EXPECT_EQ(mol->AtomCount(), 0u);
  // Unpacking that record restores dimension 0 and no atoms.
  ASSERT_TRUE(mol->UnCompress());
  EXPECT_FALSE(Lazy(*mol).Record().IsPacked());
  EXPECT_EQ(mol->AtomCount(), 0u);
  EXPECT_EQ(mol->GetDimension(), 0);
  // Packing again changes nothing.
  const std::string bytes = Lazy(*mol).Record().Bytes();
  ASSERT_TRUE(mol->Compress());
  // A second pack of an already packed molecule keeps the same bytes and the packed state.
  ASSERT_TRUE(mol->Compress());
  EXPECT_EQ(Lazy(*mol).Record().Bytes(), bytes);
  EXPECT_TRUE(Lazy(*mol).Record().IsPacked());
}

TEST(LazyMol, OnlyGraphEditsRewriteTheBytes) {
  std::unique_ptr<ZQMolBase> source = Smiles("CCO", "ethanol");
  std::unique_ptr<ZQMolBase> mol(ZQNewMolCopy(*source, ZQMolTypeLazy));
  ASSERT_TRUE(mol->Compress());
  const std::string first = Lazy(*mol).Record().Bytes();
  // The packed bytes equal the source's standard record, so lazy packing and a plain write agree.
  EXPECT_EQ(first, Record(*source));

  // A title does not mark the molecule: the bytes stay, and so does the
  // old title.
  ASSERT_TRUE(mol->UnCompress());
  EXPECT_FALSE(Lazy(*mol).Record().IsModified());
  // SetTitle leaves the modified mark clear, so the next Compress keeps the old bytes and the new
  // title is lost on unpacking.
  mol->SetTitle("renamed");
  ASSERT_TRUE(mol->Compress());
  EXPECT_EQ(Lazy(*mol).Record().Bytes(), first);
  ASSERT_TRUE(mol->UnCompress());
  EXPECT_STREQ(mol->GetTitle(), "ethanol");

  // A new atom does.
  mol->NewAtom(8);
  ASSERT_TRUE(mol->Compress());
  EXPECT_NE(Lazy(*mol).Record().Bytes(), first);
  ASSERT_TRUE(mol->UnCompress());
  EXPECT_EQ(mol->AtomCount(), 4u);
}

TEST(LazyMol, DuplicateOfAPackedMoleculeIsPacked) {
  std::unique_ptr<ZQMolBase> source = Smiles("c1ccccc1O", "phenol");
  std::unique_ptr<ZQMolBase> mol(ZQNewMolCopy(*source, ZQMolTypeLazy));
  ASSERT_TRUE(mol->Compress());
  std::unique_ptr<ZQMolBase> copy(mol->DuplicateMol());
  ASSERT_EQ(copy->TypeId(), mol->TypeId());
  EXPECT_TRUE(Lazy(*copy).Record().IsPacked());
  // The duplicate carries the packed bytes rather than a graph.
  EXPECT_EQ(Lazy(*copy).Record().Bytes(), Lazy(*mol).Record().Bytes());
  ASSERT_TRUE(copy->UnCompress());
  EXPECT_EQ(Record(*copy), Record(*source));
  // Unpacked, a duplicate has a graph of its own.
  std::unique_ptr<ZQMolBase> unpacked(copy->DuplicateMol());
  EXPECT_FALSE(Lazy(*unpacked).Record().IsPacked());
  EXPECT_EQ(Record(*unpacked), Record(*source));
}

TEST(LazyMol, AMoleculeThatCannotBeWrittenKeepsItsGraph) {
  std::unique_ptr<ZQMolBase> source = Smiles("CCCC", "butane");
  std::unique_ptr<ZQMolBase> mol(ZQNewMolCopy(*source, ZQMolTypeLazy));
  // A rotor mark naming an atom that is on neither end of its bond.
  ZQSystem::ZQIterHolder<ZQBondBase> bond(mol->IterBonds());
  // Butane here has only 4 atoms, so atoms 97 and 98 cannot lie on either end of the bond, and
  // writing the rotor data fails.
  ASSERT_TRUE(ZQSetRotorPair(*bond.Target(), ZQRotorPair{97, 98}));
  ::testing::internal::CaptureStderr();
  // The failed pack leaves the graph in place and no bytes behind, so nothing is lost.
  EXPECT_FALSE(mol->Compress());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Warning: Corrupted rotor data\n");
  EXPECT_FALSE(Lazy(*mol).Record().IsPacked());
  EXPECT_EQ(mol->AtomCount(), 4u);
  EXPECT_TRUE(Lazy(*mol).Record().Bytes().empty());
}

// Real molecules copied into lazily unpacked molecules survive ten rounds
// of packing and unpacking unchanged, their generic data not doubled. The
// SMILES sets are sampled (every stride-th line) to keep the test short.
void TenRounds(ZQMolBase& source, const std::string& where) {
  // The data is added through the ZQBase view and the reference record is taken after it, so a tag
  // doubled by repeated unpacking would change the final record.
  ZQSystem::ZQBase& data = source;
  data.AddData<int>(ZQSystem::ZQGetTag("lazyTestMark"), 7);
  const std::string expected = Record(source);
  std::unique_ptr<ZQMolBase> mol(ZQNewMolCopy(source, ZQMolTypeLazy));
  for (int round = 0; round < 10; ++round) {
    ASSERT_TRUE(mol->Compress()) << where;
    ASSERT_TRUE(mol->UnCompress()) << where;
  }
  ASSERT_EQ(Record(*mol), expected) << where;
}

// A data file and its sampling step: every stride-th line is tested.
struct Sample {
  const char* file;
  unsigned stride;
};

class LazyMolRealSmiles : public testing::TestWithParam<Sample> {};

TEST_P(LazyMolRealSmiles, TenRoundsLoseNothing) {
  const Sample sample = GetParam();
  std::istringstream lines(vk_test_support::ReadTestData(sample.file));
  unsigned n = 0, checked = 0;
  for (std::string line; std::getline(lines, line);) {
    // n is raised as it is tested, so with stride 8 the lines numbered 1, 9, 17 and so on are
    // read, and n in the label is the 1-based line number.
    if (n++ % sample.stride != 0 || line.empty()) continue;
    std::unique_ptr<ZQMolBase> mol(ZQNewMol());
    // Lines that do not parse are skipped without failing; only tested lines count toward checked.
    if (!ZQReadSmilesString(*mol, line)) continue;
    TenRounds(*mol, std::string(sample.file) + ":" + std::to_string(n) + " " + line);
    // An ASSERT failure inside TenRounds only returns from that helper, so the test stops here
    // instead.
    if (HasFatalFailure()) return;
    ++checked;
  }
  EXPECT_GT(checked, 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, LazyMolRealSmiles,
                         testing::Values(Sample{"wehi10k.smi", 16}, Sample{"nci5k.smi", 8},
                                         Sample{"rdkit-misc.smi", 8}, Sample{"rdkit-ligands.smi", 2},
                                         Sample{"misc-sdf.smi", 1}, Sample{"rdkit-unreadable.smi", 1}));

class LazyMolRealStructures : public testing::TestWithParam<const char*> {};

TEST_P(LazyMolRealStructures, TenRoundsLoseNothing) {
  zqmolistream in;
  ASSERT_TRUE(in.open(vk_test_support::TestDataPath(GetParam())));
  unsigned n = 0;
  // One molecule object is reused for every record read from the file.
  for (std::unique_ptr<ZQMolBase> mol(ZQNewMol()); ZQStreamReadMol(in, *mol);) {
    TenRounds(*mol, std::string(GetParam()) + " record " + std::to_string(++n));
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(n, 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, LazyMolRealStructures,
                         testing::Values("sdf/chemtool/sample.sdf", "sdf/r-cran-rcdk/alanine.sdf",
                                         "sdf/r-cran-rcdk/dhfr00008.sdf", "sdf/r-cran-rcdk/kegg.sdf",
                                         "sdf/rdkit-data/bzr.sdf", "sdf/rdkit-data/cdk2.sdf",
                                         "sdf/rdkit-data/first_200.props.sdf"));

}  // namespace
