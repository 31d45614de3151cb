/*
 * Tests the multi-conformer molecule record, a group whose payload holds a nested molecule record
 * followed by coordinate, SD data, energy and dimension records, in plain and gzip-compressed
 * forms. Molecules are written through one of two shared handlers, read back and compared bit for
 * bit, and written again to check that the same bytes come out. Single damaged records must be
 * refused and leave the molecule as it was. Other tests check that inflation of compressed records
 * is bounded, that readers can create a new molecule, and that a writer holding its own handler
 * writes through it.
 */
#include "chem/binary/mc_mol_records.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "binary_test_support.h"
#include "chem/binary/molecule_record_set.h"
#include "chem/binary/mol_record_support.h"
#include "chem/binary/record_dispatch.h"
#include "chem/model/tag_data.h"
#include "ligand_conformers_support.h"
#include "mol_record_test_support.h"
#include "platform/gzip_stream.h"
#include "system/interface/message_capture.h"

namespace {

using namespace ROVeza;
using binary_test::Bytes;
using binary_test::Hex;
using binary_test::In;
using Conf = ZQMCMolBase::Conf;
using ligand_support::Confs;

// Each handler is built on first use and never freed, so every test shares its registrations. The
// flag picks the one registered with compression; in the ligand test its records lead with code 34
// instead of 11.
ZQBinaryIOHandler& Handler(bool compress) {
  static ZQBinaryIOHandler* plain = [] {
    auto* h = new ZQBinaryIOHandler;
    ZQRegisterMoleculeRecordSet(*h, false);
    return h;
  }();
  static ZQBinaryIOHandler* packed = [] {
    auto* h = new ZQBinaryIOHandler;
    ZQRegisterMoleculeRecordSet(*h, true);
    return h;
  }();
  return compress ? *packed : *plain;
}

// The writer's failure only marks the test as failed; the bytes are still returned so the caller
// can go on.
std::string WriteMC(const ZQMCMolBase& mol, bool compress = false) {
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ZQBWriteMCMolRecord(out, mol, Handler(compress)));
  return out.GetString();
}

// This always reads with the plain handler; the inflation test shows that this handler also
// accepts a compressed record (code 0x22).
ZQBReturn ReadMC(const std::string& bytes, ZQMCMolBase& mol) {
  ZQPlatform::zqisstream in = In(bytes);
  return ZQBReadMCMolRecord(in, mol, Handler(false));
}

// Pairs are joined as "key=value;" in iteration order, so two objects match only when they have
// the same pairs in the same order; no data gives "".
std::string SDText(const ZQSystem::ZQBase& obj) {
  std::string text;
  for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQGetSDDataPairs(obj)); !p.AtEnd(); ++p)
    text += p->first + "=" + p->second + ";";
  return text;
}

// Conformers equal: coordinates bit for bit, energies, dimensions, titles,
// SD data and the active conformer.
void ExpectSameConformers(const ZQMCMolBase& a, const ZQMCMolBase& b, const std::string& what) {
  ASSERT_EQ(a.AtomIdxLimit(), b.AtomIdxLimit()) << what;
  const std::vector<Conf*> ca = Confs(a), cb = Confs(b);
  ASSERT_EQ(ca.size(), cb.size()) << what;
  for (std::size_t k = 0; k < ca.size(); ++k) {
    // Twelve bytes per atom index (three 4-byte floats) are compared raw, so NaN and -0.0 must
    // match by bits, not by value.
    EXPECT_EQ(std::memcmp(ca[k]->CoordArray(), cb[k]->CoordArray(), a.AtomIdxLimit() * 12u), 0) << what << k;
    EXPECT_EQ(ca[k]->GetEnergy(), cb[k]->GetEnergy()) << what << k;
    EXPECT_EQ(ca[k]->GetDimension(), cb[k]->GetDimension()) << what << k;
    EXPECT_STREQ(ca[k]->GetTitle(), cb[k]->GetTitle()) << what << k;
    EXPECT_EQ(SDText(*ca[k]), SDText(*cb[k])) << what << k;
  }
  EXPECT_EQ(a.GetActiveConf()->GetIdx(), b.GetActiveConf()->GetIdx()) << what;
}

