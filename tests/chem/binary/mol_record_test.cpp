// The "ZQMolBase" group: record order, what each reading rule gives, and
// lossless, byte-stable round trips of every real molecule of the test data.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "binary_test_support.h"
#include "chem/binary/mol_record.h"
#include "chem/binary/record_dispatch.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/bond_base.h"
#include "chem/model/residue.h"
#include "chem/model/tag_data.h"
#include "chem/notation/smiles_writer.h"
#include "chem/perceive/residue_seam.h"
#include "mol_record_test_support.h"
#include "system/interface/message_capture.h"
#include "support/test_data.h"

namespace {

using namespace ROVeza;
using binary_test::Bytes;
using binary_test::Hex;
using binary_test::In;
using mol_record_test::Atoms;
using mol_record_test::FromSmiles;

// A handler with the molecule records registered as the standard set does.
ZQBinaryIOHandler& Handler() {
  // Built on the first call and never freed, so every test shares one handler with the molecule
  // records registered.
  static ZQBinaryIOHandler* const handler = [] {
    auto* h = new ZQBinaryIOHandler;
    ZQRegisterMolRecordIO(*h);
    return h;
  }();
  return *handler;
}

std::string WriteGroup(const ZQMolBase& mol) {
  ZQPlatform::zqosstream out;
  // A failed write is reported, but the partial bytes are still returned so the caller's
  // comparison shows what came out.
  EXPECT_TRUE(ZQBWriteMolRecord(out, mol, Handler()));
  return out.GetString();
}

ZQBReturn ReadGroup(const std::string& bytes, ZQMolBase& mol) {
  ZQPlatform::zqisstream in = In(bytes);
  return ZQBReadMolRecord(in, mol, Handler());
}

// The tags of the nested records of one group.
std::string NestedTags(const std::string& group) {
  // Reads the group's own tag and size, then walks the nested records until the stream ends.
  ZQPlatform::zqisstream in = In(group);
  char tag[ZQBTagBufferSize];
  unsigned char code = 0;
  EXPECT_TRUE(ZQBReadTag(in, tag, code));
  // The group size is read only to step past it; the loop relies on the end of the stream instead.
  ZQBReadDataLength(in);
  std::string tags;
  while (!in.AtEnd()) {
    EXPECT_TRUE(ZQBReadTag(in, tag, code));
    const uint64_t size = ZQBReadDataLength(in);
    // Each payload is skipped by its declared size, so one wrong size shifts every later tag.
    in.SkipBytes(static_cast<int64_t>(size));
    // A record whose tag buffer comes back empty is listed as "?".
    tags += (tags.empty() ? "" : " ") + std::string(tag[0] != '\0' ? tag : "?");
  }
  return tags;
}

// A group around nested records.
std::string Group(const std::string& nested) {
  // Uses tag code 0A, as written groups do, with the one-byte size 0x80 | length.
  std::string group = Bytes("0A");
  group.push_back(static_cast<char>(0x80 | nested.size()));
  return group + nested;
}

TEST(MolBaseGroup, EthanolIsExactlyItsConnectionTable) {
  auto mol = FromSmiles("CCO");
  mol->SetDimension(3);
  const std::string group = WriteGroup(*mol);
  // With dimension 3 and nothing else set, the group holds only the connection-table record.
  EXPECT_EQ(Hex(group), "0A 8D 13 8B 83 43 43 4F 82 00 01 01 01 02 01");
  std::unique_ptr<ZQMolBase> back(ZQNewMol());
  ASSERT_EQ(ReadGroup(group, *back), ZQBSuccess);
  const auto atoms = Atoms(*back);
  // The implicit hydrogen counts 3, 2 and 1 come back although the bytes above hold no other
  // record.
  EXPECT_EQ(atoms[0]->GetImplicitHCount(), 3u);
  EXPECT_EQ(atoms[1]->GetImplicitHCount(), 2u);
  EXPECT_EQ(atoms[2]->GetImplicitHCount(), 1u);
}

TEST(MolBaseGroup, RecordOrderAndDimension) {
  auto mol = FromSmiles("CO");
  mol->SetDimension(2);
  const float xy[3] = {1.5f, -2.0f, 0.0f};
  // Nonzero coordinates on the oxygen make the coordinate record appear, and dimension 2 adds the
  // dimension record after it.
  mol->SetCoords(Atoms(*mol)[1], xy);
  const std::string group = WriteGroup(*mol);
  EXPECT_EQ(NestedTags(group), "ZQMolCT ZQMolFloatCoord ZQMolDimension");
  std::unique_ptr<ZQMolBase> back(ZQNewMol());
  ASSERT_EQ(ReadGroup(group, *back), ZQBSuccess);
  EXPECT_EQ(back->GetDimension(), 2);

  // Everything at once, in the fixed order.
  mol->AddData("note", 5);
  mol->SetTitle("t");
  Atoms(*mol)[0]->SetName("C1");
  Atoms(*mol)[0]->SetStringType("C.3");
  ZQStoreAtomResidue(*Atoms(*mol)[0], ZQResidue{});
  ZQAddSDData(*mol, "k", "v");
  ZQAddTagDataValue(*mol, "HEADER", "h", "PDBTagData");
  Atoms(*mol)[0]->SetPartialCharge(0.25f);
  mol->SetEnergy(1.0f);
  Atoms(*mol)[0]->SetRadius(1.5);
  Atoms(*mol)[1]->AddData("atom note", 1);
  ZQSystem::ZQIterHolder<ZQBondBase>(mol->IterBonds())->AddData("bond note", 2);
  const std::string full = WriteGroup(*mol);
  // The group fixes the write order whatever the order the data was set in: generic data and title
  // first, coordinates and dimension last.
  EXPECT_EQ(NestedTags(full),
            "ZQBase ZQMolTitle ZQMolCT ZQMolAtomNames ZQMolAtomTypes ZQMolResidue ZQMolSDData ZQMolPDBData "
            "ZQMolPartialCharge ZQMolEnergy ZQMolRadii ZQAtomPOD ZQBondPOD ZQMolFloatCoord ZQMolDimension");
  std::unique_ptr<ZQMolBase> fullBack(ZQNewMol());
  ASSERT_EQ(ReadGroup(full, *fullBack), ZQBSuccess);
  // Writing the read-back molecule must give the very same bytes.
  EXPECT_EQ(WriteGroup(*fullBack), full);
  // Generic molecule data under a named key comes back through the generic record.
  EXPECT_EQ(*fullBack->GetData<int>("note"), 5);

  // No dimension record: 3, whatever the molecule had.
  std::unique_ptr<ZQMolBase> plain(ZQNewMol());
  plain->SetDimension(0);
  auto ethane = FromSmiles("CC");
  ethane->SetDimension(3);
  // Ethane at dimension 3 writes no dimension record, and reading its group still sets 3 over the
  // 0 the target held.
  ASSERT_EQ(ReadGroup(WriteGroup(*ethane), *plain), ZQBSuccess);
  EXPECT_EQ(plain->GetDimension(), 3);
}

TEST(MolBaseGroup, EmptyMoleculeWritesNothing) {
  std::unique_ptr<ZQMolBase> mol(ZQNewMol());
  mol->SetDimension(3);
  // An empty molecule at dimension 3 writes not even the group header.
  EXPECT_EQ(WriteGroup(*mol), "");
  mol->SetDimension(0);
  // Dimension 0 still produces a group, holding only the three-byte dimension record, though there
  // are no atoms.
  EXPECT_EQ(Hex(WriteGroup(*mol)), "0A 83 20 81 00");
}

TEST(MolBaseGroup, UnknownRecordIsKeptAndWrittenLast) {
  auto ethane = FromSmiles("CC");
  ethane->SetDimension(3);
  // Strips the group tag and its one-byte size, leaving the nested connection table.
  const std::string ct = WriteGroup(*ethane).substr(2);
  // A record under the spelled-out name "Mine" that no reader knows, with a two-byte payload.
  const std::string unknown = Bytes("00 84") + "Mine" + Bytes("82 AA BB");
  const std::string title = Bytes("19 81 54");
  std::unique_ptr<ZQMolBase> mol(ZQNewMol());
  ASSERT_EQ(ReadGroup(Group(ct + unknown + title), *mol), ZQBSuccess);
  EXPECT_STREQ(mol->GetTitle(), "T");
  // The title moves to its fixed place. The unknown record, kept as read, goes after everything
  // the group writes itself.
  EXPECT_EQ(WriteGroup(*mol), Group(title + ct + unknown));
}

TEST(MolBaseGroup, FailuresEndTheGroup) {
  // Captures warnings so the coordinate warning can be checked and kept out of the output.
  MessageCapture capture;
  // Coordinates before the connection table.
  auto ethanol = FromSmiles("CCO");
  ethanol->SetDimension(3);
  const std::string ct = WriteGroup(*ethanol).substr(2);
  // A coordinate record sized for three atoms, met while the molecule still has none.
  const std::string coords = Bytes("14 A5 3F") + std::string(36, '\0');
  std::unique_ptr<ZQMolBase> early(ZQNewMol());
  // Reading stops at the coordinates, so the connection table after them is never applied.
  EXPECT_EQ(ReadGroup(Group(Bytes("19 81 54") + coords + ct), *early), ZQBIncorrectSize);
  EXPECT_EQ(capture.Take(), "Warning: size of coordinate array appears to be corrupt\n");
  EXPECT_STREQ(early->GetTitle(), "T");  // records before stay applied
  EXPECT_EQ(early->AtomCount(), 0u);

  // An atom record for position 5 of three atoms.
  std::unique_ptr<ZQMolBase> orphan(ZQNewMol());
  // The connection table gives three atoms, so the atom record has nothing at position 5 to attach
  // to.
  EXPECT_EQ(ReadGroup(Group(ct + Bytes("0C 86 85 01 3F 00 81 61")), *orphan), ZQBNoParentClass);

  // A payload cut short, and a size beyond 32 bits.
  std::unique_ptr<ZQMolBase> cut(ZQNewMol());
  // The group declares sixteen payload bytes (0x90) but holds one.
  EXPECT_EQ(ReadGroup(Bytes("0A 90 13"), *cut), ZQBIncorrectSize);
  ZQPlatform::zqisstream in = In(ct);
  // The fourth argument is the high 32 bits of the size, as the Read helper splits it. A size of
  // 2^32 plus the table length is refused although the stream holds a valid table.
  EXPECT_EQ(ZQSystem::ZQMolBaseReadFxn().Read(in, *cut, static_cast<uint32_t>(ct.size()), 1, Handler()),
            ZQBIncorrectSize);
}

// ---- Real molecules ------------------------------------------------------

// What the record does not carry, and why; nothing else may differ.
//   flags word            molecule state of the model, rebuilt by perception
//   chiral marks          derived by perception; the stereo values travel
//   hybridization         derived by perception
//   symmetry classes      derived by canonical ranking
//   bond list order       each atom's bonds come back in bond-table order
//   unnamed-tag entries   generic data under tag numbers without names
//   bools holding false   the generic-data record writes no false bool
//   unsigned int values   come back as int (one integer item type)
//   radii                 stored as 32-bit floats
//   aromatic boron        the token "b" sets no aromatic mark by its grammar
struct Comparison {
  // Gathers one message per mismatch; an empty string means the molecules agree on everything
  // checked.
  std::ostringstream diff;
  template <class T>
  void Check(const char* what, size_t i, const T& a, const T& b) {
    // Needs only operator==, so strings, tuples and vectors of pairs all use the same check.
    if (!(a == b)) diff << what << " of " << i << " differs; ";
  }
};

std::string CompareMolecules(const ZQMolBase& a, const ZQMolBase& b) {
  Comparison c;
  std::string sa, sb;
  ZQWriteCanonicalIsomericSmiles(sa, a);
  ZQWriteCanonicalIsomericSmiles(sb, b);
  c.Check("isomeric SMILES", 0, sa, sb);
  c.Check("title", 0, std::string(a.GetTitle()), std::string(b.GetTitle()));
  c.Check("dimension", 0, a.GetDimension(), b.GetDimension());
  c.Check("atom count", 0, a.AtomCount(), b.AtomCount());
  c.Check("bond count", 0, a.BondCount(), b.BondCount());
  // Energy is compared at float precision.
  c.Check("energy", 0, static_cast<float>(a.GetEnergy()), static_cast<float>(b.GetEnergy()));
  const auto aa = Atoms(a), ba = Atoms(b);
  // Stops at the shorter atom list; the count check above already reports a length difference.
  for (size_t i = 0; i < aa.size() && i < ba.size(); ++i) {
    const ZQAtomBase& x = *aa[i];
    const ZQAtomBase& y = *ba[i];
    c.Check("element", i, x.GetAtomicNumber(), y.GetAtomicNumber());
    c.Check("mass", i, x.GetMass(), y.GetMass());
    c.Check("charge", i, x.GetFormalCharge(), y.GetFormalCharge());
    c.Check("map", i, x.GetMapNumber(), y.GetMapNumber());
    c.Check("implicit H", i, x.GetImplicitHCount(), y.GetImplicitHCount());
    if (x.GetAtomicNumber() != 5) c.Check("aromatic mark", i, x.IsAromatic(), y.IsAromatic());
    c.Check("ring mark", i, x.IsInRing(), y.IsInRing());
    c.Check("partial charge", i, static_cast<float>(x.GetPartialCharge()), static_cast<float>(y.GetPartialCharge()));
    c.Check("radius", i, static_cast<float>(x.GetRadius()), static_cast<float>(y.GetRadius()));
    c.Check("name", i, std::string(x.GetName()), std::string(y.GetName()));
    c.Check("type", i, std::string(x.GetStringType()), std::string(y.GetStringType()));
    c.Check("int type", i, x.GetIntType(), y.GetIntType());
    float px[3], py[3];
    a.GetCoords(&x, px);
    b.GetCoords(&y, py);
    // Compares raw bits, so a flipped sign of zero or a NaN that reads back differently counts as
    // a difference.
    c.Check("coordinates", i, std::memcmp(px, py, sizeof px), 0);
    c.Check("residue", i, ZQAtomCarriesResidue(&x), ZQAtomCarriesResidue(&y));
    const ZQResidue& rx = ZQResidueOfAtom(x);
    const ZQResidue& ry = ZQResidueOfAtom(y);
    // Compares a subset of the residue fields as one tuple.
    c.Check("residue fields", i,
            std::tie(rx.name, rx.residueNumber, rx.serialNumber, rx.chain, rx.hetAtom, rx.occupancy),
            std::tie(ry.name, ry.residueNumber, ry.serialNumber, ry.chain, ry.hetAtom, ry.occupancy));
  }
  // Maps each source atom index to its position in iteration order. The read-back bond ends are
  // compared against these positions, so the test expects the new molecule to number its atoms
  // that way.
  std::vector<unsigned> position(a.AtomIdxLimit(), 0);
  for (size_t i = 0; i < aa.size(); ++i) position[aa[i]->GetIdx()] = static_cast<unsigned>(i);
  ZQSystem::ZQIterHolder<ZQBondBase> bx(a.IterBonds()), by(b.IterBonds());
  // Walks both bond lists in step and stops at the shorter one; the bond count is checked above.
  for (size_t i = 0; !bx.AtEnd() && !by.AtEnd(); ++bx, ++by, ++i) {
    // Bond orders above 4 are expected to come back as 0.
    c.Check("bond order", i, bx->GetOrder() <= 4 ? bx->GetOrder() : 0u, by->GetOrder());
    c.Check("bond aromatic", i, bx->IsAromatic(), by->IsAromatic());
    c.Check("bond ring", i, bx->IsInRing(), by->IsInRing());
    c.Check("bond begin", i, position[bx->GetBeginIdx()], by->GetBeginIdx());
    c.Check("bond end", i, position[bx->GetEndIdx()], by->GetEndIdx());
  }
  std::vector<ZQSDDataPair> pa, pb;
  for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQGetSDDataPairs(a)); !p.AtEnd(); ++p) pa.push_back(*p);
  for (ZQSystem::ZQIterHolder<ZQSDDataPair> p(ZQGetSDDataPairs(b)); !p.AtEnd(); ++p) pb.push_back(*p);
  // Compared in order, duplicate keys included.
  c.Check("SD pairs", 0, pa, pb);
  return c.diff.str();
}

