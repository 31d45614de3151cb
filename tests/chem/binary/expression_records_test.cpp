/*
 * Tests the binary record form of query expressions and of query molecules built from them.
 * Expressions are written by ZQBWriteExprRecord and read back by ZQBReadExprRecord, both through
 * one shared handler. The tree that comes back is compared as Describe text or through its typed
 * value. A parameterized table records which kinds survive unchanged and which come back as
 * another kind or cut to one byte. Query molecules are written as a ZQQMolBase group and read back
 * in two steps. They are then checked by counting substructure matches on a SMILES file before and
 * after the round trip.
 */
#include "chem/binary/expression_records.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "binary_test_support.h"
#include "chem/binary/molecule_record_set.h"
#include "chem/binary/mol_record_support.h"
#include "chem/binary/record_dispatch.h"
#include "chem/formats/mdl_match_expressions.h"
#include "chem/model/mol_factory.h"
#include "chem/notation/query_expressions.h"
#include "chem/notation/query_test_support.h"
#include "chem/notation/smarts_reader.h"
#include "chem/notation/substructure_search.h"
#include "support/test_data.h"
#include "system/interface/message_capture.h"

namespace {

using namespace ROVeza;
using binary_test::Bytes;
using binary_test::Hex;
using binary_test::In;
using querytest::Describe;

// Created on the first call and shared by every test. The molecule record set is registered on it
// once, so each test sees the same readers and writers.
ZQBinaryIOHandler& Handler() {
  static ZQBinaryIOHandler* h = [] {
    auto* handler = new ZQBinaryIOHandler;
    ZQRegisterMoleculeRecordSet(*handler, false);
    return handler;
  }();
  return *h;
}

std::string WriteExpr(const ZQExprBase& e) {
  ZQPlatform::zqosstream out;
  // A failed write is recorded as a test failure, but whatever bytes were written are still
  // returned.
  EXPECT_TRUE(ZQBWriteExprRecord(out, e, Handler()));
  return out.GetString();
}

// Besides the return code, the whole input must be consumed, so a record that leaves trailing
// bytes fails here. The caller owns the returned tree, which is null when the record builds
// nothing.
std::unique_ptr<ZQExprBase> ReadExpr(const std::string& bytes) {
  ZQPlatform::zqisstream in = In(bytes);
  ZQExprBase* e = nullptr;
  EXPECT_EQ(ZQBReadExprRecord(in, e, Handler()), ZQBSuccess);
  EXPECT_TRUE(in.AtEnd());
  return std::unique_ptr<ZQExprBase>(e);
}

const char kTag[] = "00 8A 5A51457870724261 7365";  // "ZQExprBase" written by name

// An And expression writes its two children as complete nested records, each starting with the
// same tag, after a short header of its own.
TEST(ExprRecord, ChildrenAreNestedRecords) {
  ZQAndExpr e(new ZQElementExpr(6), new ZQConnectExpr(3));
  const std::string nested1 = std::string(kTag) + " 82 05 06";
  const std::string nested2 = std::string(kTag) + " 82 0C 03";
  EXPECT_EQ(WriteExpr(e), Bytes(std::string(kTag) + " 9F 01" + nested1 + nested2));
  // Reading back rebuilds both children in their original order.
  EXPECT_EQ(Describe(ReadExpr(WriteExpr(e)).get()), "(element 6 and connect 3)");
}

// One table row. name becomes the test-name suffix. expr is shared so gtest can copy the row.
// readBack is the Describe text expected after a write and a read.
struct ExprCase {
  const char* name;
  std::shared_ptr<ZQExprBase> expr;
  const char* readBack;
};

class ExprRoundTrip : public testing::TestWithParam<ExprCase> {};

TEST_P(ExprRoundTrip, ReadsBackAsTheTableSays) {
  EXPECT_EQ(Describe(ReadExpr(WriteExpr(*GetParam().expr)).get()), GetParam().readBack);
}

// Takes ownership of a newly allocated expression so the table row frees it.
std::shared_ptr<ZQExprBase> Shared(ZQExprBase* e) { return std::shared_ptr<ZQExprBase>(e); }

// Not every row is a faithful round trip. Heavy degree reads back as plain degree. Element 300
// keeps only its low byte (300 - 256 = 44). The minimum H count row shows a bare kind number
// because Describe has no name for it; IntegerAndTextKinds checks that it still reads back as its
// own type.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ExprRoundTrip,
    testing::Values(
        ExprCase{"Or", Shared(new ZQOrExpr(new ZQElementExpr(7), new ZQNotExpr(new ZQAromaticExpr(1)))),
                 "(element 7 or (not aromatic 1))"},
        ExprCase{"HvyDegreeBecomesDegree", Shared(new ZQHvyDegreeExpr(2)), "degree 2"},
        ExprCase{"OneByteKeepsLowBits", Shared(new ZQElementExpr(300)), "element 44"},
        ExprCase{"MassUnsigned", Shared(new ZQMassExpr(200)), "mass 200"},
        ExprCase{"NegativeCharge", Shared(new ZQChargeExpr(-1)), "charge -1"},
        ExprCase{"NegativeHCount", Shared(new ZQHCountExpr(-2)), "hcount -2"},
        ExprCase{"NegativeSize", Shared(new ZQSizeExpr(-1)), "size -1"},
        ExprCase{"AromElem", Shared(new ZQAromElemExpr(true, 7)), "arom 7"},
        ExprCase{"Ring", Shared(new ZQRingExpr(1)), "ring 1"},
        ExprCase{"Const", Shared(new ZQConstExpr), "any"},
        ExprCase{"DefaultEdge", Shared(new ZQDefaultEdgeExpr), "default"},
        ExprCase{"Metal", Shared(new ZQMetalExpr), "metal"},
        ExprCase{"Halogen", Shared(new ZQHalogenExpr), "halogen"},
        ExprCase{"BondOrder", Shared(new ZQBondOrderExpr(2)), "order 2"},
        ExprCase{"MinHCount", Shared(new ZQMinHCountExpr(2)), "kind 10"}),
    [](const testing::TestParamInfo<ExprCase>& info) { return std::string(info.param.name); });