// The conformers the copy brings are deleted first. Each coordinate i of conformer k is then
// k*100+i, so conformer 1, atom 2, y is 100+7=107. With confs 0 the molecule is left with none.
std::unique_ptr<ZQMCMolBase> FromSmilesWithConfs(const std::string& smiles, unsigned confs) {
  auto mol = mol_record_test::FromSmiles(smiles);
  auto mc = std::make_unique<ZQDefaultMCMol>(*mol);
  mc->DeleteAllConfs();
  std::vector<float> coords(mc->AtomIdxLimit() * 3);
  for (unsigned k = 0; k < confs; ++k) {
    for (std::size_t i = 0; i < coords.size(); ++i) coords[i] = static_cast<float>(k * 100 + i);
    mc->NewConf(coords.data())->SetDimension(3);
  }
  return mc;
}

// The nested records of a group payload, tag by tag.
std::vector<std::string> NestedTags(const std::string& record) {
  // The outer tag and length are read and the length is discarded, so the loop walks the group's
  // payload. Each nested record is skipped by its own length until the stream ends or a tag fails
  // to read.
  ZQPlatform::zqisstream in = In(record);
  char tag[ZQBTagBufferSize];
  unsigned char code = 0;
  EXPECT_TRUE(ZQBReadTag(in, tag, code));
  ZQBReadDataLength(in);
  std::vector<std::string> tags;
  while (!in.AtEnd() && ZQBReadTag(in, tag, code)) {
    tags.emplace_back(tag);
    in.SkipBytes(ZQBReadDataLength(in));
  }
  return tags;
}

class LigandConformers : public testing::TestWithParam<const char*> {};