// Writes, reads into a fresh molecule, compares, and writes again.
void RoundTrip(const ZQMolBase& mol, const std::string& where) {
  const std::string first = WriteGroup(mol);
  std::unique_ptr<ZQMolBase> back(ZQNewMol());
  // A failed read is fatal only inside this helper; callers test HasFatalFailure to stop.
  ASSERT_EQ(ReadGroup(first, *back), ZQBSuccess) << where;
  EXPECT_EQ(CompareMolecules(mol, *back), "") << where;
  // The second write must repeat the first byte for byte.
  EXPECT_EQ(WriteGroup(*back), first) << where << ": not byte-stable";
}

// A file and the lines [first, first + 1250) of it, to keep each case short.
struct SmilesShard {
  // A name resolved by the test-data support.
  const char* file;
  // The number of lines skipped before the shard starts.
  unsigned first;
};

class RealSmiles : public testing::TestWithParam<SmilesShard> {};

TEST_P(RealSmiles, LosslessAndByteStable) {
  const SmilesShard shard = GetParam();
  std::istringstream lines(vk_test_support::ReadTestData(shard.file));
  std::string line;
  unsigned n = 0, accepted = 0;
  while (std::getline(lines, line)) {
    ++n;
    // Lines are counted from 1, so the shard covers lines first + 1 through first + 1250; empty
    // lines are skipped.
    if (n <= shard.first || line.empty()) continue;
    if (n > shard.first + 1250) break;
    std::unique_ptr<ZQMolBase> mol(ZQNewMol());
    // Lines the SMILES reader refuses are skipped, not counted as failures.
    if (!ZQReadSmilesString(*mol, line)) continue;
    ++accepted;
    RoundTrip(*mol, std::string(shard.file) + ":" + std::to_string(n) + " " + line);
    // Ends the shard at the first failed read so the later molecules are not tried.
    if (HasFatalFailure()) return;
  }
  // Each shard must hold at least one readable molecule, which catches a wrong file name or
  // offset.
  EXPECT_GT(accepted, 0u);
}

