// Title, energy, dimension, residue, SD and PDB records.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "binary_test_support.h"
#include "mol_record_test_support.h"
#include "chem/binary/mol_records.h"
#include "chem/model/atom_base.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_factory.h"
#include "chem/model/residue.h"
#include "chem/model/tag_data.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/residue_seam.h"
#include "system/iterator.h"

namespace {

using namespace ROVeza;
using binary_test::Bytes;
using binary_test::Hex;
using binary_test::In;
using mol_record_test::Atoms;
using mol_record_test::FromSmiles;
using mol_record_test::Read;
using mol_record_test::Write;

std::vector<ZQSDDataPair> SDPairs(const ZQMolBase& mol) {
  std::vector<ZQSDDataPair> pairs;
  for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQGetSDDataPairs(mol)); !p.AtEnd(); ++p) pairs.push_back(*p);
  return pairs;
}

TEST(MolDimensionRecord, WrittenOnlyWhenNotThree) {
  auto mol = FromSmiles("C");
  mol->SetDimension(2);
  // A dimension other than 3 goes out as a one-byte payload. The size byte is 0x80 | payload
  // length, the same form the residue test below rebuilds by hand.
  EXPECT_EQ(Hex(Write(ZQSystem::ZQMolDimensionWriteFxn(), *mol)), "20 81 02");
  mol->SetDimension(3);
  // Dimension 3 writes no record at all, so the molecule keeps whatever dimension it had when the
  // record is absent.
  EXPECT_EQ(Write(ZQSystem::ZQMolDimensionWriteFxn(), *mol), "");
  // The reader takes the byte as it is, here 0, and stores it as the dimension.
  ASSERT_EQ(Read(ZQSystem::ZQMolDimensionReadFxn(), Bytes("20 81 00"), *mol), ZQBSuccess);
  EXPECT_EQ(mol->GetDimension(), 0);
  // Wrong size, and the byte missing: 4, the dimension unchanged.
  EXPECT_EQ(Read(ZQSystem::ZQMolDimensionReadFxn(), Bytes("20 82 02 02"), *mol), ZQBIncorrectSize);
  // The size says one byte but none follows, and the failed reads must leave the 0 stored above
  // untouched.
  EXPECT_EQ(Read(ZQSystem::ZQMolDimensionReadFxn(), Bytes("20 81"), *mol), ZQBIncorrectSize);
  EXPECT_EQ(mol->GetDimension(), 0);
}

TEST(MolTitleRecord, CutToTheModelsLimit) {
  auto mol = FromSmiles("C");
  // An empty title writes no record.
  EXPECT_EQ(Write(ZQSystem::ZQMolTitleWriteFxn(), *mol), "");
  mol->SetTitle("aspirin");
  // The title goes out without a terminating zero: size 0x87 declares exactly the seven characters
  // of "aspirin".
  EXPECT_EQ(Hex(Write(ZQSystem::ZQMolTitleWriteFxn(), *mol)), "19 87 61 73 70 69 72 69 6E");

  std::string record = Bytes("19 08 A7");  // 5000 bytes
  record += std::string(5000, 'x');
  auto back = FromSmiles("C");
  // A 5000-byte title is accepted but only its first 4091 characters are kept. The Read helper
  // still requires the whole payload to be consumed.
  ASSERT_EQ(Read(ZQSystem::ZQMolTitleReadFxn(), record, *back), ZQBSuccess);
  EXPECT_EQ(std::string(back->GetTitle()), std::string(4091, 'x'));
  // The payload "a", zero, "b" yields "a": the title stops at the first zero byte although all
  // three bytes are consumed.
  ASSERT_EQ(Read(ZQSystem::ZQMolTitleReadFxn(), Bytes("19 83 61 00 62"), *back), ZQBSuccess);
  EXPECT_STREQ(back->GetTitle(), "a");
  // A declared size of three with one byte present is a size error, not a shorter title.
  EXPECT_EQ(Read(ZQSystem::ZQMolTitleReadFxn(), Bytes("19 83 61"), *back), ZQBIncorrectSize);
}

