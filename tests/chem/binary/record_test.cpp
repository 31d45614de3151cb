/*
 * Exercises the low-level framing of binary records. Sizes use a variable-length code with seven
 * bits per byte, low group first, and the high bit set only on the last byte. Tags are either a
 * one-byte built-in code or a 0 byte followed by a sized name. The tests also cover the text of
 * each return code, counting and skipping records, byte-swapping block reads, reading payloads in
 * pieces, and keeping unknown records as copies that attach to an object in order.
 */
#include "chem/binary/record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "binary_test_support.h"
#include "platform/memory_stream.h"
#include "system/interface/message_capture.h"

using namespace ROVeza;
using binary_test::Bytes;
using binary_test::Hex;
using binary_test::In;
using ZQPlatform::zqosstream;

namespace {

// One value and the hex text of its expected encoding.
struct SizeCase {
  uint64_t value;
  const char* hex;
};

// Example: 300 = 2*128 + 44 is written as 0x2C (44, more bytes follow) and then 0x82 (2 with the
// end bit set). A full 64-bit value needs ten bytes, nine groups of 7 bits plus one final bit.
constexpr SizeCase kSizes[] = {
    {0, "80"},
    {1, "81"},
    {127, "FF"},
    {128, "00 81"},
    {300, "2C 82"},
    {1023, "7F 87"},
    {16384, "00 00 81"},
    {0xFFFFFFFFull, "7F 7F 7F 7F 8F"},
    {0x100000000ull, "00 00 00 00 90"},
    {0xFFFFFFFFFFFFFFFFull, "7F 7F 7F 7F 7F 7F 7F 7F 7F 81"},
};

TEST(RecordSize, EncodingTableWritesReadsAndCounts) {
  for (const SizeCase& c : kSizes) {
    SCOPED_TRACE(c.value);
    zqosstream out;
    EXPECT_TRUE(ZQBWriteDataLength(out, c.value));
    const std::string bytes = out.GetString();
    EXPECT_EQ(Hex(bytes), c.hex);
    // The byte count predicted without writing must match what was actually written.
    EXPECT_EQ(ZQBDataLengthBytes(c.value), bytes.size());
    // The 32-bit writer and counter are tried only on values that fit in 32 bits, and must give
    // the same bytes.
    if (c.value <= 0xFFFFFFFFull) {
      zqosstream out32;
      EXPECT_TRUE(ZQBWriteDataLength32(out32, static_cast<uint32_t>(c.value)));
      EXPECT_EQ(Hex(out32.GetString()), c.hex);
      EXPECT_EQ(ZQBDataLengthBytes32(static_cast<uint32_t>(c.value)), bytes.size());
    }
    // Read back with a byte after it, so that the stream is not at its end.
    auto in = In(bytes + "x");
    uint64_t size = 99;
    // Returns one less than the number of size bytes consumed: 0 for the single byte "80", 4 for
    // the five bytes of 2^32.
    EXPECT_EQ(ZQBReadDataLengthInto(in, size), bytes.size() - 1);
    EXPECT_EQ(size, c.value);
    // The read stops right after the byte that carries the end bit, leaving the trailing 'x'.
    EXPECT_EQ(in.GetByte(), 'x');
  }
}

TEST(RecordSize, OverlongAndCutSizesReadAsZero) {
  MessageCapture messages;
  // Ten bytes without an end bit go beyond any 64-bit value. They read as 0 with a warning.
  auto overlong = In(Bytes("00 00 00 00 00 00 00 00 00 00 81"));
  EXPECT_EQ(ZQBReadDataLength(overlong), 0u);
  EXPECT_EQ(messages.Take(), "Warning: data size corrupt in ZQBinary file\n");
  EXPECT_EQ(overlong.GetByte(), 0x81);  // the ten bytes stay consumed

  auto cut = In(Bytes("00 00"));
  // A size cut off by the end of the data, or empty input, also reads as 0, but with no warning.
  EXPECT_EQ(ZQBReadDataLength(cut), 0u);
  EXPECT_TRUE(cut.AtEnd());
  auto empty = In("");
  EXPECT_EQ(ZQBReadDataLength(empty), 0u);
  EXPECT_EQ(messages.Take(), "");
}

// There are 32 built-in tags: code 1 and the codes 10 to 40.
constexpr struct {
  unsigned char code;
  const char* name;
} kBuiltinTags[] = {
    {1, "ZQBasePOD"},          {10, "ZQMolBase"},       {11, "ZQMCMolBase"},     {12, "ZQAtomPOD"},
    {13, "ZQBondPOD"},         {14, "ZQConfPOD"},       {15, "ZQConfSDData"},    {16, "ZQMCMolCartConf"},
    {17, "ZQMolAtomNames"},    {18, "ZQMolAtomTypes"},  {19, "ZQMolCT"},         {20, "ZQMolFloatCoord"},
    {21, "ZQMolPartialCharge"}, {22, "ZQMolRadii"},     {23, "ZQMolResidue"},    {24, "ZQMolSDData"},
    {25, "ZQMolTitle"},        {26, "ZQConfTitle"},     {27, "MDLParity"},       {28, "ZQBondStereo"},
    {29, "ZQMolComment"},      {30, "ZQConfEnergy"},    {31, "ZQBase"},          {32, "ZQMolDimension"},
    {33, "ZQConfDimension"},   {34, "zZQMCMolBase"},    {35, "ZQMolAtomIntType"}, {36, "ZQMolBondIntType"},
    {37, "ZQMolRotor"},        {38, "ZQConfTorsion"},   {39, "ZQMCMolRotorCart"}, {40, "ZQMolEnergy"},
};

TEST(RecordTag, BuiltinTagsReadAndWriteAsOneByte) {
  ASSERT_EQ(sizeof kBuiltinTags / sizeof kBuiltinTags[0], 32u);
  for (const auto& t : kBuiltinTags) {
    SCOPED_TRACE(t.name);
    std::string bytes(1, static_cast<char>(t.code));
    // A size byte follows the code, because a tag that is the last thing in the stream fails to
    // read (see ReadFailures).
    auto in = In(bytes + "\x81");
    char buf[ZQBTagBufferSize];
    unsigned char code = 0;
    ASSERT_TRUE(ZQBReadTag(in, buf, code));
    EXPECT_STREQ(buf, t.name);
    EXPECT_EQ(code, t.code);
    zqosstream out;
    // Writing a built-in name by name gives just its one-byte code.
    ASSERT_TRUE(ZQBWriteTagName(out, t.name));
    EXPECT_EQ(out.GetString(), bytes);
  }
  // The codes between and beyond have no name.
  for (unsigned code : {0u, 2u, 5u, 9u, 41u, 127u, 255u}) {
    char buf[ZQBTagBufferSize];
    // The buffer is pre-filled with 'x' and then compared in full, so any byte the call leaves
    // unwritten shows up.
    std::memset(buf, 'x', sizeof buf);
    ZQBTagNameOfCode(static_cast<unsigned char>(code), buf);
    EXPECT_EQ(std::string(buf, sizeof buf), std::string(sizeof buf, '\0')) << code;
  }
}

TEST(RecordTag, NamedTagsRoundTripUpToTheLengthLimit) {
  const std::string offByOne = "ZQMolBasf";
  zqosstream out;
  ASSERT_TRUE(ZQBWriteTagName(out, offByOne.c_str()));
  // 0x89 is the size 9. A name one letter off from a built-in one is written in the named form.
  EXPECT_EQ(out.GetString(), Bytes("00 89") + offByOne);

  const std::string longest(1023, 'q');
  zqosstream out2;
  ASSERT_TRUE(ZQBWriteTagName(out2, longest.c_str()));
  const std::string written = out2.GetString();
  // 1023 = 7*128 + 127 takes the two size bytes "7F 87". This is the longest name accepted.
  EXPECT_EQ(written, Bytes("00 7F 87") + longest);
  auto in = In(written + "\x81");
  char buf[ZQBTagBufferSize];
  // code starts at 9 to show that reading a named tag resets it to 0.
  unsigned char code = 9;
  ASSERT_TRUE(ZQBReadTag(in, buf, code));
  EXPECT_EQ(std::string(buf), longest);
  EXPECT_EQ(code, 0);

  const std::string tooLong(1024, 'q');
  zqosstream out3;
  EXPECT_FALSE(ZQBWriteTagName(out3, tooLong.c_str()));
  EXPECT_FALSE(ZQBWriteTag(out3, tooLong.c_str(), 0));
  EXPECT_FALSE(ZQBWriteTagName(out3, ""));
  // The over-long and empty names are refused, and none of the three failing calls writes
  // anything.
  EXPECT_EQ(out3.GetString(), "");
}

TEST(RecordTag, UnknownCodesKeepTheirByte) {
  auto in = In(Bytes("05 81"));
  char buf[ZQBTagBufferSize];
  unsigned char code = 0;
  ASSERT_TRUE(ZQBReadTag(in, buf, code));
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(code, 5);
  zqosstream out;
  // An empty name with a nonzero code writes that code byte alone, so an unknown code travels back
  // unchanged.
  ASSERT_TRUE(ZQBWriteTag(out, buf, code));
  EXPECT_EQ(Hex(out.GetString()), "05");

  // A named tag as read is written back named; a built-in code as a code.
  zqosstream out2;
  ASSERT_TRUE(ZQBWriteTag(out2, "ZQHeader", 0));
  ASSERT_TRUE(ZQBWriteTag(out2, "ZQMolTitle", 25));
  // Code 0 selects the named form; code 25 is written as the byte 0x19.
  EXPECT_EQ(out2.GetString(), Bytes("00 88") + "ZQHeader" + Bytes("19"));
}

TEST(RecordTag, ReadFailures) {
  MessageCapture messages;
  char buf[ZQBTagBufferSize];
  unsigned char code = 0;
  // Nothing after the tag: a tag is always followed by a size.
  auto last = In(Bytes("0A"));
  EXPECT_FALSE(ZQBReadTag(last, buf, code));
  auto lastNamed = In(Bytes("00 82") + "ab");
  EXPECT_FALSE(ZQBReadTag(lastNamed, buf, code));
  auto empty = In("");
  EXPECT_FALSE(ZQBReadTagName(empty, buf));
  EXPECT_EQ(messages.Take(), "");

  auto zeroLength = In(Bytes("00 80 81"));
  EXPECT_FALSE(ZQBReadTag(zeroLength, buf, code));
  EXPECT_EQ(messages.Take(), "Warning: error occurred while reading tag in ZQBinary file (len = 0)\n");
  // "00 88" after the first 00 is the size 8*128 = 1024, one over the limit, and the warning
  // reports that length.
  auto tooLong = In(Bytes("00 00 88") + std::string(1030, 'a'));
  EXPECT_FALSE(ZQBReadTag(tooLong, buf, code));
  EXPECT_EQ(messages.Take(), "Warning: error occurred while reading tag in ZQBinary file (len = 1024)\n");
}

TEST(RecordTag, PeekConsumesNothingAndClearsTheBufferForNamedTags) {
  char buf[ZQBTagBufferSize];
  auto in = In(Bytes("0A 81 00"));
  // A peek reports the tag without consuming anything, so the next byte is still the code 0x0A.
  ASSERT_TRUE(ZQBPeekTag(in, buf));
  EXPECT_STREQ(buf, "ZQMolBase");
  EXPECT_EQ(in.GetByte(), 0x0A);

  // A stale "ZQMolBase" must not survive a peek at a named tag.
  auto named = In(Bytes("00 89") + "ZQMolBasf" + Bytes("81 00"));
  ASSERT_TRUE(ZQBPeekTag(named, buf));
  // For a named tag, peek returns an empty buffer rather than the name, overwriting the old
  // contents.
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(named.GetByte(), 0);

  auto empty = In("");
  EXPECT_FALSE(ZQBPeekTag(empty, buf));
}

TEST(RecordReturn, NamesOfEveryCode) {
  const char* const names[] = {"Success",          "No Parent Class",    "Check Failed",      "Stream Failed",
                               "Incorrect Size",   "Continue",           "Read Tag Failed",   "Corrupt Header",
                               "End of File",      "Read Length Failed", "Type Check Failed", "Incorrect Handler Type"};
  // Codes 0 to 11 each have a name. Every other value, up to the largest 32-bit one, gets the same
  // fallback text.
  for (unsigned i = 0; i < 12; ++i) EXPECT_STREQ(ZQBReturnString(static_cast<ZQBReturn>(i)), names[i]);
  EXPECT_STREQ(ZQBReturnString(static_cast<ZQBReturn>(12)), "Unknown ZQBReturn Error");
  EXPECT_STREQ(ZQBReturnString(static_cast<ZQBReturn>(0xFFFFFFFFu)), "Unknown ZQBReturn Error");
}

TEST(RecordWalk, CountRecords) {
  unsigned count = 99;
  auto empty = In("");
  EXPECT_EQ(ZQBCountRecords(empty, count), ZQBSuccess);
  EXPECT_EQ(count, 0u);

  // Two whole records and a third cut inside its payload: all three count.
  auto cutPayload = In(Bytes("01 82 AA BB  00 83") + "abc" + Bytes("81 CC  0A 85 01 02"));
  // A record is counted once its tag and size are read, even when its payload is cut short.
  EXPECT_EQ(ZQBCountRecords(cutPayload, count), ZQBSuccess);
  EXPECT_EQ(count, 3u);

  auto cutSize = In(Bytes("01 81 AA 0A 00"));
  // The second record's size byte 00 lacks an end bit and the data end there, so counting stops
  // with EndOfFile after one record.
  EXPECT_EQ(ZQBCountRecords(cutSize, count), ZQBEndOfFile);
  EXPECT_EQ(count, 1u);

  auto zeroSize = In(Bytes("01 80 AA"));
  // Size 0 followed by more data is a framing error. Size 0 at the very end is reported as
  // EndOfFile.
  EXPECT_EQ(ZQBCountRecords(zeroSize, count), ZQBReadLengthFailed);
  auto zeroLast = In(Bytes("01 80"));
  EXPECT_EQ(ZQBCountRecords(zeroLast, count), ZQBEndOfFile);
}

TEST(RecordWalk, SkipTakesTheWholeSixtyFourBitSize) {
  // Size 2^32 + 3 followed by 3 bytes and what looks like a record: skipping
  // only the low 32 bits would count that record too.
  zqosstream out;
  out.PutByte(1);
  // 2^32 + 3 needs five size bytes, so the high word is nonzero.
  ZQBWriteDataLength(out, 0x100000003ull);
  out.WriteBytes("abc", 3);
  out.WriteBytes(Bytes("01 81 AA").data(), 3);
  auto in = In(out.GetString());
  unsigned count = 0;
  EXPECT_EQ(ZQBCountRecords(in, count), ZQBSuccess);
  EXPECT_EQ(count, 1u);
}

TEST(RecordNumbers, MarksAndSwappingReads) {
  EXPECT_EQ(ZQBIntByteOrderMark(), 1);
  EXPECT_EQ(ZQBFloatByteOrderMark(), '?');
  EXPECT_EQ(ZQBShortByteOrderMark(), 1);
  EXPECT_FALSE(ZQBIntNeedsSwap(1));
  EXPECT_TRUE(ZQBIntNeedsSwap(0));
  EXPECT_FALSE(ZQBFloatNeedsSwap('?'));
  // Swapping is needed whenever the mark read back differs from the native one.
  EXPECT_TRUE(ZQBFloatNeedsSwap(1));
  EXPECT_TRUE(ZQBShortNeedsSwap(2));

  unsigned char block[10];
  auto in32 = In(Bytes("01 02 03 04 05 06 07 08 09 0A"));
  ASSERT_TRUE(ZQBReadBlock32(in32, block, 10, true));
  // Each full 4-byte group is reversed. The trailing 09 0A, short of a full group, is left as it
  // is.
  EXPECT_EQ(Hex(std::string(reinterpret_cast<char*>(block), 10)), "04 03 02 01 08 07 06 05 09 0A");
  auto in16 = In(Bytes("01 02 03 04 05"));
  ASSERT_TRUE(ZQBReadBlock16(in16, block, 5, true));
  // Reversed in pairs, with the odd last byte 05 left in place.
  EXPECT_EQ(Hex(std::string(reinterpret_cast<char*>(block), 5)), "02 01 04 03 05");
  auto in64 = In(Bytes("01 02 03 04 05 06 07 08"));
  ASSERT_TRUE(ZQBReadBlock64(in64, block, 8, true));
  EXPECT_EQ(Hex(std::string(reinterpret_cast<char*>(block), 8)), "08 07 06 05 04 03 02 01");
  auto plain = In(Bytes("01 02 03 04"));
  ASSERT_TRUE(ZQBReadBlock32(plain, block, 4, false));
  EXPECT_EQ(Hex(std::string(reinterpret_cast<char*>(block), 4)), "01 02 03 04");
  auto shortBlock = In(Bytes("01 02 03 04 05 06 07 08 09"));
  // Nine bytes cannot fill a ten-byte request, so the read fails.
  EXPECT_FALSE(ZQBReadBlock32(shortBlock, block, 10, true));

  uint32_t v32 = 0;
  auto value32 = In(Bytes("00 00 00 05"));
  ASSERT_TRUE(ZQBReadValue32(value32, &v32, true));
  EXPECT_EQ(v32, 5u);
  uint64_t v64 = 0;
  auto value64 = In(Bytes("00 00 00 00 00 00 01 00"));
  ASSERT_TRUE(ZQBReadValue64(value64, &v64, true));
  EXPECT_EQ(v64, 256u);
  auto short64 = In(Bytes("00 00 00"));
  EXPECT_FALSE(ZQBReadValue64(short64, &v64, false));
}

TEST(RecordPayload, ReadsInPiecesAndReportsShortData) {
  // 2.5 MiB plus 7 bytes, with a pattern that varies by position, so a piece placed out of order
  // would fail the comparison.
  std::string big(2621440 + 7, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  auto in = In(big);
  std::string got;
  ASSERT_TRUE(ZQBReadPayload(in, big.size(), got));
  EXPECT_EQ(got, big);

  // A claimed size far beyond the data: only what came is held.
  auto shortIn = In(std::string(10, 'z'));
  // A claimed size near 2^40 fails only when the data run out, and got then holds the 10 bytes
  // that did arrive.
  EXPECT_FALSE(ZQBReadPayload(shortIn, 0xFFFFFFFFFFull, got));
  EXPECT_EQ(got, std::string(10, 'z'));
}

TEST(RecordUnknown, KeepsCopiesAndAttachesInOrder) {
  auto in = In("abcdef");
  // Arguments: type id 42, size 4, high word 0, tag "Tag", code 0. The four payload bytes are
  // copied out, leaving the stream at 'e'.
  ZQUnknownZQBData kept(in, 42, 4, 0, "Tag", 0);
  ASSERT_TRUE(kept.HasData());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.GetData()), 4), "abcd");
  EXPECT_EQ(kept.GetTypeId(), 42);
  EXPECT_EQ(kept.GetSize(), 4u);
  EXPECT_EQ(kept.GetTag(), "Tag");
  EXPECT_EQ(in.GetByte(), 'e');

  auto shortIn = In("ab");
  // Three bytes are claimed but only two exist, so no data are kept, though the code 7 still is.
  ZQUnknownZQBData cut(shortIn, 1, 3, 0, "", 7);
  EXPECT_FALSE(cut.HasData());
  EXPECT_EQ(cut.GetCode(), 7);

  ZQUnknownZQBData copy(kept);
  ZQUnknownZQBData assigned;
  EXPECT_FALSE(assigned.HasData());
  assigned = copy;
  ASSERT_TRUE(assigned.HasData());
  // Copy and assignment duplicate the buffer rather than sharing it, and assigning a record
  // without data clears the data.
  EXPECT_NE(assigned.GetData(), kept.GetData());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(assigned.GetData()), 4), "abcd");
  assigned = cut;
  EXPECT_FALSE(assigned.HasData());
  EXPECT_EQ(assigned.GetCode(), 7);

  binary_test::TestObject object;
  // Attaching succeeds even for the record without data, and records keep the order in which they
  // were attached.
  EXPECT_TRUE(ZQBAttachUnknownData(kept, object));
  EXPECT_TRUE(ZQBAttachUnknownData(cut, object));
  const auto records = binary_test::KeptRecords(object);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]->GetTag(), "Tag");
  EXPECT_EQ(records[1]->GetCode(), 7);
  EXPECT_EQ(ZQSystem::ZQGetTagName(ZQBUnknownDataTag()), std::string("ZQUnknownZQBData"));
}

}  // namespace