// Eight shards 1250 lines apart cover the first 10000 lines of wehi10k.smi; the other files get
// four, three or one shard.
INSTANTIATE_TEST_SUITE_P(Files, RealSmiles,
                         testing::Values(SmilesShard{"wehi10k.smi", 0},
                                         SmilesShard{"wehi10k.smi", 1250},
                                         SmilesShard{"wehi10k.smi", 2500},
                                         SmilesShard{"wehi10k.smi", 3750},
                                         SmilesShard{"wehi10k.smi", 5000},
                                         SmilesShard{"wehi10k.smi", 6250},
                                         SmilesShard{"wehi10k.smi", 7500},
                                         SmilesShard{"wehi10k.smi", 8750},
                                         SmilesShard{"nci5k.smi", 0},
                                         SmilesShard{"nci5k.smi", 1250},
                                         SmilesShard{"nci5k.smi", 2500},
                                         SmilesShard{"nci5k.smi", 3750},
                                         SmilesShard{"rdkit-misc.smi", 0},
                                         SmilesShard{"rdkit-misc.smi", 1250},
                                         SmilesShard{"rdkit-misc.smi", 2500},
                                         SmilesShard{"rdkit-ligands.smi", 0},
                                         SmilesShard{"misc-sdf.smi", 0},
                                         SmilesShard{"rdkit-unreadable.smi", 0}));

