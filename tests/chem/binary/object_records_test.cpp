/*
 * Checks that headers, containers, grids, annotations and molecules held as generic data are
 * written as tagged object records and read back through the standard handler. WriteRecord writes
 * one object and returns its bytes. RoundTrip writes the object, reads it into a fresh object,
 * requires that every byte was consumed, and requires that a second write gives identical bytes,
 * so a field lost or reordered on either side fails. Named gives headers a fixed program and date.
 * AppendToGroup grows an existing group by one nested record, so the tests can check that readers
 * accept records they did not write.
 */
#include "chem/binary/object_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binary_test_support.h"
#include "chem/binary/annotation_records.h"
#include "chem/notation/smiles_writer.h"
#include "mol_record_test_support.h"
#include "platform/memory_stream.h"
#include "standard_records_support.h"
#include "system/interface/message_capture.h"

using namespace ZQSystem;
using binary_test::Bytes;
using binary_test::Hex;
using binary_test::In;
using binary_test::StandardHandler;
using ROVeza::ZQBinaryIOHandler;

namespace {

// Expects the write to succeed and returns whatever was written, which can be the empty string
// when the writer has nothing to put out, as for an empty header.
template <class T>
std::string WriteRecord(const T& object) {
  ZQPlatform::zqosstream out;
  EXPECT_TRUE(ROVeza::ZQBWriteObjectRecord<T>(out, object, StandardHandler()));
  return out.GetString();
}

// Written (as W: a container is written as its ZQBase part), read back
// into a fresh T, written again to the same bytes.
template <class T, class W = T>
T RoundTrip(const T& object) {
  const std::string bytes = WriteRecord<W>(object);
  T back;
  auto in = In(bytes);
  // The read must also leave the stream at its end, so a reader that stops early or leaves
  // trailing bytes is caught here.
  EXPECT_EQ(ROVeza::ZQBReadObjectRecord<T>(in, back, StandardHandler()), ROVeza::ZQBSuccess);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(Hex(WriteRecord<W>(back)), Hex(bytes));
  return back;
}

// Fixed program, date and time, so the history test can compare the read-back date against the
// same six numbers.
ZQHeader Named(const std::string& program) {
  ZQHeader h;
  h.SetProgram(program);
  h.SetDate(1, 2, 2003, 4, 5, 6);
  return h;
}

// What the container, header, grid and annotation registrations add after
// the molecule records, in the order of the standard set.
TEST(ObjectRecordsTest, RegistrationOrder) {
  // This handler holds only the molecule record IO, so the sizes of its lists mark where the
  // standard handler's own additions begin.
  ZQBinaryIOHandler molecules;
  ROVeza::ZQRegisterMolRecordIO(molecules);
  const ZQBinaryIOHandler& all = StandardHandler();
  // Collects the (tag, type id) pairs from index from to the end of a reader or writer list.
  auto entries = [](const auto& list, size_t from) {
    std::vector<std::pair<std::string, int>> out;
    for (size_t i = from; i < list.size(); ++i) out.emplace_back(list[i]->Tag(), list[i]->TypeId());
    return out;
  };
  using Entries = std::vector<std::pair<std::string, int>>;
  // Type ids are looked up at run time rather than written out, so the expected lists follow
  // however ids are assigned.
  const int base = ZQTypeIdOf<ZQBase>(), header = ZQTypeIdOf<ZQHeader>(), annotation = ZQTypeIdOf<ZQAnnotation>();
  const int ig = ZQTypeIdOf<ZQGrid<int>>(), img = ZQTypeIdOf<ZQMultiGrid<int>>();
  const int fg = ZQTypeIdOf<ZQGrid<float>>(), fmg = ZQTypeIdOf<ZQMultiGrid<float>>();
  // Each grid type gets four readers (its own tag, its data tag, "ZQGridBase" and "ZQBase"), all
  // keyed to that grid's type id. The same tag name can therefore appear several times, once per
  // target type. Object-record readers ("ZQBaseZQ...") all target ZQBase.
  EXPECT_EQ(entries(all.Readers(), molecules.Readers().size()),
            (Entries{{"ZQBase", ZQTypeIdOf<ZQContainer>()}, {"ZQBase", base}, {"ZQBaseZQGraphMol", base},
                     {"ZQBaseZQContainer", base}, {"ZQHeader", header}, {"ZQBasePOD", header},
                     {"ZQBaseZQHeader", base}, {"ZQIntGrid", ig}, {"ZQIntGridData", ig}, {"ZQGridBase", ig},
                     {"ZQBase", ig}, {"ZQIntMultiGrid", img}, {"ZQIntMultiGridData", img}, {"ZQGridBase", img},
                     {"ZQBase", img}, {"ZQFloatGrid", fg}, {"ZQFloatGridData", fg}, {"ZQGridBase", fg},
                     {"ZQBase", fg}, {"ZQFloatMultiGrid", fmg}, {"ZQFloatMultiGridData", fmg},
                     {"ZQGridBase", fmg}, {"ZQBase", fmg}, {"ZQAnnotation", annotation},
                     {"ZQBasePOD", annotation}, {"ZQBaseZQAnnotation", base}}));
  // The fixed float multigrid has no tag of its own: its writer uses "ZQFloatMultiGrid", the same
  // tag as the plain float multigrid.
  EXPECT_EQ(entries(all.Writers(), molecules.Writers().size()),
            (Entries{{"ZQHeader", header}, {"ZQIntGrid", ig}, {"ZQIntMultiGrid", img}, {"ZQFloatGrid", fg},
                     {"ZQFloatMultiGrid", fmg}, {"ZQFloatMultiGrid", ZQTypeIdOf<ZQFixedMultiGrid<float>>()},
                     {"ZQAnnotation", annotation}}));
  // Counted from 0, so this is the standard handler's whole object-writer list, and the molecule
  // writer is among these four.
  EXPECT_EQ(entries(all.ObjectWriters(), 0),
            (Entries{{"ZQBaseZQGraphMol", ZQTypeIdOf<ROVeza::ZQGraphMol>()},
                     {"ZQBaseZQContainer", ZQTypeIdOf<ZQContainer>()}, {"ZQBaseZQHeader", header},
                     {"ZQBaseZQAnnotation", annotation}}));
}

TEST(ObjectRecordsTest, HeaderGroup) {
  const ZQHeader h = Named("prog");
  // Bytes 0 and 1 are "00 88": code 0 marks a named tag and 0x88 is the one-byte size 8 of
  // "ZQHeader". Byte 10 is then the group's one-byte payload size, which the next check skips.
  const std::string bytes = WriteRecord(h);
  // "ZQHeader" group holding exactly one "ZQBasePOD" record (code 1).
  EXPECT_EQ(bytes.substr(0, 10), Bytes("00 88") + "ZQHeader");
  EXPECT_EQ(Hex(bytes.substr(11, 1)), "01");
  // Counts the nested records from the first nested tag to the end of the group payload.
  ZQPlatform::zqisstream nested = In(bytes.substr(11));
  unsigned count = 0;
  EXPECT_EQ(ROVeza::ZQBCountRecords(nested, count), ROVeza::ZQBSuccess);
  EXPECT_EQ(count, 1u);

  // An empty header writes no record.
  EXPECT_EQ(WriteRecord(ZQHeader()), "");
}

TEST(ObjectRecordsTest, HeaderWithTwoLevelHistory) {
  ZQHeader first = Named("first");
  // first already carries one history entry, so adding first to second gives second two entries,
  // as the assertion below requires.
  first.AddHistory(Named("input"));
  ZQHeader second = Named("second");
  second.AddHistory(first);
  ASSERT_EQ(second.GetHistoryCount(), 2);

  // The identical rewrite inside RoundTrip shows that both history levels come back byte for byte,
  // not just their program names.
  const ZQHeader back = RoundTrip(second);
  EXPECT_EQ(back.GetProgram(), "second");
  EXPECT_EQ(back.GetHistoryCount(), 2);
  int d, m, y, hh, mm, ss;
  back.GetDate(d, m, y, hh, mm, ss);
  EXPECT_EQ(std::vector<int>({d, m, y, hh, mm, ss}), std::vector<int>({1, 2, 2003, 4, 5, 6}));
  std::vector<std::string> programs;
  for (ZQIterHolder<ZQHeader> it(back.GetHistory()); it.IsValid(); ++it) programs.push_back(it->GetProgram());
  EXPECT_EQ(programs, (std::vector<std::string>{"first", "input"}));
  // The entries are headers again.
  ZQIterHolder<ZQBaseData> entry(back.GetDataIter(ZQGetTag("0")));
  ASSERT_TRUE(entry.IsValid());
  EXPECT_EQ(entry->TypeId(), ZQTypeIdOf<ZQHeader>());
  // The stripped parent keeps its count item.
  EXPECT_EQ(back.GetData<ZQHeader>("1")->GetHistoryCount(), 1);
}

TEST(ObjectRecordsTest, EmptyParentTravels) {
  // A parent without data becomes an object record with the entry tag
  // alone, read back as an empty header.
  ZQHeader h = Named("x");
  // An empty header written on its own gives no bytes (see HeaderGroup). This case checks the
  // other path, where the empty header sits inside a history entry.
  h.AddHistory(ZQHeader());
  const ZQHeader back = RoundTrip(h);
  EXPECT_EQ(back.GetHistoryCount(), 1);
  ZQIterHolder<ZQBaseData> entry(back.GetDataIter(ZQGetTag("0")));
  ASSERT_TRUE(entry.IsValid());
  EXPECT_FALSE(back.GetData<ZQHeader>("0")->HasAnyData());
}

TEST(ObjectRecordsTest, MoleculeHeldAsGenericData) {
  auto mol = mol_record_test::FromSmiles("c1ccccc1C(=O)O");
  mol->SetTitle("acid");
  ZQContainer owner;
  owner.AddData<ROVeza::ZQGraphMol>(ZQGetTag("abc"), ROVeza::ZQGraphMol(*mol));
  const std::string bytes = WriteRecord<ZQBase>(owner);
  // 0x90 is the one-byte size 16, the length of "ZQBaseZQGraphMol". The find locates the object
  // record inside the container's ZQBase group.
  const std::string head = Bytes("00 90") + "ZQBaseZQGraphMol";
  const size_t at = bytes.find(head);
  ASSERT_NE(at, std::string::npos);
  // Size, then the entry tag "abc" with no size, then the "ZQMolBase" group.
  ZQPlatform::zqisstream record = In(bytes.substr(at + head.size()));
  const uint64_t size = ROVeza::ZQBReadDataLength(record);
  // The payload starts after the tag, followed by as many size bytes as ReadDataLength consumed,
  // which is what Tell reports here.
  const std::string payload = bytes.substr(at + head.size() + static_cast<size_t>(record.Tell()), size);
  // "00 83" plus "abc" makes five bytes: the entry tag carries no size of its own, and the value
  // follows it directly.
  EXPECT_EQ(payload.substr(0, 5), Bytes("00 83") + "abc");
  ZQPlatform::zqisstream value = In(payload.substr(5));
  char tag[ROVeza::ZQBTagBufferSize];
  unsigned char code = 0;
  EXPECT_TRUE(ROVeza::ZQBReadTag(value, tag, code));
  EXPECT_STREQ(tag, "ZQMolBase");
  // The ZQMolBase group's header and size together cover the rest of the payload exactly, so
  // nothing follows the molecule group.
  EXPECT_EQ(ROVeza::ZQBReadDataLength(value) + static_cast<uint64_t>(value.Tell()), payload.size() - 5);

  ZQContainer back;
  auto in = In(bytes);
  EXPECT_EQ(ROVeza::ZQBReadContainerRecord(in, back, StandardHandler()), ROVeza::ZQBSuccess);
  const ROVeza::ZQGraphMol& read = *back.GetData<ROVeza::ZQGraphMol>("abc");
  EXPECT_TRUE(ROVeza::ZQSameMoleculeBySmiles(read.Mol(), *mol));
  EXPECT_STREQ(read.Mol().GetTitle(), "acid");
  // Writing the read container as ZQBase must reproduce the original bytes, molecule record
  // included.
  EXPECT_EQ(Hex(WriteRecord<ZQBase>(back)), Hex(bytes));
}

TEST(ObjectRecordsTest, HeadersUnderOneTagAndHeldAsData) {
  ZQContainer owner;
  owner.AddData<ZQHeader>(ZQGetTag("hdr"), Named("one"));
  // Both headers share the tag "hdr". The loop below expects both back, in the order they were
  // added.
  owner.AddData<ZQHeader>(ZQGetTag("hdr"), Named("two"));
  owner.AddData<ZQContainer>(ZQGetTag("box"), ZQContainer(Named("inside")));
  const ZQContainer back = RoundTrip<ZQContainer, ZQBase>(owner);
  std::vector<std::string> programs;
  for (ZQIterHolder<ZQBaseData> it(back.GetDataIter(ZQGetTag("hdr"))); it.IsValid(); ++it) {
    auto* held = dynamic_cast<ZQBaseDataT<ZQHeader>*>(&*it);
    ASSERT_NE(held, nullptr);
    programs.push_back(held->GetValue().GetProgram());
  }
  EXPECT_EQ(programs, (std::vector<std::string>{"one", "two"}));
  // The container held under "box" was built from a header, and converting it back to ZQHeader
  // recovers that header's program.
  EXPECT_EQ(ZQHeader(*back.GetData<ZQContainer>("box")).GetProgram(), "inside");
}

// The object record of a container holding an int, with extra bytes.
std::string ContainerObjectRecord(const std::string& afterValue) {
  // The payload is the entry tag "abc", then the base record of a container holding n = 5, then
  // afterValue. It has no outer tag or size, because Read gets the size as an argument.
  ZQContainer value;
  value.AddData<int>("n", 5);
  ZQPlatform::zqosstream valueOut;
  ROVeza::ZQBWriteBaseRecord(valueOut, value, StandardHandler());
  const std::string payload = Bytes("00 83") + "abc" + valueOut.GetString() + afterValue;
  return payload;
}

TEST(ObjectRecordsTest, ObjectRecordReader) {
  const ZQBaseZQBReadFxn<ZQContainer> reader("ZQBaseZQContainer");
  struct Case {
    const char* name;
    std::string payload;
    uint32_t sizeHigh;
    ROVeza::ZQBReturn result;
    bool added;
  };
  const std::string whole = ContainerObjectRecord("");
  // Cases in order: a trailing record after the value is ignored; an entry tag with no value still
  // adds an (empty) entry; a lone "00" cannot be read as a tag; a nonzero high size word is
  // refused; 5000 trailing bytes are accepted.
  const Case cases[] = {
      {"one value", whole, 0, ROVeza::ZQBSuccess, true},
      {"a second record is ignored", ContainerObjectRecord(Bytes("00 83") + "xyz" + Bytes("81 07")), 0,
       ROVeza::ZQBSuccess, true},
      {"entry tag alone", Bytes("00 83") + "abc", 0, ROVeza::ZQBSuccess, true},
      {"no entry tag", Bytes("00"), 0, ROVeza::ZQBReadTagFailed, false},
      {"size beyond 32 bits", whole, 1, ROVeza::ZQBIncorrectSize, false},
      {"large payload", ContainerObjectRecord(std::string(5000, '\x7f')), 0, ROVeza::ZQBSuccess, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZQContainer target;
    auto in = In(c.payload);
    EXPECT_EQ(reader.Read(in, target, static_cast<uint32_t>(c.payload.size()), c.sizeHigh, StandardHandler()),
              c.result);
    EXPECT_EQ(target.HasData("abc"), c.added);
  }
  ZQContainer target;
  auto shortIn = In(whole);
  // A size one byte larger than the data supplied is refused as IncorrectSize rather than read
  // short.
  EXPECT_EQ(reader.Read(shortIn, target, static_cast<uint32_t>(whole.size()) + 1, 0, StandardHandler()),
            ROVeza::ZQBIncorrectSize);
  auto none = In("");
  // A zero size over empty input succeeds and adds nothing.
  EXPECT_EQ(reader.Read(none, target, 0, 0, StandardHandler()), ROVeza::ZQBSuccess);
  EXPECT_FALSE(target.HasAnyData());
}

TEST(ObjectRecordsTest, WriterOfAnotherType) {
  const ZQBaseZQBWriteFxn<ZQHeader> writer("ZQBaseZQHeader");
  ZQPlatform::zqosstream out;
  // A header writer handed an int data item writes nothing and still reports success.
  EXPECT_TRUE(writer.Write(out, ZQBaseDataT<int>(ZQGetTag("n"), 3), StandardHandler()));
  EXPECT_EQ(out.GetString(), "");
}

// The group record with one more nested record appended to its payload.
std::string AppendToGroup(const std::string& group, const char* tagName, const std::string& extra) {
  ZQPlatform::zqisstream head = In(group);
  char tag[ROVeza::ZQBTagBufferSize];
  unsigned char code = 0;
  ROVeza::ZQBReadTag(head, tag, code);
  const uint64_t size = ROVeza::ZQBReadDataLength(head);
  const std::string body = group.substr(static_cast<size_t>(head.Tell())) + extra;
  ZQPlatform::zqosstream rebuilt;
  // Written by name: a built-in name such as "ZQMolBase" comes out as its one-byte code, so the
  // rebuilt group keeps the original tag form.
  ROVeza::ZQBWriteTagName(rebuilt, tagName);
  ROVeza::ZQBWriteDataLength32(rebuilt, static_cast<uint32_t>(size + extra.size()));
  rebuilt.WriteBytes(body.data(), static_cast<uint32_t>(body.size()));
  return rebuilt.GetString();
}

TEST(ObjectRecordsTest, GenericDataDirectlyInAMoleculeGroup) {
  auto mol = mol_record_test::FromSmiles("CC");
  ZQContainer data;
  data.AddData<int>("k", 42);
  ZQPlatform::zqosstream pod;
  ROVeza::ZQBWriteGenericData(pod, data, "ZQBasePOD", StandardHandler());
  ZQPlatform::zqosstream molOut;
  ROVeza::ZQBWriteMolRecord(molOut, *mol, StandardHandler());
  // The molecule group with the "ZQBasePOD" record appended to its payload.
  const std::string group = AppendToGroup(molOut.GetString(), "ZQMolBase", pod.GetString());
  // The empty SMILES gives an empty molecule, so after the read both the two atoms and k come from
  // the group.
  auto back = mol_record_test::FromSmiles("");
  auto in = In(group);
  EXPECT_EQ(ROVeza::ZQBReadMolRecord(in, *back, StandardHandler()), ROVeza::ZQBSuccess);
  // The ZQBasePOD record placed directly in the molecule group is applied to the molecule's
  // generic data.
  EXPECT_EQ(*back->GetData<int>("k"), 42);
  EXPECT_EQ(mol_record_test::Atoms(*back).size(), 2u);
}

// Every annotation kind, with children and colours, round trips.
TEST(ObjectRecordsTest, AnnotationsRoundTrip) {
  const float p[3] = {1.5f, -2, 3};
  const float q[3] = {0, 4, 0.25f};
  const float coords[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
  // Captures the warning that kind 2 raises during construction, so it does not reach the test
  // output.
  MessageCapture capture;  // kind 2 warns about its third float
  std::vector<ZQAnnotation> kinds = {
      ZQMakeAnnotationKind1("k1", p, 2.0f, q),
      ZQMakeAnnotationKind2("k2", p, 1, 2, 3, p, q, p),
      ZQMakeAnnotationKind3("k3", p, q),
      ZQMakeAnnotationKind4("k4", p, q, 1, 2),
      ZQMakeAnnotationKind5("k5", p, q, 0.5f, 1, 2, 3),
      ZQMakeAnnotationKind6("k6", p, q),
      ZQMakeAnnotationKind8("k8", coords, 3, 1),
      ZQMakeAnnotationKind9("k9", coords, 3, 2, -1, 7, 0.5f, 0.25f, 3, 4),
      ZQMakeAnnotationKind10("k10", p, 1, 2, q),
      ZQMakeAnnotationKind11("k11", p, "label"),
      ZQMakeAnnotationKind12("k12", p, "pointer"),
  };
  kinds[0].SetColor(ZQColor(1, 2, 3, 4));
  kinds[0].SetRender(5);
  ZQAnnotation nested(6, "nested");
  nested.AddChild(ZQAnnotation(3, "grandchild"));
  kinds[3].AddChild(nested);
  // The read-back title of this child is the empty string (see the titles check below).
  kinds[3].AddChild(ZQAnnotation(1, nullptr));
  for (const ZQAnnotation& a : kinds) {
    SCOPED_TRACE(a.GetTitle());
    const ZQAnnotation back = RoundTrip(a);
    EXPECT_EQ(back.GetType(), a.GetType());
    EXPECT_STREQ(back.GetTitle(), a.GetTitle());
    EXPECT_EQ(back.GetColor(), a.GetColor());
    EXPECT_EQ(back.GetRender(), a.GetRender());
  }
  // A second round trip on selected kinds checks values themselves, not just agreement with the
  // original.
  const ZQAnnotation k1 = RoundTrip(kinds[0]);
  EXPECT_EQ(k1.GetColor(), ZQColor(1, 2, 3, 4));
  const ZQAnnotation k9 = RoundTrip(kinds[7]);
  EXPECT_EQ(*k9.GetData<int>("n"), 3);  // unsigned comes back as int
  const ZQAnnotation k12 = RoundTrip(kinds[10]);
  EXPECT_FALSE(k12.HasData("t"));  // the pointer is not written
  const ZQAnnotation k4 = RoundTrip(kinds[3]);
  std::vector<std::string> titles;
  for (ZQIterHolder<ZQAnnotation> it(k4.GetChildren()); it.IsValid(); ++it) titles.push_back(it->GetTitle());
  EXPECT_EQ(titles, (std::vector<std::string>{"nested", ""}));
  ZQIterHolder<ZQAnnotation> first(k4.GetChildren());
  ZQIterHolder<ZQAnnotation> grand(first->GetChildren());
  ASSERT_TRUE(grand.IsValid());
  EXPECT_STREQ(grand->GetTitle(), "grandchild");
}

TEST(ObjectRecordsTest, UnknownRecordsInAnAnnotationGoBack) {
  const ZQAnnotation a(3, "x");
  const std::string bytes = WriteRecord(a);
  // The group with one more record that no reader knows.
  const std::string extra = Bytes("00 85") + "Other" + Bytes("82") + "hi";
  const std::string withExtra = AppendToGroup(bytes, "ZQAnnotation", extra);
  ZQAnnotation back;
  auto in = In(withExtra);
  EXPECT_EQ(ROVeza::ZQBReadAnnotationRecord(in, back, StandardHandler()), ROVeza::ZQBSuccess);
  // The unknown record is kept on read and written back, so the rewrite matches the grown group
  // byte for byte.
  EXPECT_EQ(Hex(WriteRecord(back)), Hex(withExtra));
}

}  // namespace

namespace {

// A payload size that the data do not back is refused after the bytes that
// arrive, without reserving the size claimed (here nearly 4 GiB).
TEST(ObjectRecordsTest, PayloadSizeBeyondTheData) {
  // The input is 25 bytes. All three claimed sizes below exceed that, including 100.
  const char bytes[] = "\x08ZQHeader and a few bytes";
  for (uint32_t claimed : {0xEC000000u, 5000u, 100u}) {
    // The length is taken with sizeof minus one so that the string's terminating null byte is not
    // part of the input.
    ZQPlatform::zqisstream in(bytes, sizeof bytes - 1, false);
    ROVeza::ZQBObjectRecordPayload payload;
    EXPECT_EQ(payload.Load(in, claimed, 0), ROVeza::ZQBIncorrectSize) << claimed;
  }
}

}  // namespace