TEST(ExprRecord, IntegerAndTextKinds) {
  // Unlike the element number, this integer kind keeps 300, so its value is not cut to one byte.
  auto intType = ReadExpr(WriteExpr(ZQIntTypeExpr(300)));
  ASSERT_EQ(intType->Kind(), ZQKindIntType);
  EXPECT_EQ(static_cast<ZQIntTypeExpr&>(*intType).Value(), 300);
  // Skipping 13 bytes drops the 12 tag bytes and one length byte. What remains is the kind byte, a
  // mark, and 5 as four bytes, low byte first.
  EXPECT_EQ(Hex(WriteExpr(ZQSymClassExpr(5)).substr(13)), "1D 01 05 00 00 00");
  // A swapped mark reverses the value.
  auto swapped = ReadExpr(Bytes(std::string(kTag) + " 86 1D 00 00 00 01 02"));
  // With mark 00 the bytes 00 00 01 02 are read high byte first: 0x0102 = 258.
  EXPECT_EQ(static_cast<ZQSymClassExpr&>(*swapped).Value(), 258);
  auto text = ReadExpr(WriteExpr(ZQStringTypeExpr("N.pl3")));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(static_cast<ZQStringTypeExpr&>(*text).Text(), "N.pl3");
  // An empty text reads back as no expression at all.
  EXPECT_EQ(ReadExpr(WriteExpr(ZQStringTypeExpr(""))), nullptr);
  auto minH = ReadExpr(WriteExpr(ZQMinHCountExpr(3)));
  ASSERT_NE(dynamic_cast<ZQMinHCountExpr*>(minH.get()), nullptr);
  EXPECT_EQ(static_cast<ZQMinHCountExpr&>(*minH).Value(), 3);
}

TEST(ExprRecord, UnknownKindsWarnAndReadBackAsNothing) {
  MessageCapture capture;
  // Writing an unsupported kind still produces a record, along with the warning.
  const std::string bytes = WriteExpr(ZQSaturationExpr(true));
  EXPECT_EQ(capture.Take(), "Warning: attempt to write unknown expression to ZQBinary file\n");
  // After the 12 tag bytes only a length of one and the kind byte remain; no value is written.
  EXPECT_EQ(Hex(bytes.substr(12)), "81 1E");
  EXPECT_EQ(ReadExpr(bytes), nullptr);
  // A parent whose child comes back null builds nothing.
  EXPECT_EQ(ReadExpr(WriteExpr(ZQNotExpr(new ZQSaturationExpr(false)))), nullptr);
  // Discards the warning raised by writing the nested unsupported kind.
  capture.Take();
  // A record of another tag inside is read and dropped.
  EXPECT_EQ(ReadExpr(Bytes(std::string(kTag) + " 86 03 19 83 01 02 03")), nullptr);
}