TEST_P(LigandConformers, PlainAndCompressedRecordsReadBackEqual) {
  const auto ligands = ligand_support::ReadLigands(GetParam(), 12);
  ASSERT_GT(ligands.size(), 5u);
  for (std::size_t i = 0; i < ligands.size(); ++i) {
    const auto mc = ligand_support::TenConformers(*ligands[i]);
    for (const bool compress : {false, true}) {
      const std::string what = std::string(GetParam()) + " #" + std::to_string(i) + (compress ? " z " : " ");
      const std::string bytes = WriteMC(*mc, compress);
      // The first byte is the record code: 11 for the plain group and 34 for the compressed one.
      ASSERT_EQ(static_cast<unsigned char>(bytes[0]), compress ? 34 : 11) << what;
      ZQDefaultMCMol back;
      ZQPlatform::zqisstream in = In(bytes);
      ASSERT_EQ(ZQBReadMCMolRecord(in, back, Handler(compress)), ZQBSuccess) << what;
      EXPECT_TRUE(in.AtEnd()) << what;
      EXPECT_STREQ(back.GetTitle(), mc->GetTitle()) << what;
      ExpectSameConformers(*mc, back, what);
      // Rewriting what was read must reproduce the same bytes. So nothing the writer emits is lost
      // on reading, and the compressed output is the same on each write.
      EXPECT_EQ(WriteMC(back, compress), bytes) << what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, LigandConformers,
                         testing::Values("sdf/rdkit-data/egfr.sdf", "sdf/rdkit-data/cdk2.sdf",
                                         "sdf/rdkit-data/bzr.sdf"));

TEST(MCMolRecord, GroupHoldsTheNestedRecordsInWriterOrder) {
  // Conformer 1 gets an energy and conformer 0 gets dimension 2 and SD data, so every optional
  // record is present and their order can be checked.
  auto mc = FromSmilesWithConfs("CCO", 2);
  Confs(*mc)[1]->SetEnergy(0.5f);
  Confs(*mc)[0]->SetDimension(2);
  ZQAddSDData(*Confs(*mc)[0], "a", "b");
  EXPECT_EQ(NestedTags(WriteMC(*mc)),
            (std::vector<std::string>{"ZQMolBase", "ZQMCMolCartConf", "ZQConfSDData", "ZQConfEnergy",
                                      "ZQConfDimension"}));
}

TEST(MCMolRecord, WithoutConformersOnlyTheMoleculeAndTheReaderKeepsItsConformer) {
  auto mc = FromSmilesWithConfs("CCO", 0);
  const std::string bytes = WriteMC(*mc);
  EXPECT_EQ(NestedTags(bytes), std::vector<std::string>{"ZQMolBase"});
  ZQDefaultMCMol back;
  ASSERT_EQ(ReadMC(bytes, back), ZQBSuccess);
  EXPECT_EQ(back.AtomCount(), 3u);
  // No conformer record is written, yet the molecule that is read keeps one conformer.
  EXPECT_EQ(back.NumConfs(), 1u);
}

TEST(MCMolRecord, EnergyAndDimensionRecordsOnlyWhenNotDefault) {
  auto mc = FromSmilesWithConfs("CCO", 3);
  std::vector<std::string> tags = NestedTags(WriteMC(*mc));
  // Energies of zero and dimension 3 are the defaults, so only the molecule and the coordinate
  // record appear.
  EXPECT_EQ(tags, (std::vector<std::string>{"ZQMolBase", "ZQMCMolCartConf"}));
  Confs(*mc)[2]->SetEnergy(0.5f);
  ZQPlatform::zqosstream out;
  ZQSystem::ZQMCMolConfEnergyWriteFxn().Write(out, *mc, Handler(false));
  // Code 30, size 4N + 6 = 18, marks and count 3, three floats.
  EXPECT_EQ(Hex(out.GetString().substr(0, 8)), "1E 92 01 03 00 00 00 3F");
  // Two bytes (code 0x1E and the one-byte length 0x92, high bit set, 18) precede the 18-byte
  // payload.
  EXPECT_EQ(out.GetString().size(), 2u + 18u);
  ZQDefaultMCMol back;
  ASSERT_EQ(ReadMC(WriteMC(*mc), back), ZQBSuccess);
  EXPECT_EQ(Confs(back)[2]->GetEnergy(), 0.5);
  // A conformer with no energy set reads back as 0.
  EXPECT_EQ(Confs(back)[0]->GetEnergy(), 0.0);
}

TEST(MCMolRecord, RowsFollowTheRemainingAtomsAfterDeletion) {
  auto mc = FromSmilesWithConfs("CCOC", 2);
  const std::vector<Conf*> confs = Confs(*mc);
  mc->DeleteAtom(mol_record_test::Atoms(*mc)[1]);
  ZQDefaultMCMol back;
  ASSERT_EQ(ReadMC(WriteMC(*mc), back), ZQBSuccess);
  // The index limit drops from 4 to 3, so the writer closes the gap the deleted atom left.
  ASSERT_EQ(back.AtomIdxLimit(), 3u);
  const std::vector<Conf*> got = Confs(back);
  ASSERT_EQ(got.size(), 2u);
  // Atoms 0, 2 and 3 of the original become 0, 1 and 2.
  const unsigned from[] = {0, 2, 3};
  // Conformer 1, new atom 2 (old atom 3), z gives 100+3*3+2=111.
  for (unsigned k = 0; k < 2; ++k)
    for (unsigned a = 0; a < 3; ++a)
      for (unsigned c = 0; c < 3; ++c)
        EXPECT_EQ(got[k]->CoordArray()[a * 3 + c], static_cast<float>(k * 100 + from[a] * 3 + c));
}

TEST(MCMolRecord, ConformerDataCarriesThePositionAndLandsOnThatIndex) {
  auto mc = FromSmilesWithConfs("CCO", 3);
  ZQAddSDData(*Confs(*mc)[1], "score", "7");
  ZQPlatform::zqosstream out;
  ZQSystem::ZQMCMolConfSDDataWriteFxn().Write(out, *mc, Handler(false));
  // Code 15, size, position 1, then the SD payload.
  EXPECT_EQ(Hex(out.GetString().substr(0, 3)).substr(0, 2), "0F");
  // The position byte uses the same high-bit form as the one-byte lengths: 0x81 is position 1.
  EXPECT_EQ(static_cast<unsigned char>(out.GetString()[2]), 0x81);
  ZQDefaultMCMol back;
  ASSERT_EQ(ReadMC(WriteMC(*mc), back), ZQBSuccess);
  EXPECT_EQ(SDText(*Confs(back)[0]), "");
  EXPECT_EQ(SDText(*Confs(back)[1]), "score=7;");
}

// A molecule of three atoms read into, for the single-record cases.
std::unique_ptr<ZQMCMolBase> ThreeAtoms() {
  auto mc = FromSmilesWithConfs("CCO", 1);
  return mc;
}

// Nine floats base..base+8 make one row of xyz for the three atoms of ThreeAtoms.
std::string Row(float base) {
  std::string row;
  for (int i = 0; i < 9; ++i) ZQBAppendValue<float>(row, base + i);
  return row;
}

TEST(MCMolCartConf, ActiveIndexBeyondTheConformersMakesTheFirstActive) {
  auto mc = ThreeAtoms();
  // The leading bytes give a count of 3 and an active index of 7, beyond the three conformers.
  std::string payload = Bytes("83 87 3F") + Row(0) + Row(10) + Row(20);
  ZQPlatform::zqisstream in = In(payload);
  ASSERT_EQ(ZQSystem::ZQMCMolCartConfReadFxn().Read(in, *mc, payload.size(), 0, Handler(false)), ZQBSuccess);
  // The record replaces the one conformer ThreeAtoms had instead of adding to it.
  EXPECT_EQ(mc->NumConfs(), 3u);
  EXPECT_EQ(mc->GetActiveConf()->GetIdx(), 0u);
}

TEST(MCMolCartConf, RowCutShortKeepsTheEarlierConformers) {
  auto mc = ThreeAtoms();
  // Only 20 bytes of the third row are present (five floats), so the read fails. The two whole
  // rows stay and active index 1 is kept; conformer 1's last value is 10+8=18.
  std::string payload = Bytes("83 81 3F") + Row(0) + Row(10) + Row(20).substr(0, 20);
  ZQPlatform::zqisstream in = In(payload);
  EXPECT_EQ(ZQSystem::ZQMCMolCartConfReadFxn().Read(in, *mc, payload.size(), 0, Handler(false)), ZQBIncorrectSize);
  ASSERT_EQ(mc->NumConfs(), 2u);
  EXPECT_EQ(Confs(*mc)[1]->CoordArray()[8], 18.0f);
  EXPECT_EQ(mc->GetActiveConf()->GetIdx(), 1u);
}

TEST(MCMolCartConf, SwappedFloatsAndCountMismatch) {
  auto mc = ThreeAtoms();
  std::string row = Row(1);
  // Each 4-byte float is reversed; mark 00 then makes the reader swap it back, so the row reads as
  // 1..9 and index 4 is 5.
  for (std::size_t i = 0; i < row.size(); i += 4) std::swap(row[i], row[i + 3]), std::swap(row[i + 1], row[i + 2]);
  // The count claims 2 rows and only one follows: the read reports the wrong size but keeps that
  // row.
  std::string payload = Bytes("82 80 00") + row;
  ZQPlatform::zqisstream in = In(payload);
  EXPECT_EQ(ZQSystem::ZQMCMolCartConfReadFxn().Read(in, *mc, payload.size(), 0, Handler(false)), ZQBIncorrectSize);
  ASSERT_EQ(mc->NumConfs(), 1u);
  EXPECT_EQ(Confs(*mc)[0]->CoordArray()[4], 5.0f);
}

TEST(MCMolCartConf, ConformersWithoutAtomsAreWrittenButNotReadBack) {
  ZQDefaultMCMol empty;
  empty.SetTitle("none");
  const std::string bytes = WriteMC(empty);
  const std::vector<std::string> tags = NestedTags(bytes);
  ASSERT_GE(tags.size(), 2u);
  EXPECT_EQ(tags[1], "ZQMCMolCartConf");
  ZQDefaultMCMol back;
  // A molecule with no atoms still gets a coordinate record written, but reading the whole group
  // back gives ZQBNoParentClass.
  EXPECT_EQ(ReadMC(bytes, back), ZQBNoParentClass);
}

struct BadConfRecord {
  const char* name;
  const char* hex;  // the whole record
  ZQBReturn expected;
};

class BadConformerRecords : public testing::TestWithParam<BadConfRecord> {};

TEST_P(BadConformerRecords, AreRefusedWithNothingChanged) {
  auto mc = FromSmilesWithConfs("CCO", 2);
  Confs(*mc)[0]->SetEnergy(1.0f);
  ZQPlatform::zqisstream in = In(Bytes(GetParam().hex));
  // Conformer 0 has energy 1.0 and dimension 3 before the read; both must survive the refused
  // record.
  EXPECT_EQ(ZQBReadMCMolRecord(in, *mc, Handler(false)), GetParam().expected);
  EXPECT_EQ(Confs(*mc)[0]->GetEnergy(), 1.0);
  EXPECT_EQ(Confs(*mc)[0]->GetDimension(), 3);
}

// Each string is a full record: code, a one-byte length with the high bit set (0x92 is 18), then
// the payload. The SD case names position 5 in a molecule with two conformers.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadConformerRecords,
    testing::Values(
        // Count 3 for two conformers.
        BadConfRecord{"EnergyCount", "1E 92 01 03000000 3F 00000040 00000040 00000040", ZQBIncorrectSize},
        // Count 2, one energy missing: the size does not match 4N + 6.
        BadConfRecord{"EnergyShort", "1E 8A 01 02000000 3F 00000040", ZQBIncorrectSize},
        // Count 2 with one spare byte that would misframe the next record.
        BadConfRecord{"EnergyLong", "1E 8F 01 02000000 3F 00000040 00000040 00", ZQBIncorrectSize},
        BadConfRecord{"DimensionShort", "21 81 02", ZQBIncorrectSize},
        BadConfRecord{"SDNoConformer", "0F 83 85 61 80", ZQBNoParentClass}),
    [](const testing::TestParamInfo<BadConfRecord>& info) { return std::string(info.param.name); });

TEST(MCMolRecord, EnergiesWithSwappedMarksReadBack) {
  auto mc = FromSmilesWithConfs("CCO", 2);
  // With mark 00 the count and floats are read big-endian: count 2, then 0.5 and 2.0. The size
  // 0x8E is 14, which is 4*2+6.
  ZQPlatform::zqisstream in = In(Bytes("1E 8E 00 00000002 00 3F000000 40000000"));
  ASSERT_EQ(ZQBReadMCMolRecord(in, *mc, Handler(false)), ZQBSuccess);
  EXPECT_EQ(Confs(*mc)[0]->GetEnergy(), 0.5);
  EXPECT_EQ(Confs(*mc)[1]->GetEnergy(), 2.0);
}

// A "zZQMCMolBase" record whose member inflates to `zeros` zero bytes,
// deflated a piece at a time.
std::string Compressed(uint64_t zeros) {
  // Window bits 31 give a gzip wrapper at level 1. Up to 1 MiB of zeros is fed per pass, and
  // deflate is drained until the output buffer is no longer full, and on the last piece until
  // Z_STREAM_END. With zeros 0 the loop runs once with Z_FINISH and gives an empty member.
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 1, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
  const std::string piece(1 << 20, '\0');
  std::string packed;
  char out[1 << 16];
  for (uint64_t left = zeros;;) {
    const uint64_t n = std::min<uint64_t>(left, piece.size());
    left -= n;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    z.avail_in = static_cast<uInt>(n);
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int r;
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      r = deflate(&z, flush);
      packed.append(out, sizeof out - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && r != Z_STREAM_END));
    if (left == 0) break;
  }
  deflateEnd(&z);
  // Code 0x22 is 34, the compressed group code, followed by the length in the library's encoding.
  std::string record = Bytes("22");
  ZQBAppendLength(record, packed.size());
  return record + packed;
}

