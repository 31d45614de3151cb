#include "chem/binary/record_dispatch.h"

#include <gtest/gtest.h>

#include <string>

#include "binary_test_support.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mc_mol.h"
#include "chem/model/query_mol.h"
#include "platform/memory_stream.h"
#include "system/interface/message_capture.h"

using namespace ROVeza;
using binary_test::Bytes;
using binary_test::FixedWriter;
using binary_test::Hex;
using binary_test::In;
using binary_test::KeptRecords;
using binary_test::LogReader;
using binary_test::TestObject;
using ZQSystem::ZQBase;

namespace {

const int kMolId = ZQSystem::ZQTypeIdOf<ZQMolBase>();
const int kMCMolId = ZQSystem::ZQTypeIdOf<ZQMCMolBase>();

TEST(RecordDispatch, FirstReaderOfTagAndExactTypeReads) {
  std::string log;
  ZQBinaryIOHandler handler;
  handler.AddReader(LogReader<ZQBase>("ZQMolTitle", &log));          // another target type
  handler.AddReader(LogReader<ZQMolBase>("ZQMolName", &log));        // another tag
  handler.AddReader(LogReader<ZQMolBase>("ZQMolTitle", &log, ZQBContinue));
  handler.AddReader(LogReader<ZQMolBase>("ZQMolTitle", &log));       // found second: never used
  ZQGraphMol mol;
  auto in = In(Bytes("19 82 AB CD  19 81 EE"));
  EXPECT_EQ(ZQBReadZQGraphMol(in, mol, handler), ZQBContinue);
  EXPECT_EQ(log, "ZQMolTitle[AB CD]");
  EXPECT_FALSE(mol->HasAnyData());

  // The same tag into a multi-conformer target: no reader for that exact
  // type, so the record is kept with the multi-conformer type id.
  ZQDefaultMCMol mc;
  EXPECT_EQ(ZQBReadMCMolRecord(in, mc, handler), ZQBSuccess);
  EXPECT_EQ(log, "ZQMolTitle[AB CD]");
  const auto kept = KeptRecords(mc);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]->GetTag(), "ZQMolTitle");
  EXPECT_EQ(kept[0]->GetCode(), 25);
  EXPECT_EQ(kept[0]->GetTypeId(), kMCMolId);
  EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(kept[0]->GetData()), 1)), "EE");
}

TEST(RecordDispatch, UnknownRecordsAreKeptWithTheirTagForm) {
  ZQBinaryIOHandler handler;
  TestObject object;
  auto in = In(Bytes("07 82 01 02  00 83") + "Foo" + Bytes("81 09"));
  EXPECT_EQ(ZQBReadBaseRecord(in, object, handler), ZQBSuccess);
  EXPECT_EQ(ZQBReadBaseRecord(in, object, handler), ZQBSuccess);
  EXPECT_EQ(ZQBReadBaseRecord(in, object, handler), ZQBReadTagFailed);  // clean end of data
  const auto kept = KeptRecords(object);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0]->GetTag(), "");
  EXPECT_EQ(kept[0]->GetCode(), 7);
  EXPECT_EQ(kept[0]->GetSize(), 2u);
  EXPECT_EQ(kept[0]->GetTypeId(), ZQSystem::ZQTypeIdOf<ZQBase>());
  EXPECT_EQ(kept[1]->GetTag(), "Foo");
  EXPECT_EQ(kept[1]->GetCode(), 0);
}

TEST(RecordDispatch, FramingFailures) {
  struct Case {
    const char* hex;
    ZQBReturn expected;
  } cases[] = {
      {"", ZQBReadTagFailed},               // no record
      {"00 80 81 00", ZQBReadTagFailed},    // empty name
      {"01", ZQBReadTagFailed},             // tag is the last thing
      {"01 80 00", ZQBReadLengthFailed},    // size 0, data follow
      {"01 80", ZQBEndOfFile},              // size 0, nothing follows
      {"01 00", ZQBEndOfFile},              // data end inside the size
      {"01 83 AA BB", ZQBReadLengthFailed}, // payload cut short, no reader
  };
  MessageCapture messages;
  ZQBinaryIOHandler handler;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    TestObject object;
    auto in = In(Bytes(c.hex));
    EXPECT_EQ(ZQBReadBaseRecord(in, object, handler), c.expected);
    EXPECT_FALSE(object.HasAnyData());
  }
}

TEST(RecordDispatch, SizesBeyond32BitsAreNotKept) {
  // Keeping would take only the low 32 bits and read the rest of the
  // record as further records.
  ZQPlatform::zqosstream out;
  out.PutByte(7);
  ZQBWriteDataLength(out, 0x100000002ull);
  out.WriteBytes("ab", 2);
  TestObject object;
  ZQBinaryIOHandler handler;
  auto in = In(out.GetString());
  EXPECT_EQ(ZQBReadBaseRecord(in, object, handler), ZQBIncorrectSize);
  EXPECT_FALSE(object.HasAnyData());
}

TEST(RecordDispatch, WriterFoundByExactTypeIdElseDefault) {
  std::string log;
  ZQBinaryIOHandler handler;
  ZQGraphMol mol;
  ZQPlatform::zqosstream out;
  // Nothing registered: nothing written, success.
  EXPECT_TRUE(ZQBWriteZQGraphMol(out, mol, handler));
  EXPECT_EQ(out.GetString(), "");

  handler.AddWriter(FixedWriter<ZQBase>("base", "B", true, &log));
  handler.AddWriter(FixedWriter<ZQMolBase>("mol", "M", true, &log));
  handler.AddWriter(FixedWriter<ZQMolBase>("mol2", "2", true, &log));
  handler.AddWriter(FixedWriter<ZQMCMolBase>("mc", "C", false, &log));
  EXPECT_TRUE(ZQBWriteMolRecord(out, mol.Mol(), handler));
  EXPECT_TRUE(ZQBWriteBaseRecord(out, mol.Mol(), handler));
  ZQDefaultMCMol mc;
  EXPECT_FALSE(ZQBWriteMCMolRecord(out, mc, handler));
  EXPECT_EQ(out.GetString(), "MBC");
  EXPECT_EQ(log, "mol;base;mc;");

  // Query molecules and their handles have writers of their own types.
  ZQQMol query;
  EXPECT_TRUE(ZQBWriteQMolRecord(out, query.Mol(), handler));
  handler.AddWriter(FixedWriter<ZQQMol>("handle", "H", true, &log));
  EXPECT_TRUE(ZQBWriteQMolHandleRecord(out, query, handler));
  EXPECT_EQ(out.GetString(), "MBCH");

  // A replaced default writer of the right class is the fallback.
  handler.AddWriter(FixedWriter<ZQQMolBase>("default", "D", false, &log), true);
  EXPECT_FALSE(ZQBWriteQMolRecord(out, query.Mol(), handler));
  EXPECT_EQ(out.GetString(), "MBCHD");
}

}  // namespace