// This kind byte ends the process with exit code 1 instead of returning an error, so it is read in
// a child process.
TEST(ExprRecordDeathTest, RecursiveKindIsFatal) {
  const std::string bytes = Bytes(std::string(kTag) + " 81 15");
  EXPECT_EXIT(
      {
        ZQPlatform::zqisstream in = In(bytes);
        ZQExprBase* e = nullptr;
        ZQBReadExprRecord(in, e, Handler());
      },
      testing::ExitedWithCode(1), "Fatal: Recurs not implemented yet, dammit!");
}

// Parses a SMARTS pattern into a new query molecule; a parse failure is reported together with the
// pattern.
std::unique_ptr<ZQQMolBase> Query(const char* smarts) {
  std::unique_ptr<ZQQMolBase> q(ZQNewQMol());
  EXPECT_TRUE(ZQReadSmartsPattern(*q, smarts)) << smarts;
  return q;
}

std::string WriteQuery(const ZQQMolBase& q) {
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ZQBWriteQMolRecord(out, q, Handler()));
  return out.GetString();
}

// A written query read back: the group's "ZQMolBase" record as a molecule
// (in a query molecule), then its "ZQQMolExprs" record as a query molecule.
std::unique_ptr<ZQQMolBase> ReadQuery(const std::string& bytes) {
  // The outer tag must name the query-molecule group. Its length is read only to move past it. The
  // two inner records are then read in the order they were written.
  std::unique_ptr<ZQQMolBase> q(ZQNewQMol());
  ZQPlatform::zqisstream in = In(bytes);
  char tag[ZQBTagBufferSize];
  unsigned char code = 0;
  EXPECT_TRUE(ZQBReadTag(in, tag, code));
  EXPECT_STREQ(tag, "ZQQMolBase");
  ZQBReadDataLength(in);
  EXPECT_EQ(ZQBReadMolRecord(in, *q, Handler()), ZQBSuccess);
  EXPECT_EQ(ZQBReadObjectRecord<ZQQMolBase>(in, *q, Handler()), ZQBSuccess);
  return q;
}

TEST(QMolExprs, OneRecordPerAtomAndBond) {
  auto q = Query("[#6][N;H1]");
  std::string payload;
  ZQPlatform::zqosstream out;
  ASSERT_TRUE(ZQSystem::ZQQMolExprWriteFxn().Write(out, *q, Handler()));
  ZQPlatform::zqisstream in = In(out.GetString());
  char tag[ZQBTagBufferSize];
  unsigned char code = 0;
  // The writer emits the ZQQMolExprs record directly, so its tag and length come first in the
  // stream.
  ZQBReadTag(in, tag, code);
  EXPECT_STREQ(tag, "ZQQMolExprs");
  ZQBReadDataLength(in);
  unsigned records = 0;
  ZQBCountRecords(in, records);
  // [#6][N;H1] has two atoms and one bond, so it gives three records.
  EXPECT_EQ(records, 3u);
}

TEST(QMolExprs, MissingExpressionsAreRefused) {
  MessageCapture capture;
  auto q = Query("CC");
  ZQSystem::ZQIterHolder<ZQQBondBase> b(q->IterQBonds());
  // With only the bond's expression cleared, the write fails with the bond message.
  b->SetExpr(static_cast<const ZQExprBase*>(nullptr));
  ZQPlatform::zqosstream out;
  EXPECT_FALSE(ZQSystem::ZQQMolExprWriteFxn().Write(out, *q, Handler()));
  EXPECT_EQ(capture.Take(), "Warning: unable to write ZQQMolBase -- mising bond expression\n");
  ZQSystem::ZQIterHolder<ZQQAtomBase> a(q->IterQAtoms());
  a->SetExpr(static_cast<const ZQExprBase*>(nullptr));
  // With both atom and bond expressions missing, the atom message is the one reported, so atoms
  // are checked first.
  EXPECT_FALSE(ZQSystem::ZQQMolExprWriteFxn().Write(out, *q, Handler()));
  EXPECT_EQ(capture.Take(), "Warning: unable to write ZQQMolBase -- missing atom expression\n");
  // Neither failed write leaves any bytes in the stream.
  EXPECT_EQ(out.GetString(), "");
}