TEST(CompressedMCMolRecord, DamagedMemberIsRefused) {
  auto mc = FromSmilesWithConfs("CCO", 3);
  std::string record = WriteMC(*mc, true);
  // A bad gzip trailer is reported as ZQBIncorrectSize, not as a separate code.
  record[record.size() - 6] ^= 0x55;  // the CRC
  ZQDefaultMCMol back;
  ZQPlatform::zqisstream in = In(record);
  EXPECT_EQ(ZQBReadMCMolRecord(in, back, Handler(true)), ZQBIncorrectSize);
}

TEST(CompressedMCMolRecord, InflationIsBoundedAndReadingGoesOn) {
  auto mc = FromSmilesWithConfs("CCO", 1);
  const std::string next = WriteMC(*mc);
  // Zero bytes read as records fail, so the limit test needs no valid
  // nested data: only whether the warning comes.
  MessageCapture capture;
  {
    const std::string big = Compressed(ZQBMaxInflatedRecord + 1);
    ZQPlatform::zqisstream in = In(big + next);
    ZQDefaultMCMol back;
    // One byte over ZQBMaxInflatedRecord is refused with a warning. The record is still consumed
    // by its length, so the next record right after it reads successfully.
    EXPECT_EQ(ZQBReadMCMolRecord(in, back, Handler(false)), ZQBIncorrectSize);
    EXPECT_EQ(capture.Take(), "Warning: Compressed record too large\n");
    EXPECT_EQ(ZQBReadMCMolRecord(in, back, Handler(false)), ZQBSuccess);
    EXPECT_EQ(back.AtomCount(), 3u);
  }
  {
    const std::string exact = Compressed(ZQBMaxInflatedRecord);
    ZQPlatform::zqisstream in = In(exact);
    ZQDefaultMCMol back;
    // At exactly the limit there is no warning; the read fails only because zeros are not valid
    // nested records.
    EXPECT_NE(ZQBReadMCMolRecord(in, back, Handler(false)), ZQBSuccess);
    EXPECT_EQ(capture.Take().find("Compressed record too large"), std::string::npos);
  }
}