// Both multi-conformer kinds: the default and the lazily unpacked one.
TEST(MolTitleRecord, ConformerTitleIsLeftToTheConformer) {
  // Each kind gets the same two-atom molecule with one conformer made active before the titles are
  // compared.
  for (const unsigned type : {ZQMolTypeDefault, ZQMCMolTypeLazy}) {
    std::unique_ptr<ZQMCMolBase> mc(ZQNewMCMol(type));
    ASSERT_TRUE(ZQReadSmilesString(*mc, "CO"));
    const float xyz[6] = {0, 0, 0, 1, 0, 0};
    auto* conf = mc->NewConf(xyz);
    ASSERT_NE(conf, nullptr);
    mc->SetActiveConf(conf);
    mc->SetTitle("shared");
    // With the conformer still untitled, the molecule's title is written.
    EXPECT_FALSE(Write(ZQSystem::ZQMolTitleWriteFxn(), *mc).empty()) << type;
    conf->SetTitle("shared");
    // When the active conformer already holds the same title, the molecule writes none.
    EXPECT_EQ(Write(ZQSystem::ZQMolTitleWriteFxn(), *mc), "") << type;
    conf->SetTitle("own");
    // With a different conformer title, the molecule's own title "shared" is written, six bytes
    // under size 0x86.
    EXPECT_EQ(Write(ZQSystem::ZQMolTitleWriteFxn(), *mc), Bytes("19 86") + "shared") << type;
  }
}

TEST(MolEnergyRecord, ZeroIsLeftOutNaNIsNot) {
  auto mol = FromSmiles("C");
  // Negative zero compares equal to zero, so both signs are left out.
  for (float e : {0.0f, -0.0f}) {
    mol->SetEnergy(e);
    EXPECT_EQ(Write(ZQSystem::ZQMolEnergyWriteFxn(), *mol), "") << e;
  }
  mol->SetEnergy(std::numeric_limits<float>::quiet_NaN());
  // NaN never compares equal to zero, so it is written; only the tag, the size 0x85 (a five-byte
  // payload) and the first payload byte are checked.
  EXPECT_EQ(Hex(Write(ZQSystem::ZQMolEnergyWriteFxn(), *mol).substr(0, 3)), "28 85 3F");
  mol->SetEnergy(-12.5f);
  const std::string record = Write(ZQSystem::ZQMolEnergyWriteFxn(), *mol);
  auto back = FromSmiles("C");
  ASSERT_EQ(Read(ZQSystem::ZQMolEnergyReadFxn(), record, *back), ZQBSuccess);
  // -12.5 is exact in float, so it compares equal after the round trip.
  EXPECT_EQ(back->GetEnergy(), -12.5);
  // A four-byte payload is one short of the five the writer emits, and is refused.
  EXPECT_EQ(Read(ZQSystem::ZQMolEnergyReadFxn(), Bytes("28 84 3F 00 00 00"), *back), ZQBIncorrectSize);
  // ZQNewMol gives a molecule with no atoms, unlike FromSmiles.
  std::unique_ptr<ZQMolBase> empty(ZQNewMol());
  empty->SetEnergy(3.0f);
  EXPECT_EQ(Write(ZQSystem::ZQMolEnergyWriteFxn(), *empty), "");  // no atoms
}