TEST(QMolExprs, PayloadEndingEarlyGivesIncorrectSize) {
  auto q = Query("CCO");
  const std::string one = WriteExpr(ZQElementExpr(6));
  // The byte after 00 is 0x80 plus the tag name's length: 8B for the 11 letters of ZQQMolExprs,
  // just as 8A matches the 10 letters of ZQExprBase.
  std::string record = Bytes("00 8B") + "ZQQMolExprs";
  // The length covers exactly two element records. CCO has three atoms and two bonds, so five
  // expressions are expected, and the payload ends after two.
  ZQBAppendLength(record, one.size() * 2);
  record += one + one;
  ZQPlatform::zqisstream in = In(record);
  EXPECT_EQ(ZQBReadObjectRecord<ZQQMolBase>(in, *q, Handler()), ZQBIncorrectSize);
}

// Query molecules from SMARTS count the same matches after a write and a
// read. Recursive patterns, and the primitives read back as another kind or
// cut to one byte, are not in the table.
TEST(QMolExprs, SmartsQueriesMatchTheSameAfterARoundTrip) {
  const char* const patterns[] = {
      "[CX3](=O)[OX2H1]", "[NX3;H2][#6]", "c1ccccc1",        "*1*****1",        "c[F,Cl,Br,I]",
      "[CX3](=O)[NX3]",   "[OH]c",        "[R2;r6]",         "[#7;a]",          "[!#6;!#1]~[#6]",
      "C=,#C",            "[O-,S-]",      "[c;X3](:c):n",    "[CH2]!@[CH2]",    "[x2;v4]",
  };
  std::vector<std::unique_ptr<ZQSubSearch>> before, after;
  for (const char* p : patterns) {
    auto q = Query(p);
    before.push_back(std::make_unique<ZQSubSearch>(*q));
    auto back = ReadQuery(WriteQuery(*q));
    // Writing the read-back query must give the same bytes as the first write, so a second round
    // trip loses nothing further.
    EXPECT_EQ(WriteQuery(*back), WriteQuery(*q)) << p;
    after.push_back(std::make_unique<ZQSubSearch>(*back));
    // The search built from the read-back query must be usable before any match counts are
    // compared.
    ASSERT_TRUE(after.back()->IsValid()) << p;
  }
  std::ifstream in(vk_test_support::TestDataPath("wehi10k.smi"));
  ASSERT_TRUE(in.good());
  std::string line;
  unsigned molecules = 0;
  std::vector<unsigned> totals(before.size());
  // The error handler's level is raised for the scan and set back to 2 after it.
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  ZQDefaultMol mol;
  // Only the first 1000 molecules that parse are counted. Empty or unreadable lines are skipped
  // without counting.
  while (molecules < 1000 && std::getline(in, line)) {
    // The SMILES is the text before the first space, tab or carriage return.
    const std::string smiles = line.substr(0, line.find_first_of(" \t\r"));
    if (smiles.empty() || !querytest::ReadPerceived(mol, smiles)) continue;
    ++molecules;
    for (std::size_t i = 0; i < before.size(); ++i) {
      std::unique_ptr<ZQSystem::ZQIterBase<ZQMatchBase>> a(before[i]->Match(mol)), b(after[i]->Match(mol));
      unsigned na = 0, nb = 0;
      for (; a && a->IsValid(); ++*a) ++na;
      for (; b && b->IsValid(); ++*b) ++nb;
      // Stops at the first molecule where the original and the read-back query give different
      // match counts.
      ASSERT_EQ(na, nb) << patterns[i] << " in " << smiles;
      totals[i] += na;
    }
  }
  ZQSystem::ZQGlobalErrorHandler.SetLevel(2);
  EXPECT_EQ(molecules, 1000u);
  // Each pattern must match somewhere in the file, so equal counts cannot just be zero against
  // zero.
  for (std::size_t i = 0; i < totals.size(); ++i) EXPECT_GT(totals[i], 0u) << patterns[i];
}

}  // namespace