class RealStructureFiles : public testing::TestWithParam<const char*> {};

TEST_P(RealStructureFiles, LosslessAndByteStable) {
  zqmolistream in;
  ASSERT_TRUE(in.open(vk_test_support::TestDataPath(GetParam())));
  unsigned n = 0;
  for (;;) {
    std::unique_ptr<ZQMolBase> mol(ZQNewMol());
    // Reads molecules until the stream reader reports none, round-tripping each as it is read.
    if (!ZQStreamReadMol(in, *mol)) break;
    ++n;
    RoundTrip(*mol, std::string(GetParam()) + " record " + std::to_string(n));
    if (HasFatalFailure()) return;
  }
  // Every file must yield at least one molecule.
  EXPECT_GT(n, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RealStructureFiles,
    testing::Values("sdf/chemtool/14263232.mol", "sdf/chemtool/amine.mol", "sdf/chemtool/sample.sdf",
                    "sdf/r-cran-rcdk/alanine.sdf", "sdf/r-cran-rcdk/dhfr00008.sdf",
                    "sdf/r-cran-rcdk/formulatest.mol", "sdf/r-cran-rcdk/kegg.sdf",
                    "sdf/rdkit-data/CHEMBL2321810_scaffold.mol", "sdf/rdkit-data/bzr.sdf",
                    "sdf/rdkit-data/bzr_q1.mol", "sdf/rdkit-data/cdk2.sdf", "sdf/rdkit-data/egfr.sdf",
                    "sdf/rdkit-data/first_200.props.sdf"));

}  // namespace