TEST(MolResidueRecord, EveryAtomGetsAnEntry) {
  auto mol = FromSmiles("CCO");
  // No atom carries a residue yet, so nothing is written.
  EXPECT_EQ(Write(ZQSystem::ZQMolResidueWriteFxn(), *mol), "");
  ZQResidue r;
  r.name = "ALA";
  r.occupancy = 0.5f;
  r.temperatureFactor = 12.25f;
  r.residueNumber = 42;
  r.serialNumber = 7;
  r.modelNumber = 2;
  r.fragmentNumber = -3;
  r.reserved = 99;
  r.alternateLocation = 'B';
  r.chain = 'A';
  r.insertionCode = 'C';
  r.hetAtom = true;
  // Only the middle of the three atoms gets a residue; the other two still get entries in the
  // record.
  ZQStoreAtomResidue(*Atoms(*mol)[1], r);
  const std::string record = Write(ZQSystem::ZQMolResidueWriteFxn(), *mol);
  // Marks, then "UNL" + 33, "ALA" + 33, "UNL" + 33 bytes.
  EXPECT_EQ(record.size(), 2u + 2 + 3 * 36);
  // Each entry is 36 bytes and starts with its zero-terminated name, so names sit at 4, 40 and 76,
  // after the tag, size and two mark bytes.
  EXPECT_EQ(record.substr(4, 4), std::string("UNL\0", 4));
  EXPECT_EQ(record.substr(40, 4), std::string("ALA\0", 4));
  EXPECT_EQ(record.substr(76, 4), std::string("UNL\0", 4));

  auto back = FromSmiles("CCO");
  ASSERT_EQ(Read(ZQSystem::ZQMolResidueReadFxn(), record, *back), ZQBSuccess);
  // Every field set above, the reserved value and the negative fragment number included, must
  // survive the trip.
  const ZQResidue& got = ZQResidueOfAtom(*Atoms(*back)[1]);
  EXPECT_EQ(got.name, "ALA");
  EXPECT_EQ(got.occupancy, 0.5f);
  EXPECT_EQ(got.temperatureFactor, 12.25f);
  EXPECT_EQ(got.residueNumber, 42);
  EXPECT_EQ(got.serialNumber, 7);
  EXPECT_EQ(got.modelNumber, 2);
  EXPECT_EQ(got.fragmentNumber, -3);
  EXPECT_EQ(got.reserved, 99);
  EXPECT_EQ(got.alternateLocation, 'B');
  EXPECT_EQ(got.chain, 'A');
  EXPECT_EQ(got.insertionCode, 'C');
  EXPECT_TRUE(got.hetAtom);
  // An atom that had no residue when written comes back carrying a "UNL" residue.
  EXPECT_TRUE(ZQAtomCarriesResidue(Atoms(*back)[0]));
  EXPECT_EQ(ZQResidueOfAtom(*Atoms(*back)[0]).name, "UNL");
  // Rewriting gives the same bytes, placeholder entries included.
  EXPECT_EQ(Write(ZQSystem::ZQMolResidueWriteFxn(), *back), record);

  // Fewer entries than atoms: 4, the atoms before keep theirs.
  auto part = FromSmiles("CCO");
  // Keeps the marks, the first entry and ten bytes of the second: 4 + 36 + 10 = 50 bytes.
  std::string cut = record.substr(0, 4 + 36 + 10);
  // Sets the size byte to 0x80 | 48 so the header matches the shortened payload. The failure then
  // comes from the missing entries, not from a size the stream cannot supply.
  cut[1] = static_cast<char>(0x80 | (cut.size() - 2));
  EXPECT_EQ(Read(ZQSystem::ZQMolResidueReadFxn(), cut, *part), ZQBIncorrectSize);
  EXPECT_TRUE(ZQAtomCarriesResidue(Atoms(*part)[0]));
  EXPECT_FALSE(ZQAtomCarriesResidue(Atoms(*part)[1]));
  // A one-byte payload cannot even hold the marks.
  EXPECT_EQ(Read(ZQSystem::ZQMolResidueReadFxn(), Bytes("17 81 01"), *part), ZQBIncorrectSize);
}

TEST(MolResidueRecord, LongNameIsCut) {
  auto mol = FromSmiles("C");
  ZQResidue r;
  r.name = std::string(3000, 'R');
  ZQStoreAtomResidue(*Atoms(*mol)[0], r);
  const std::string record = Write(ZQSystem::ZQMolResidueWriteFxn(), *mol);
  auto back = FromSmiles("C");
  ASSERT_EQ(Read(ZQSystem::ZQMolResidueReadFxn(), record, *back), ZQBSuccess);
  // A 3000-character name is cut to 2047 characters on the way through.
  EXPECT_EQ(ZQResidueOfAtom(*Atoms(*back)[0]).name, std::string(2047, 'R'));
  // The occupancy, never set here, comes back as 1.0.
  EXPECT_EQ(ZQResidueOfAtom(*Atoms(*back)[0]).occupancy, 1.0f);
}

