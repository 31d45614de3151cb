/*
 * Tests how generic data, the typed named entries on a ZQBase, is written as a payload and read
 * back. Record writes through ZQBWriteGenericData with a handler and an optional group tag.
 * ReadRecord reads a whole record through PODHandler, whose reader fills any ZQBase, and
 * ReadPayload reads a bare payload. The cases pin the exact bytes for each value type, the integer
 * byte-order mark, item codes and names, read failures and size checks. Object items use a test
 * Point type with its own writer and reader; further cases read a Point payload with no reader and
 * write with a writer that fails.
 */
#include "chem/binary/generic_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "binary_test_support.h"
#include "chem/binary/record_dispatch.h"
#include "platform/memory_stream.h"
#include "system/interface/message_capture.h"

using namespace ROVeza;
using binary_test::Bytes;
using binary_test::Hex;
using binary_test::In;
using binary_test::KeptRecords;
using binary_test::TestObject;
using ZQPlatform::zqosstream;
using ZQSystem::ZQBase;
using ZQSystem::ZQBaseData;
using ZQSystem::ZQBaseDataT;
using ZQSystem::ZQGetTag;
using ZQSystem::ZQTypeIdOf;

namespace {

// The generic data as a "ZQBasePOD" record.
std::string Record(const ZQBase& object, ZQBinaryIOHandler& handler, const std::string& tag = "ZQBasePOD") {
  zqosstream out;
  // With an empty tag only the payload is written, with no tag or length in front of it.
  EXPECT_TRUE(ZQBWriteGenericData(out, object, tag, handler));
  return out.GetString();
}

std::string Record(const ZQBase& object) {
  // A fresh handler with no readers or object writers added.
  ZQBinaryIOHandler handler;
  return Record(object, handler);
}

// A handler that reads generic data into any object read as a ZQBase.
struct PODHandler : ZQBinaryIOHandler {
  // Registers the generic-data reader for ZQBase targets, so ReadRecord can read a ZQBasePOD
  // record into a TestObject.
  PODHandler() { AddReader(ZQSystem::ZQBasePODReadFxn<ZQBase>()); }
};

// Reads one record and returns its result.
ZQBReturn ReadRecord(const std::string& bytes, ZQBase& target, ZQBinaryIOHandler& handler) {
  auto in = In(bytes);
  return ZQBReadBaseRecord(in, target, handler);
}

// Reads a payload given without tag and size.
ZQBReturn ReadPayload(const std::string& payload, ZQBase& target) {
  auto in = In(payload);
  // The payload's own byte count is passed as the size to read.
  return ZQBReadPlainGenericData(in, target, static_cast<uint32_t>(payload.size()), 0);
}

// Tag names and type ids of the object's entries, in order.
std::string Entries(const ZQBase& object) {
  // Only names are collected, each followed by a space, in iteration order.
  std::string out;
  for (ZQSystem::ZQIterHolder<ZQBaseData> i(object.GetDataIter()); i.IsValid(); ++i)
    out += std::string(ZQSystem::ZQGetTagName(i->GetTag())) + " ";
  return out;
}

TEST(GenericData, WorkedExample) {
  TestObject object;
  object.AddData<int>("n", 5);
  // The payload is 01 3F and one 8-byte item: 00, the name tag 81 6E for n, type byte 01, and 5 as
  // four bytes. The 8A in front becomes 90 once the 6-byte ok item makes the payload 16 bytes, so
  // it is 0x80 plus the payload length.
  EXPECT_EQ(Hex(Record(object)), "01 8A 01 3F 00 81 6E 01 05 00 00 00");
  object.AddData<bool>("ok", true);
  EXPECT_EQ(Hex(Record(object)), "01 90 01 3F 00 81 6E 01 05 00 00 00 00 82 6F 6B 02 01");
  ZQBinaryIOHandler handler;
  // The same payload as before, without the leading 01 and the length byte.
  EXPECT_EQ(Hex(Record(object, handler, "")), "01 3F 00 81 6E 01 05 00 00 00 00 82 6F 6B 02 01");
}

TEST(GenericData, NothingEncodableWritesNothing) {
  TestObject empty;
  // An object with no entries writes no bytes at all, not even a tag and a length.
  EXPECT_EQ(Record(empty), "");
  TestObject object;
  object.AddData<bool>("off", false);
  object.AddData(ZQBaseDataT<std::pair<unsigned, unsigned>>(ZQGetTag("pair"), {1, 2}));
  object.AddData(ZQBaseDataT<const char*>(ZQGetTag("text"), "abc"));
  object.AddData<int>(7, 1);  // a tag number without a name
  // None of these four entries is written as an item. With no items, the whole record is left out.
  EXPECT_EQ(Record(object), "");
  // Whole kept records belong to the groups' unknown-data writers.
  auto in = In("xyz");
  ZQBAttachUnknownData(ZQUnknownZQBData(in, 1, 3, 0, "Foo", 0), object);
  EXPECT_EQ(Record(object), "");
}

// One value type. what names the case in traces. add puts one entry named v on the object.
// readTypeId is the type id expected on the entry read back.
struct TypeCase {
  const char* what;
  std::function<void(ZQBase&)> add;
  const char* hex;  // type byte and value
  int readTypeId;
};

std::vector<TypeCase> TypeCases() {
  // The rows that build ZQBaseDataT directly need the tag number of v, taken once here.
  const int v = ZQGetTag("v");
  // Each hex value starts with the type byte. Arrays, vectors and strings carry a length of 0x80
  // plus their byte count, for example 88 for two floats. Short vectors have one extra byte before
  // that length. Unsigned int shares type byte 01 with int, so it reads back as an int entry.
  return {
      {"int", [](ZQBase& o) { o.AddData<int>("v", 5); }, "01 05 00 00 00", ZQTypeIdOf<int>()},
      {"unsigned int", [v](ZQBase& o) { o.AddData(ZQBaseDataT<unsigned>(v, 7u)); }, "01 07 00 00 00",
       ZQTypeIdOf<int>()},
      {"bool", [](ZQBase& o) { o.AddData<bool>("v", true); }, "02 01", ZQTypeIdOf<bool>()},
      {"bool array", [](ZQBase& o) { const bool a[] = {true, false, true}; o.AddData<bool>("v", a, 3); },
       "03 83 01 00 01", ZQTypeIdOf<bool*>()},
      {"float", [](ZQBase& o) { o.AddData<float>("v", 1.5f); }, "04 00 00 C0 3F", ZQTypeIdOf<float>()},
      {"float array", [](ZQBase& o) { const float a[] = {1.5f, -2.0f}; o.AddData<float>("v", a, 2); },
       "05 88 00 00 C0 3F 00 00 00 C0", ZQTypeIdOf<float*>()},
      {"char array", [](ZQBase& o) { o.AddData<char>("v", "ab", 2); }, "06 82 61 62", ZQTypeIdOf<char*>()},
      {"empty char array", [](ZQBase& o) { o.AddData<char>("v", "", 0); }, "06 80", ZQTypeIdOf<char*>()},
      {"unsigned char array",
       [](ZQBase& o) { const unsigned char a[] = {0xFF, 0}; o.AddData<unsigned char>("v", a, 2); }, "07 82 FF 00",
       ZQTypeIdOf<unsigned char*>()},
      {"double", [](ZQBase& o) { o.AddData<double>("v", 0.5); }, "08 00 00 00 00 00 00 E0 3F",
       ZQTypeIdOf<double>()},
      {"string", [](ZQBase& o) { o.AddData<std::string>("v", "hi"); }, "10 82 68 69", ZQTypeIdOf<std::string>()},
      {"empty string", [](ZQBase& o) { o.AddData<std::string>("v", ""); }, "10 80", ZQTypeIdOf<std::string>()},
      {"double array", [](ZQBase& o) { const double a[] = {0.5}; o.AddData<double>("v", a, 1); },
       "11 88 00 00 00 00 00 00 E0 3F", ZQTypeIdOf<double*>()},
      {"int array", [](ZQBase& o) { const int a[] = {1, -1}; o.AddData<int>("v", a, 2); },
       "20 88 01 00 00 00 FF FF FF FF", ZQTypeIdOf<int*>()},
      {"unsigned int array", [](ZQBase& o) { const unsigned a[] = {2}; o.AddData<unsigned>("v", a, 1); },
       "40 84 02 00 00 00", ZQTypeIdOf<unsigned*>()},
      {"bool vector", [](ZQBase& o) { o.AddData<std::vector<bool>>("v", {true, false}); }, "50 82 01 00",
       ZQTypeIdOf<std::vector<bool>>()},
      {"char vector", [](ZQBase& o) { o.AddData<std::vector<char>>("v", {'x'}); }, "51 81 78",
       ZQTypeIdOf<std::vector<char>>()},
      {"unsigned char vector", [](ZQBase& o) { o.AddData<std::vector<unsigned char>>("v", {1, 2}); },
       "52 82 01 02", ZQTypeIdOf<std::vector<unsigned char>>()},
      {"short vector", [](ZQBase& o) { o.AddData<std::vector<short>>("v", {1, -2}); }, "53 01 84 01 00 FE FF",
       ZQTypeIdOf<std::vector<short>>()},
      {"unsigned short vector", [](ZQBase& o) { o.AddData<std::vector<unsigned short>>("v", {3}); },
       "54 01 82 03 00", ZQTypeIdOf<std::vector<unsigned short>>()},
      {"int vector", [](ZQBase& o) { o.AddData<std::vector<int>>("v", {4}); }, "55 84 04 00 00 00",
       ZQTypeIdOf<std::vector<int>>()},
      {"unsigned int vector", [](ZQBase& o) { o.AddData<std::vector<unsigned>>("v", {5}); }, "56 84 05 00 00 00",
       ZQTypeIdOf<std::vector<unsigned>>()},
      {"float vector", [](ZQBase& o) { o.AddData<std::vector<float>>("v", {1.5f}); }, "57 84 00 00 C0 3F",
       ZQTypeIdOf<std::vector<float>>()},
      {"double vector", [](ZQBase& o) { o.AddData<std::vector<double>>("v", {0.5}); },
       "58 88 00 00 00 00 00 00 E0 3F", ZQTypeIdOf<std::vector<double>>()},
      {"empty double vector", [](ZQBase& o) { o.AddData<std::vector<double>>("v", {}); }, "58 80",
       ZQTypeIdOf<std::vector<double>>()},
  };
}

TEST(GenericData, EveryItemTypeWritesReadsAndWritesAgain) {
  PODHandler handler;
  for (const TypeCase& c : TypeCases()) {
    SCOPED_TRACE(c.what);
    TestObject object;
    c.add(object);
    // Each item is 00, the name tag for v, then the case's bytes.
    const std::string item = "00 81 76 " + std::string(c.hex);
    const std::string payload = "01 3F " + item;
    const std::string written = Record(object, handler);
    // Skips the one tag byte and the length bytes, so only the payload is compared.
    ASSERT_EQ(Hex(written.substr(ZQBDataLengthBytes(written.size()) + 1)), payload);
    TestObject back;
    ASSERT_EQ(ReadRecord(written, back, handler), ZQBSuccess);
    ZQSystem::ZQIterHolder<ZQBaseData> entry(back.GetDataIter());
    ASSERT_TRUE(entry.IsValid());
    EXPECT_EQ(entry->TypeId(), c.readTypeId);
    // Writing the read-back object must reproduce the first record byte for byte, including the
    // cases read back as another type.
    EXPECT_EQ(Record(back, handler), written);
  }
}

TEST(GenericData, IntegerMarkSwapsIntegersOnly) {
  TestObject object;
  const std::string payload = Bytes("00 3F") +                               // integers need swapping
                              Bytes("00 81 61 01 00 00 00 05") +             // int
                              Bytes("00 81 62 20 88 00 00 00 01 FF FF FF FE") +  // int array
                              Bytes("00 81 63 55 84 00 00 01 00") +          // int vector
                              Bytes("00 81 64 04 00 00 C0 3F") +             // float stays
                              Bytes("00 81 65 53 02 82 00 07");              // short vector, own mark
  // Worked through: int 00 00 00 05 reads as 5, and FF FF FF FE as -2. The vector's 00 00 01 00
  // reads as 256. The float keeps its low-byte-first 1.5. The short vector, under its own mark 02,
  // reads 00 07 as 7.
  ASSERT_EQ(ReadPayload(payload, object), ZQBSuccess);
  EXPECT_EQ(*object.GetData<int>("a"), 5);
  ZQSystem::ZQIterHolder<ZQBaseData> i(object.GetDataIter());
  // Steps from the int to the int array, the second entry.
  ++i;
  auto* ints = dynamic_cast<ZQSystem::ZQBaseDataTPtr<int*>*>(&*i);
  ASSERT_NE(ints, nullptr);
  ASSERT_EQ(ints->Size(), 2u);
  EXPECT_EQ(ints->GetArray()[0], 1);
  EXPECT_EQ(ints->GetArray()[1], -2);
  ++i;
  auto* vec = dynamic_cast<ZQBaseDataT<std::vector<int>>*>(&*i);
  ASSERT_NE(vec, nullptr);
  EXPECT_EQ(vec->GetValue(), std::vector<int>{256});
  EXPECT_EQ(*object.GetData<float>(ZQGetTag("d")), 1.5f);
  // Two steps pass the int vector and the float to reach the short vector.
  ++i;
  ++i;
  auto* shorts = dynamic_cast<ZQBaseDataT<std::vector<short>>*>(&*i);
  ASSERT_NE(shorts, nullptr);
  EXPECT_EQ(shorts->GetValue(), std::vector<short>{7});
}

TEST(GenericData, ItemsOfOneNameAndUnknownCodes) {
  TestObject object;
  // Two items both named n, then an item whose first byte is the code 05 instead of 00 followed by
  // a name tag.
  const std::string payload = Bytes("01 3F  00 81 6E 01 01 00 00 00  00 81 6E 01 02 00 00 00  05 10 81 7A");
  ASSERT_EQ(ReadPayload(payload, object), ZQBSuccess);
  // Both n items are kept as separate entries, and code 5 becomes an entry named UnknownZQB5.
  EXPECT_EQ(Entries(object), "n n UnknownZQB5 ");
  ZQBinaryIOHandler handler;
  // The payload is written back unchanged, code byte included.
  EXPECT_EQ(Hex(Record(object, handler, "")), Hex(payload));
}

TEST(GenericData, ReadFailuresKeepEarlierItems) {
  // A failing item is not added, but items read before it stay. Type byte 63 is unknown and takes
  // no value, so the following bytes start a new item m and n is dropped. A 6-byte int array keeps
  // one whole int and drops two bytes. A code byte of 80 fails as a tag. The string length 85
  // claims five bytes where only two remain.
  struct Case {
    const char* what;
    const char* hex;
    ZQBReturn expected;
    const char* entries;
  } cases[] = {
      {"payload ends after an item tag", "01 3F 00 81 6E 01 05 00 00 00 00 81 6D", ZQBReadTagFailed, "n "},
      {"code above 127", "01 3F 00 81 6E 01 05 00 00 00 80 01 05 00 00 00", ZQBReadTagFailed, "n "},
      {"single number cut", "01 3F 00 81 6E 01 05 00", ZQBIncorrectSize, ""},
      {"string longer than the payload", "01 3F 00 81 6E 10 85 61 62", ZQBIncorrectSize, ""},
      {"array length cut", "01 3F 00 81 6E 20 00", ZQBIncorrectSize, ""},
      {"unknown type byte reads no value", "01 3F 00 81 6E 63 00 81 6D 01 05 00 00 00", ZQBSuccess, "m "},
      {"arrays keep whole elements", "01 3F 00 81 6E 20 86 01 00 00 00 02 00", ZQBSuccess, "n "},
      {"object item without an inner tag", "01 3F 00 81 6E 60 0A", ZQBIncorrectHandlerType, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestObject object;
    EXPECT_EQ(ReadPayload(Bytes(c.hex), object), c.expected);
    EXPECT_EQ(Entries(object), c.entries);
  }
  // Whole elements only: 6 bytes hold one int.
  TestObject object;
  ASSERT_EQ(ReadPayload(Bytes(cases[6].hex), object), ZQBSuccess);
  ZQSystem::ZQIterHolder<ZQBaseData> i(object.GetDataIter());
  // One whole element, with no partial second one.
  EXPECT_EQ(i->Size(), 1u);
}

TEST(GenericData, PayloadSizesAreChecked) {
  PODHandler handler;
  TestObject object;
  // The length 8A claims 10 payload bytes, but only six follow.
  EXPECT_EQ(ReadRecord(Bytes("01 8A 01 3F 00 81 6E 01"), object, handler), ZQBIncorrectSize);
  // A claimed size of 2^32 - 1 with little behind it: no wrap, no giant buffer.
  EXPECT_EQ(ReadRecord(Bytes("01 7F 7F 7F 7F 8F 01 3F"), object, handler), ZQBIncorrectSize);
  auto in = In(Bytes("01 3F 00 81 6E 01 05 00 00 00"));
  EXPECT_EQ(ZQBReadGenericData(in, object, 10, 1, handler), ZQBIncorrectSize);
  // None of the failed reads left an entry on the object.
  EXPECT_FALSE(object.HasAnyData());
}

TEST(GenericData, NamesThatCannotBeWrittenAsTags) {
  ZQBinaryIOHandler handler;
  TestObject object;
  // These names are written as name tags, exactly as ZQBWriteTagName writes them.
  for (const char* name : {"UnknownZQB0", "UnknownZQB10", "UnknownZQB05", "UnknownZQB1", "UnknownZQB"})
    object.AddData<int>(name, 1);
  // This name is written as the lone code byte 7F, which reads back as UnknownZQB127 in the same
  // way code 5 became UnknownZQB5.
  object.AddData<int>("UnknownZQB127", 2);
  object.AddData<int>(std::string(1024, 'x').c_str(), 3);  // left out
  object.AddData<int>("!HandledZQBTag:x", 4);              // would read as an object item: left out
  std::string expected = "01 3F";
  for (const char* name : {"UnknownZQB0", "UnknownZQB10", "UnknownZQB05", "UnknownZQB1", "UnknownZQB"}) {
    zqosstream tag;
    ZQBWriteTagName(tag, name);
    // Each expected item is the tag bytes, type byte 01, and 1 as four bytes.
    expected.append(1, ' ').append(Hex(tag.GetString())).append(" 01 01 00 00 00");
  }
  expected += " 7F 01 02 00 00 00";
  EXPECT_EQ(Hex(Record(object, handler, "")), expected);

  // A code above 127 cannot be written, so the whole write fails and nothing reaches the stream.
  object.AddData<int>("UnknownZQB128", 4);
  zqosstream out;
  EXPECT_FALSE(ZQBWriteGenericData(out, object, "ZQBasePOD", handler));
  EXPECT_EQ(out.GetString(), "");
}

// A value type written as an object item: the nested record
// "ZQBaseTestPoint" holds the entry's name as a tag and one int.
struct Point {
  int x;
};

class PointWriter : public ZQObjectWriteFxn {
 public:
  // Passing false makes every Write fail.
  explicit PointWriter(bool ok = true) : m_ok(ok) {}
  const char* Tag() const override { return "ZQBaseTestPoint"; }
  int TypeId() const override { return ZQTypeIdOf<Point>(); }
  PointWriter* CreateCopy() const override { return new PointWriter(*this); }
  bool Write(ZQPlatform::zqostream& out, const ZQBaseData& entry, ZQBinaryIOHandler&) const override {
    if (!m_ok) return false;
    const Point& p = static_cast<const ZQBaseDataT<Point>&>(entry).GetValue();
    zqosstream payload;
    // The payload is the entry's name as a tag, then x as four raw bytes in host order.
    ZQBWriteTagName(payload, ZQSystem::ZQGetTagName(entry.GetTag()));
    payload.WriteBytes(&p.x, 4);
    const std::string bytes = payload.GetString();
    // The nested record is then written: this writer's tag, the payload length, and the payload.
    ZQBWriteTagName(out, Tag());
    ZQBWriteDataLength(out, bytes.size());
    out.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return true;
  }

 private:
  bool m_ok;
};

class PointReader : public ZQSystem::ZQReadFxn<ZQBase> {
 public:
  const char* Tag() const override { return "ZQBaseTestPoint"; }
  // A type id of ZQBase lets this reader fill any object.
  int TypeId() const override { return ZQTypeIdOf<ZQBase>(); }
  PointReader* CreateCopy() const override { return new PointReader(*this); }
  ZQBReturn Read(ZQPlatform::zqistream& in, ZQBase& target, uint32_t, uint32_t, ZQBinaryIOHandler&) const override {
    char name[ZQBTagBufferSize];
    Point p{};
    // Reads back what PointWriter put in the payload. x is read without swapping, and if either
    // read fails the result is IncorrectSize.
    if (!ZQBReadTagName(in, name) || !ZQBReadValue32(in, &p.x, false)) return ZQBIncorrectSize;
    // Adds a Point entry under the name read from the payload.
    target.AddData(ZQBaseDataT<Point>(ZQGetTag(name), p));
    return ZQBSuccess;
  }
};

TEST(GenericDataObjects, ObjectItemsRoundTripThroughTheirReader) {
  PODHandler handler;
  handler.AddObjectWriter(PointWriter());
  handler.AddReader(PointReader());
  TestObject object;
  object.AddData(ZQBaseDataT<Point>(ZQGetTag("p"), Point{9}));
  // The nested record: 00 8F and the 15-letter tag, then 87 for its seven-byte payload, which is
  // the name tag 00 81 p and 9 as four bytes.
  const std::string nested = Bytes("00 8F") + "ZQBaseTestPoint" + Bytes("87 00 81") + "p" + Bytes("09 00 00 00");
  // The item: name tag for p, type byte 60, the inner tag !HandledZQBTag:p (00 90 for 16 letters),
  // a 51 byte, then 99 for the 25-byte nested record, followed by the record itself.
  const std::string item = Bytes("00 81") + "p" + Bytes("60 00 90") + "!HandledZQBTag:p" + Bytes("51 99") + nested;
  EXPECT_EQ(Record(object, handler, ""), Bytes("01 3F") + item);

  TestObject back;
  ASSERT_EQ(ReadRecord(Record(object, handler), back, handler), ZQBSuccess);
  ZQSystem::ZQIterHolder<ZQBaseData> entry(back.GetDataIter());
  ASSERT_TRUE(entry.IsValid());
  EXPECT_EQ(static_cast<ZQBaseDataT<Point>&>(*entry).GetValue().x, 9);

  // The unwrapped form: inner tag, marker, length and record only.
  const std::string unwrappedPayload = Bytes("01 3F") + item.substr(4);
  auto in = In(unwrappedPayload);
  TestObject unwrapped;
  // Read with the handler, so the inner record reaches PointReader.
  ASSERT_EQ(ZQBReadGenericData(in, unwrapped, static_cast<uint32_t>(unwrappedPayload.size()), 0, handler), ZQBSuccess);
  ZQSystem::ZQIterHolder<ZQBaseData> point(unwrapped.GetDataIter());
  ASSERT_TRUE(point.IsValid());
  EXPECT_EQ(static_cast<ZQBaseDataT<Point>&>(*point).GetValue().x, 9);
}

TEST(GenericDataObjects, WithoutAReaderTheNestedRecordIsKeptAndWrittenBack) {
  PODHandler writerHandler;
  writerHandler.AddObjectWriter(PointWriter());
  TestObject object;
  object.AddData(ZQBaseDataT<Point>(ZQGetTag("p"), Point{9}));
  object.AddData<int>("n", 1);
  // The payload holds the object item for p followed by the int n.
  const std::string payload = Record(object, writerHandler, "");

  TestObject kept;
  // There is no reader for the nested record, yet the read succeeds and p is still an entry.
  ASSERT_EQ(ReadPayload(payload, kept), ZQBSuccess);
  EXPECT_EQ(Entries(kept), "p n ");
  const auto records = KeptRecords(kept);
  EXPECT_TRUE(records.empty());  // kept under the entry's own name
  ZQBinaryIOHandler plain;
  // A handler without PointWriter writes the kept p back to the same bytes.
  EXPECT_EQ(Hex(Record(kept, plain, "")), Hex(payload));

  // A second item of the name replaces the kept one; an entry of the name
  // holding another type stays, with a warning.
  ASSERT_EQ(ReadPayload(payload, kept), ZQBSuccess);
  // p is replaced, and a second n is added.
  EXPECT_EQ(Entries(kept), "p n n ");
  MessageCapture messages;
  TestObject clash;
  clash.AddData<int>("p", 3);
  ASSERT_EQ(ReadPayload(payload, clash), ZQBSuccess);
  EXPECT_EQ(messages.Take(), "Warning: data type mismatch found when using generic data\n");
  // The int entry p keeps its value.
  EXPECT_EQ(*clash.GetData<int>("p"), 3);
}

TEST(GenericDataObjects, FailedObjectWriterLosesOnlyItsItem) {
  ZQBinaryIOHandler handler;
  handler.AddObjectWriter(PointWriter(false));
  TestObject object;
  object.AddData(ZQBaseDataT<Point>(ZQGetTag("p"), Point{9}));
  object.AddData<int>("n", 5);
  MessageCapture messages;
  // The failed Point item is dropped while n is still written, so the length stays 8A.
  EXPECT_EQ(Hex(Record(object, handler)), "01 8A 01 3F 00 81 6E 01 05 00 00 00");
  EXPECT_EQ(messages.Take(), "Warning: Warning: Failed to write ZQBase data for tag p.  Skipping...\n");
  // Without an object writer the entry is left out in silence.
  EXPECT_EQ(Hex(Record(object)), "01 8A 01 3F 00 81 6E 01 05 00 00 00");
  zqosstream plain;
  // ZQBWritePlainGenericData takes no handler and writes the same record.
  EXPECT_TRUE(ZQBWritePlainGenericData(plain, object, "ZQBasePOD"));
  EXPECT_EQ(Hex(plain.GetString()), "01 8A 01 3F 00 81 6E 01 05 00 00 00");
  // Neither write without an object writer gives a warning.
  EXPECT_EQ(messages.Take(), "");
}

}  // namespace