TEST(CreatingReaders, MakeANewMoleculeOfTheRecord) {
  auto mc = FromSmilesWithConfs("CCN", 2);
  ZQBinaryIOHandler handler;
  ZQRegisterMoleculeRecordSet(handler, false);
  {
    ZQSystem::ZQBase* made = nullptr;
    const std::string bytes = WriteMC(*mc);
    // Skipping two bytes drops the tag code and a one-byte length, which holds only while the
    // record is shorter than 128 bytes. The creating reader allocates the molecule, and the caller
    // must delete it.
    ZQPlatform::zqisstream in = In(bytes.substr(2));
    EXPECT_EQ(ZQSystem::ZQCreateMCMolBaseReadFxn().Read(in, made, bytes.size() - 2, 0, handler), ZQBSuccess);
    std::unique_ptr<ZQSystem::ZQBase> owned(made);
    auto* got = dynamic_cast<ZQMCMolBase*>(made);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->NumConfs(), 2u);
    EXPECT_EQ(got->AtomCount(), 3u);
  }
  {
    auto plain = mol_record_test::FromSmiles("CCN");
    ZQPlatform::zqosstream out;
    ZQBWriteMolRecord(out, *plain, handler);
    const std::string bytes = out.GetString();
    ZQSystem::ZQBase* made = nullptr;
    ZQPlatform::zqisstream in = In(bytes.substr(2));
    EXPECT_EQ(ZQSystem::ZQCreateMolBaseReadFxn().Read(in, made, bytes.size() - 2, 0, handler), ZQBSuccess);
    std::unique_ptr<ZQSystem::ZQBase> owned(made);
    auto* got = dynamic_cast<ZQMolBase*>(made);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->AtomCount(), 3u);
  }
}

TEST(MCMolZQMolBaseWriter, WritesThroughItsOwnHandler) {
  auto mc = FromSmilesWithConfs("CCN", 2);
  ZQSystem::ZQMCMolZQMolBaseWriteFxn writer;
  ZQPlatform::zqosstream empty;
  // The writer succeeds but writes nothing, because its own handler has no registrations and the
  // handler passed in is not used for the nested record.
  EXPECT_TRUE(writer.Write(empty, *mc, Handler(false)));
  EXPECT_EQ(empty.GetString(), "");  // nothing registered on its handler yet
  ZQRegisterMoleculeRecordSet(writer.Handler(), false);
  // The copy is made after registration and still writes the nested molecule record, code 10.
  std::unique_ptr<ZQSystem::ZQMCMolZQMolBaseWriteFxn> copy(writer.CreateCopy());
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(copy->Write(out, *mc, Handler(false)));
  EXPECT_EQ(static_cast<unsigned char>(out.GetString()[0]), 10);  // "ZQMolBase"
}

}  // namespace
