// Format 15 through the molecule streams: molecule and multi-conformer
// records, run headers, and records that cannot be written or read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "binary_test_support.h"
#include "chem/binary/record_dispatch.h"
#include "chem/binary/rotor_records.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/formats/stream_header.h"
#include "chem/model/mc_mol_handle.h"
#include "chem/model/tag_data.h"
#include "chem/notation/smiles_reader.h"
#include "ligand_conformers_support.h"
#include "system/container.h"
#include "system/interface/message_capture.h"  // tests/system/interface

namespace {

using namespace ROVeza;


ZQDefaultMol Smiles(const char* smiles, const char* title) {
  ZQDefaultMol mol;
  EXPECT_TRUE(ZQReadSmilesString(mol, smiles));
  mol.SetTitle(title);
  return mol;
}

bool OpenOutput(zqmolostream& out) { return out.openstring() && out.SetFormat(ZQFormatBinaryV2); }

bool OpenInput(zqmolistream& in, const std::string& bytes) {
  return in.openstring(bytes) && in.SetFormat(ZQFormatBinaryV2);
}

// The molecule's record as a format-15 stream writes it.
std::string Written(ZQMolBase& mol) {
  zqmolostream out;
  EXPECT_TRUE(OpenOutput(out));
  EXPECT_EQ(ZQStreamWriteMol(out, mol), ZQWriteSuccess);
  return out.GetString();
}

// Real molecules through a format-15 file and back: the same records, and
// no perception after reading.
TEST(ZqbStreams, RealMoleculesAreLosslessAndByteStable) {
  for (const char* file : {"sdf/rdkit-data/cdk2.sdf", "sdf/r-cran-rcdk/kegg.sdf", "misc-sdf.smi"}) {
    zqmolistream in;
    ASSERT_TRUE(in.open(vk_test_support::TestDataPath(file)));
    zqmolostream out;
    ASSERT_TRUE(OpenOutput(out));
    std::vector<std::string> records;
    for (ZQDefaultMol mol; ZQStreamReadMol(in, mol);) {
      records.push_back(Written(mol));
      ZQStreamWriteMol(out, mol);
    }
    ASSERT_FALSE(records.empty()) << file;
    zqmolistream back;
    ASSERT_TRUE(OpenInput(back, out.GetString()));
    std::size_t n = 0;
    for (ZQDefaultMol mol; ZQStreamReadMol(back, mol); ++n) {
      ASSERT_LT(n, records.size()) << file;
      EXPECT_EQ(Written(mol), records[n]) << file << " record " << n;
    }
    EXPECT_EQ(n, records.size()) << file;
  }
}

// A multi-conformer record becomes one molecule per conformer, each titled
// from its conformer and carrying its conformer's data; ZQStreamReadMCMol
// reads it back whole.
TEST(ZqbStreams, ConformersBecomeMoleculesOfTheirOwn) {
  const auto ligands = ligand_support::ReadLigands("sdf/rdkit-data/cdk2.sdf", 2);
  ASSERT_EQ(ligands.size(), 2u);
  zqmolostream out;
  ASSERT_TRUE(OpenOutput(out));
  std::vector<std::unique_ptr<ZQMCMolBase>> mcs;
  for (const auto& ligand : ligands) {
    mcs.push_back(ligand_support::TenConformers(*ligand));
    EXPECT_EQ(ZQStreamWriteMCMol(out, static_cast<const ZQMCMolBase&>(*mcs.back())), ZQWriteSuccess);
  }
  const std::string bytes = out.GetString();

  zqmolistream in;
  ASSERT_TRUE(OpenInput(in, bytes));
  std::vector<std::string> titles, ranks;
  for (ZQDefaultMol mol; ZQStreamReadMol(in, mol);) {
    titles.emplace_back(mol.GetTitle());
    ranks.push_back(ZQGetSDValue(mol, "rank"));
    EXPECT_FALSE(mol.HasData("ZQConfTitle"));
  }
  ASSERT_EQ(titles.size(), 20u);
  for (std::size_t k = 0; k < 20; ++k) {
    EXPECT_EQ(titles[k], "conformer " + std::to_string(k % 10)) << k;
    EXPECT_EQ(ranks[k], k % 10 % 3 != 1 ? std::to_string(k % 10) : "") << k;
  }

  // Into either multi-conformer kind; the lazily unpacked one is packed
  // and unpacked before it is written.
  for (const unsigned type : {ZQMolTypeDefault, ZQMCMolTypeLazy}) {
    zqmolistream whole;
    ASSERT_TRUE(OpenInput(whole, bytes));
    for (const auto& mc : mcs) {
      ZQMol back(type);
      ASSERT_TRUE(ZQStreamReadMCMol(whole, back.Mol()));
      EXPECT_EQ(back->NumConfs(), 10u);
      if (type == ZQMCMolTypeLazy) {
        ASSERT_TRUE(back->Compress());
        ASSERT_TRUE(back->UnCompress());
      }
      zqmolostream again;
      ASSERT_TRUE(OpenOutput(again));
      ZQStreamWriteMol(again, static_cast<const ZQMol&>(back));
      zqmolostream first;
      ASSERT_TRUE(OpenOutput(first));
      ZQStreamWriteMCMol(first, static_cast<const ZQMCMolBase&>(*mc));
      EXPECT_EQ(again.GetString(), first.GetString()) << type;
    }
    ZQDefaultMCMol none;
    EXPECT_FALSE(ZQStreamReadMCMol(whole, none));
  }
}

TEST(ZqbStreams, RunHeaders) {
  ZQSystem::ZQHeader header;
  header.SetData<std::string>("program", "vokrani test");
  ZQDefaultMol mol = Smiles("CCO", "ethanol");

  MessageCapture capture;
  zqmolostream closed;
  ASSERT_TRUE(closed.SetFormat(ZQFormatBinaryV2));
  closed.close();
  EXPECT_FALSE(ZQWriteStreamHeader(closed, header));
  EXPECT_EQ(capture.Take(), "Warning: Cannot write headers to a closed zqmolostream.\n");

  zqmolostream smiles;
  ASSERT_TRUE(smiles.openstring());
  EXPECT_FALSE(ZQWriteStreamHeader(smiles, header));
  EXPECT_EQ(capture.Take(), "");

  zqmolostream out;
  ASSERT_TRUE(OpenOutput(out));
  ASSERT_TRUE(ZQWriteStreamHeader(out, header));
  ZQStreamWriteMol(out, mol);
  EXPECT_FALSE(ZQWriteStreamHeader(out, header));
  EXPECT_EQ(capture.Take(), "Warning: Headers must be written first to an zqmolstream.\n");
  const std::string bytes = out.GetString();

  zqmolistream in;
  ASSERT_TRUE(OpenInput(in, bytes));
  ZQSystem::ZQHeader read;
  ASSERT_TRUE(ZQReadStreamHeader(in, read));
  ASSERT_NE(read.GetData<std::string>("program"), nullptr);
  EXPECT_EQ(*read.GetData<std::string>("program"), "vokrani test");
  ZQDefaultMol first;
  ASSERT_TRUE(ZQStreamReadMol(in, first));
  EXPECT_STREQ(first.GetTitle(), "ethanol");

  // Without reading the header first, it is passed over without a word.
  zqmolistream plain;
  ASSERT_TRUE(OpenInput(plain, bytes));
  ZQDefaultMol skipped;
  ASSERT_TRUE(ZQStreamReadMol(plain, skipped));
  EXPECT_STREQ(skipped.GetTitle(), "ethanol");
  EXPECT_EQ(capture.Take(), "");

  // A file whose first record is a molecule has no header; the molecule is
  // still read next.
  zqmolistream noHeader;
  ASSERT_TRUE(OpenInput(noHeader, Written(mol)));
  ZQSystem::ZQHeader none;
  EXPECT_FALSE(ZQReadStreamHeader(noHeader, none));
  ZQDefaultMol again;
  ASSERT_TRUE(ZQStreamReadMol(noHeader, again));
  EXPECT_STREQ(again.GetTitle(), "ethanol");
}

// A molecule whose record cannot be written, between two good ones: one
// warning, both good molecules written, and the stream knows of the loss.
TEST(ZqbStreams, AMoleculeThatCannotBeWrittenFailsTheStream) {
  ZQDefaultMol good = Smiles("CCO", "ethanol");
  ZQDefaultMol bad = Smiles("CCCC", "butane");
  ZQSystem::ZQIterHolder<ZQBondBase> bond(bad.IterBonds());
  ASSERT_TRUE(ZQSetRotorPair(*bond.Target(), ZQRotorPair{97, 98}));
  MessageCapture capture;
  zqmolostream out;
  ASSERT_TRUE(OpenOutput(out));
  EXPECT_EQ(ZQStreamWriteMol(out, good), ZQWriteSuccess);
  ZQStreamWriteMol(out, bad);
  EXPECT_EQ(ZQStreamWriteMol(out, good), ZQWriteSuccess);
  EXPECT_EQ(capture.Take(),
            "Warning: Corrupted rotor data\n"
            "Warning: Error writing molecule \"butane\" in ZQBinary v2 format.\n");
  const std::string bytes = out.GetString();
  out.close();
  EXPECT_TRUE(out.WriteFailed());
  // The constant form tells the caller too.
  zqmolostream other;
  ASSERT_TRUE(OpenOutput(other));
  EXPECT_EQ(ZQStreamWriteMol(other, static_cast<const ZQMolBase&>(bad)), ZQWriteBinaryFailed);
  capture.Take();

  zqmolistream in;
  ASSERT_TRUE(OpenInput(in, bytes));
  int n = 0;
  for (ZQDefaultMol mol; ZQStreamReadMol(in, mol); ++n) EXPECT_STREQ(mol.GetTitle(), "ethanol");
  EXPECT_EQ(n, 2);
}

// Records that cannot be read: the code's name in the warning, and reading
// goes on with the next record.
TEST(ZqbStreams, BadRecordsAreReportedWithTheirCodes) {
  ZQDefaultMol first = Smiles("CCO", "ethanol");
  ZQDefaultMol second = Smiles("CCN", "ethylamine");
  const std::string a = Written(first);
  const std::string b = Written(second);
  // The first record's payload cut by one byte inside a nested record: its
  // group reads short.
  std::string damaged = a;
  damaged[1] = static_cast<char>(static_cast<unsigned char>(damaged[1]) - 1);
  damaged.erase(damaged.size() - 1);
  MessageCapture capture;
  zqmolistream in;
  ASSERT_TRUE(OpenInput(in, damaged + b));
  ZQDefaultMol mol;
  ASSERT_TRUE(ZQStreamReadMol(in, mol));
  EXPECT_STREQ(mol.GetTitle(), "ethylamine");
  const std::string messages = capture.Take();
  EXPECT_NE(messages.find("Warning: Error reading from ZQBinary v2, return value was \""), std::string::npos)
      << messages;
  EXPECT_EQ(in.GetBadRecordCount(), 1u);

  // A multi-conformer record that does not read (a conformer record without
  // atoms, which its reader refuses), then a good one: ZQStreamReadMCMol
  // reports the first and returns the second.
  const auto ligands = ligand_support::ReadLigands("sdf/rdkit-data/cdk2.sdf", 1);
  ASSERT_EQ(ligands.size(), 1u);
  std::unique_ptr<ZQMCMolBase> mc = ligand_support::TenConformers(*ligands[0]);
  ZQDefaultMCMol empty;
  empty.SetTitle("empty");
  zqmolostream out;
  ASSERT_TRUE(OpenOutput(out));
  ZQStreamWriteMCMol(out, empty);
  ZQStreamWriteMCMol(out, *mc);
  zqmolistream mcIn;
  ASSERT_TRUE(OpenInput(mcIn, out.GetString()));
  ZQDefaultMCMol back;
  ASSERT_TRUE(ZQStreamReadMCMol(mcIn, back));
  EXPECT_EQ(back.NumConfs(), 10u);
  EXPECT_EQ(capture.Take(),
            "Warning: Error reading multi-conformer mol \"empty\" from ZQBinary v2.\n"
            "Return value was \"No Parent Class\"\n");
  EXPECT_EQ(mcIn.GetBadRecordCount(), 1u);
}

// Whole records that hold no molecule and are no run header or query: a
// code that names no tag, the tag of a record that stands only inside
// another, a name of no record. Each is refused, and the molecule after it
// is read; bytes that are all such records read nothing.
TEST(ZqbStreams, RecordsOfNoMoleculeAreRefused) {
  ZQDefaultMol mol = Smiles("CCO", "ethanol");
  const std::string good = Written(mol);
  struct Case {
    std::string record;
    const char* warning;
  } cases[] = {
      {"\x82\x82\x82\x82", "Warning: ZQBinary v2 record of tag code 130 holds no molecule.\n"},
      {std::string("\x05\x81\x00", 3), "Warning: ZQBinary v2 record of tag code 5 holds no molecule.\n"},
      {"\x19\x82\x82\x82", "Warning: ZQBinary v2 record \"ZQMolTitle\" holds no molecule.\n"},
      {std::string("\x00\x83Qqq\x81\x00", 7), "Warning: ZQBinary v2 record \"Qqq\" holds no molecule.\n"},
  };
  MessageCapture capture;
  for (const Case& c : cases) {
    zqmolistream in;
    ASSERT_TRUE(OpenInput(in, c.record + good));
    ZQDefaultMol read;
    ASSERT_TRUE(ZQStreamReadMol(in, read));
    EXPECT_STREQ(read.GetTitle(), "ethanol");
    EXPECT_FALSE(ZQStreamReadMol(in, read));
    EXPECT_EQ(capture.Take(), c.warning + std::string("Warning: Error reading molecule 1 in ZQBinary v2 format.\n"));
    EXPECT_EQ(in.GetBadRecordCount(), 1u);
  }
  // After the first such record the bytes begin no record a molecule file
  // holds: they are passed over, and said to be.
  zqmolistream bytes;
  ASSERT_TRUE(OpenInput(bytes, std::string(400, '\x82')));
  ZQDefaultMol none;
  EXPECT_FALSE(ZQStreamReadMol(bytes, none));
  EXPECT_EQ(bytes.GetBadRecordCount(), 1u);
  const std::string said = capture.Take();
  EXPECT_NE(said.find("Warning: 396 bytes of ZQBinary v2 data from position 4 begin no record and are not "
                                "read.\n"),
            std::string::npos)
      << said;
}

// A record whose size field is one or two off leaves the data out of step:
// it is refused, and the records after it are found again and read (the
// one whose first byte it took with it is passed over, and said to be).
TEST(ZqbStreams, RecordsAfterADamagedSizeAreFoundAgain) {
  const char* smiles[] = {"CCO", "CCCO", "c1ccccc1O", "CC(=O)O", "CCN"};
  std::vector<std::string> records;
  for (const char* s : smiles) {
    ZQDefaultMol mol = Smiles(s, s);
    records.push_back(Written(mol));
  }
  for (const int delta : {-2, -1, 1, 2}) {
    std::string file;
    for (std::size_t i = 0; i < records.size(); ++i) {
      std::string record = records[i];
      // A one-byte size field (with its end bit) right after the tag code.
      if (i == 1) record[1] = static_cast<char>(static_cast<unsigned char>(record[1]) + delta);
      file += record;
    }
    MessageCapture capture;
    zqmolistream in;
    ASSERT_TRUE(OpenInput(in, file));
    std::vector<std::string> titles;
    ZQDefaultMol mol;
    while (ZQStreamReadMol(in, mol)) titles.push_back(mol.GetTitle());
    const std::vector<std::string> lost = {"CCO", "CC(=O)O", "CCN"};
    const std::vector<std::string> kept = {"CCO", "c1ccccc1O", "CC(=O)O", "CCN"};
    EXPECT_EQ(titles, delta > 0 ? lost : kept) << delta;
    EXPECT_EQ(in.GetBadRecordCount(), 1u) << delta;
    const std::string messages = capture.Take();
    EXPECT_NE(messages.find("Warning: Error reading molecule \"CCCO\" in ZQBinary v2 format."), std::string::npos)
        << messages;
    if (delta > 0) EXPECT_NE(messages.find("of ZQBinary v2 data from position"), std::string::npos) << messages;
  }
}

}  // namespace