TEST(MolSDDataRecord, PairsAsKeysAndValues) {
  auto mol = FromSmiles("C");
  ZQAddSDData(*mol, "eleven_key_", "abc");
  ZQAddSDData(*mol, "ZQMolTitle", "");
  const std::string record = Write(ZQSystem::ZQMolSDDataWriteFxn(), *mol);
  // The 19-byte payload holds two pairs. The unknown key goes out as code 00, length 0x8B, its
  // eleven characters, then "abc" under size 0x83. The key "ZQMolTitle" matches a record tag, so
  // it is packed to the one-byte code the title record uses, followed by the empty value 0x80.
  EXPECT_EQ(Hex(record), "18 93 00 8B " + Hex("eleven_key_") + " 83 61 62 63 19 80");
  auto back = FromSmiles("C");
  ZQAddSDData(*back, "eleven_key_", "first");
  // Reading appends. The pair already on the molecule stays first, and a second pair with the same
  // key is added rather than replacing it.
  ASSERT_EQ(Read(ZQSystem::ZQMolSDDataReadFxn(), record, *back), ZQBSuccess);
  const std::vector<ZQSDDataPair> want = {
      {"eleven_key_", "first"}, {"eleven_key_", "abc"}, {"ZQMolTitle", ""}};
  EXPECT_EQ(SDPairs(*back), want);

  auto cut = FromSmiles("C");
  // As with titles, a value holding a zero byte is cut at it: "a", zero, "b" becomes "a".
  EXPECT_EQ(Read(ZQSystem::ZQMolSDDataReadFxn(), Bytes("18 85 19 83 61 00 62"), *cut), ZQBSuccess);
  EXPECT_EQ(SDPairs(*cut), (std::vector<ZQSDDataPair>{{"ZQMolTitle", "a"}}));
  // Ends right after a key; a value cut short.
  EXPECT_EQ(Read(ZQSystem::ZQMolSDDataReadFxn(), Bytes("18 83 19 80 19"), *cut), ZQBReadTagFailed);
  // The value declares five bytes but only one remains.
  EXPECT_EQ(Read(ZQSystem::ZQMolSDDataReadFxn(), Bytes("18 83 19 85 61"), *cut), ZQBIncorrectSize);

  // A key that cannot be a tag is left out with its value.
  auto longKey = FromSmiles("C");
  ZQAddSDData(*longKey, std::string(1024, 'k'), "v");
  // With its only pair dropped, no record is written at all.
  EXPECT_EQ(Write(ZQSystem::ZQMolSDDataWriteFxn(), *longKey), "");
}

TEST(MolPDBDataRecord, WrittenByName) {
  auto mol = FromSmiles("C");
  EXPECT_EQ(Write(ZQSystem::ZQMolPDBDataWriteFxn(), *mol), "");
  ZQAddTagDataValue(*mol, "HEADER", "HYDROLASE", "PDBTagData");
  ZQAddTagDataValue(*mol, "COMPND", "LYSOZYME", "PDBTagData");
  const std::string record = Write(ZQSystem::ZQMolPDBDataWriteFxn(), *mol);
  // PDB data goes out under the spelled-out tag name: code 00, length 0x8C and the twelve
  // characters of "ZQMolPDBData".
  EXPECT_EQ(record.substr(0, 14), Bytes("00 8C") + "ZQMolPDBData");
  auto back = FromSmiles("C");
  ASSERT_EQ(Read(ZQSystem::ZQMolPDBDataReadFxn(), record, *back), ZQBSuccess);
  EXPECT_EQ(ZQGetTagDataValue(*back, "HEADER", "PDBTagData"), "HYDROLASE");
  EXPECT_EQ(ZQGetTagDataValue(*back, "COMPND", "PDBTagData"), "LYSOZYME");
  // The lines come back as tag data under "PDBTagData" and do not appear as SD pairs.
  EXPECT_FALSE(ZQHasSDData(*back));
  EXPECT_EQ(Write(ZQSystem::ZQMolPDBDataWriteFxn(), *back), record);
}

}  // namespace
