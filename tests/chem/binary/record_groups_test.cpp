#include "chem/binary/record_groups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "binary_test_support.h"
#include "chem/binary/generic_data.h"
#include "chem/model/graph_handles.h"
#include "platform/gzip_stream.h"
#include "platform/memory_stream.h"

using namespace ROVeza;
using binary_test::Bytes;
using binary_test::FixedWriter;
using binary_test::Hex;
using binary_test::In;
using binary_test::KeptRecords;
using binary_test::LogReader;
using binary_test::TestObject;
using ZQPlatform::zqosstream;
using ZQSystem::ZQBase;
using ZQSystem::ZQBasePODReadFxn;
using ZQSystem::ZQBasePODWriteFxn;
using ZQSystem::ZQCollectWriteFxn;
using ZQSystem::ZQGroupReadFxn;
using ZQSystem::ZQTransmogWriteFxn;
using ZQSystem::ZQUnknownDataWriteFxn;

namespace {

// The generic-data group of any object, read and written as a ZQBase.
struct BaseGroupHandler : ZQBinaryIOHandler {
  BaseGroupHandler() {
    AddReader(ZQGroupReadFxn<ZQBase, ZQBase>("ZQBase"));
    AddReader(ZQBasePODReadFxn<ZQBase>());
    ZQCollectWriteFxn<ZQBase> group("ZQBase", false);
    group.Append(new ZQBasePODWriteFxn);
    AddWriter(group);
  }
};

const std::string kPOD = "01 8A 01 3F 00 81 6E 01 05 00 00 00";  // int n = 5

TEST(RecordGroups, BaseGroupAroundGenericData) {
  BaseGroupHandler handler;
  TestObject object;
  object.AddData<int>("n", 5);
  zqosstream out;
  ASSERT_TRUE(ZQBWriteBaseRecord(out, object, handler));
  const std::string group = out.GetString();
  EXPECT_EQ(Hex(group), "1F 8C " + kPOD);

  // Read back with one nested read.
  std::string log;
  ZQBinaryIOHandler logging;
  logging.AddReader(ZQGroupReadFxn<ZQBase, ZQBase>("ZQBase"));
  logging.AddReader(LogReader<ZQBase>("ZQBasePOD", &log));
  TestObject back;
  auto in = In(group);
  EXPECT_EQ(ZQBReadBaseRecord(in, back, logging), ZQBSuccess);
  EXPECT_EQ(log, "ZQBasePOD[01 3F 00 81 6E 01 05 00 00 00]");
  auto again = In(group);
  EXPECT_EQ(ZQBReadBaseRecord(again, back, handler), ZQBSuccess);
  EXPECT_EQ(*back.GetData<int>("n"), 5);

  // Nothing to write: no group at all, and success.
  TestObject empty;
  zqosstream none;
  EXPECT_TRUE(ZQBWriteBaseRecord(none, empty, handler));
  EXPECT_EQ(none.GetString(), "");
}

TEST(RecordGroups, ReadFailures) {
  BaseGroupHandler handler;
  struct Case {
    const char* what;
    std::string bytes;
    ZQBReturn expected;
    bool applied;  // the first nested record reached the object
  } cases[] = {
      {"nested record runs past the group", Bytes("1F 8F " + kPOD + " 01 85 01"), ZQBIncorrectSize, true},
      {"unread nested record cut short", Bytes("1F 8F " + kPOD + " 07 85 01"), ZQBReadLengthFailed, true},
      {"nested size 0 at the end of the group", Bytes("1F 8E " + kPOD + " 07 80"), ZQBEndOfFile, true},
      {"group cut short", Bytes("1F 8F " + kPOD), ZQBIncorrectSize, false},
      {"size with a high word", Bytes("1F 00 00 00 00 90") + Bytes(kPOD), ZQBIncorrectSize, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestObject object;
    auto in = In(c.bytes);
    EXPECT_EQ(ZQBReadBaseRecord(in, object, handler), c.expected);
    EXPECT_EQ(object.HasData("n"), c.applied);
  }
}

TEST(RecordGroups, FailedSubWriterLeavesNoGroup) {
  std::string log;
  ZQBinaryIOHandler handler;
  ZQCollectWriteFxn<ZQBase> group("ZQBase", false);
  group.Append(new FixedWriter<ZQBase>("a", "AA", true, &log));
  group.Append(new FixedWriter<ZQBase>("b", "BB", false, &log));
  group.Append(new FixedWriter<ZQBase>("c", "CC", true, &log));
  // Registration stores a deep clone; the original and its sub-writers go.
  {
    ZQCollectWriteFxn<ZQBase> copy(group);
    handler.AddWriter(copy);
  }
  TestObject object;
  zqosstream out;
  EXPECT_FALSE(ZQBWriteBaseRecord(out, object, handler));
  EXPECT_EQ(out.GetString(), "");
  EXPECT_EQ(log, "a;b;");
}

TEST(RecordGroups, CompressedGroupCarriesOneGzipMember) {
  ZQBinaryIOHandler handler;
  ZQCollectWriteFxn<ZQBase> plain("ZQMCMolBase", false);
  ZQCollectWriteFxn<ZQBase> packed("zZQMCMolBase", true);
  const std::string payload = Bytes("19 8A") + "0123456789" + std::string(300, 'z');
  for (auto* g : {&plain, &packed}) g->Append(new FixedWriter<ZQBase>("p", payload));
  TestObject object;
  zqosstream plainOut, packedOut;
  ASSERT_TRUE(plain.Write(plainOut, object, handler));
  ASSERT_TRUE(packed.Write(packedOut, object, handler));
  const std::string plainBytes = plainOut.GetString();
  EXPECT_EQ(plainBytes.substr(0, 3), Bytes("0B 38 82"));  // 11, size 312
  EXPECT_EQ(plainBytes.substr(3), payload);

  const std::string packedBytes = packedOut.GetString();
  ASSERT_EQ(static_cast<unsigned char>(packedBytes[0]), 34);
  auto in = In(packedBytes.substr(1));
  const uint64_t size = ZQBReadDataLength(in);
  const std::string member = packedBytes.substr(1 + ZQBDataLengthBytes(size));
  ASSERT_EQ(member.size(), size);
  EXPECT_EQ(Hex(member.substr(0, 10)), "1F 8B 08 00 00 00 00 00 00 0B");
  std::string inflated;
  ASSERT_TRUE(ZQPlatform::ZQUncompressBuffer(inflated, member, "gz"));
  EXPECT_EQ(inflated, payload);
}

// A molecule group that reads its nested records as molecule records and
// writes: the molecule's "ZQBase" group, a fixed record, the kept records.
struct MolGroupHandler : BaseGroupHandler {
  MolGroupHandler() {
    AddReader(ZQGroupReadFxn<ZQMolBase, ZQMolBase>("ZQMolBase"));
    AddReader(ZQGroupReadFxn<ZQMolBase, ZQBase>("ZQBase"));
    AddReader(LogReader<ZQMolBase>("ZQMolTitle", nullptr));
    ZQCollectWriteFxn<ZQMolBase> group("ZQMolBase", false);
    group.Append(new ZQTransmogWriteFxn<ZQMolBase, ZQBase>);
    group.Append(new FixedWriter<ZQMolBase>("title", Bytes("19 81 54")));
    group.Append(new ZQUnknownDataWriteFxn<ZQMolBase>);
    AddWriter(group);
  }
};

TEST(RecordGroups, KeptRecordsReturnAtTheEndOfTheGroupOfTheirType) {
  MolGroupHandler handler;
  // Molecule group: a kept code-07 record, the title, a kept named record,
  // and the molecule's generic-data group with a kept record of its own.
  const std::string base = Bytes("1F 91 " + kPOD + " 00 81") + "u" + Bytes("81 55");
  const std::string payload = Bytes("07 82 AA BB 19 81 54 00 83") + "Foo" + Bytes("81 CC") + base;
  ASSERT_LT(payload.size(), 128u);
  const std::string record = Bytes("0A") + std::string(1, static_cast<char>(0x80 | payload.size())) + payload;
  ZQGraphMol mol;
  auto in = In(record);
  ASSERT_EQ(ZQBReadZQGraphMol(in, mol, handler), ZQBSuccess);
  EXPECT_EQ(*mol->GetData<int>("n"), 5);
  ASSERT_EQ(KeptRecords(mol.Mol()).size(), 3u);

  zqosstream out;
  ASSERT_TRUE(ZQBWriteZQGraphMol(out, mol, handler));
  // The base group loses its kept record; the molecule's two come last, in
  // read order, with their tags as read.
  const std::string expectedPayload =
      Bytes("1F 8C " + kPOD + " 19 81 54 07 82 AA BB 00 83") + "Foo" + Bytes("81 CC");
  EXPECT_EQ(Hex(out.GetString()), Hex(Bytes("0A") + std::string(1, static_cast<char>(0x80 | expectedPayload.size())) +
                                      expectedPayload));
}

// levels - 1 "ZQBase" groups around one generic-data record; built from the
// inside out in linear time.
std::string NestedGroups(size_t levels) {
  const std::string inner = Bytes(kPOD);
  std::vector<std::string> headers(levels - 1);
  uint64_t content = inner.size();
  for (size_t i = headers.size(); i-- > 0;) {
    zqosstream header;
    header.PutByte(31);
    ZQBWriteDataLength(header, content);
    headers[i] = header.GetString();
    content += headers[i].size();
  }
  std::string bytes;
  bytes.reserve(content);
  for (const std::string& h : headers) bytes += h;
  return bytes + inner;
}

TEST(RecordGroups, NestingDepthIsLimited) {
  BaseGroupHandler handler;
  for (size_t levels : {size_t{256}, size_t{257}, size_t{100000}}) {
    SCOPED_TRACE(levels);
    TestObject object;
    auto in = In(NestedGroups(levels));
    EXPECT_EQ(ZQBReadBaseRecord(in, object, handler), levels <= ZQBMaxRecordDepth ? ZQBSuccess : ZQBCheckFailed);
    EXPECT_EQ(object.HasData("n"), levels <= ZQBMaxRecordDepth);
  }
  // The limit is per chain of nesting, not per run: a record read afterwards
  // starts at the top again.
  TestObject object;
  auto in = In(NestedGroups(256));
  EXPECT_EQ(ZQBReadBaseRecord(in, object, handler), ZQBSuccess);
}

}  // namespace
