/*
 * Tests the byte-order and binary-record helpers: big-endian element packing, length-prefixed
 * strings, bit packing, quantised floats, and the size-prefixed framing of ZQBinaryIO records.
 * Each buffer form (Pack/Unpack on raw memory) is compared byte for byte with its stream form
 * (Write/Read on zqosstream and zqisstream), and each packing is read back to check the round
 * trip. Edge cases are checked as results: null pointers, zero counts, unsupported element sizes,
 * truncated input and values that are not finite.
 */
#include "platform/byte_order.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/binary_io.h"
#include "platform/bit_packing.h"
#include "platform/memory_stream.h"

namespace {

using namespace ZQPlatform;

// Builds the string from an explicit length so that embedded zero bytes take part in the
// comparison instead of ending it, as a C-string comparison would.
std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

std::string StreamBytes(zqosstream& out) { return out.GetString(); }

TEST(ByteOrder, HostFlags) {
  const uint32_t one = 1;
  unsigned char first;
  // On a little-endian host the low byte of 1 is stored first, so the first byte is 1; on a
  // big-endian host it is 0.
  std::memcpy(&first, &one, 1);
  EXPECT_EQ(ZQHostIsLittleEndian, first != 0);
  EXPECT_EQ(ZQHostIsBigEndian(), first == 0);
}

TEST(ByteOrder, ElementsPackBigEndianAndBack) {
  const uint16_t v16 = 0x1234;
  const uint32_t v32 = 1;
  const uint64_t v64 = 0x0102030405060708ull;
  unsigned char buf[16];
  // The result is the number of bytes written, element size times count; 0x1234 comes out as 12 34
  // whatever the host byte order.
  EXPECT_EQ(ZQPackBigEndian(buf, &v16, 2, 1), 2u);
  EXPECT_EQ(Bytes(buf, 2), "\x12\x34");
  EXPECT_EQ(ZQPackBigEndian(buf, &v32, 4, 1), 4u);
  EXPECT_EQ(Bytes(buf, 4), std::string("\0\0\0\x01", 4));
  EXPECT_EQ(ZQPackBigEndian(buf, &v64, 8, 1), 8u);
  EXPECT_EQ(Bytes(buf, 8), "\x01\x02\x03\x04\x05\x06\x07\x08");
  uint64_t back = 0;
  EXPECT_EQ(ZQUnpackBigEndian(buf, &back, 8, 1), 8u);
  EXPECT_EQ(back, v64);

  const uint16_t pair[2] = {0x0102, 0xA0B0};
  EXPECT_EQ(ZQPackBigEndian(buf, pair, 2, 2), 4u);
  EXPECT_EQ(Bytes(buf, 4), "\x01\x02\xA0\xB0");
  // With one-byte elements nothing is reordered, so the bytes come out as given.
  EXPECT_EQ(ZQPackBigEndian(buf, "abc", 1, 3), 3u);
  EXPECT_EQ(Bytes(buf, 3), "abc");

  // A null source or destination, or an element size of 0, writes nothing and returns 0.
  EXPECT_EQ(ZQPackBigEndian(nullptr, &v32, 4, 1), 0u);
  EXPECT_EQ(ZQUnpackBigEndian(buf, nullptr, 4, 1), 0u);
  EXPECT_EQ(ZQPackBigEndian(buf, &v32, 0, 1), 0u);
}

TEST(ByteOrder, UndefinedElementSizeIsCopiedAndReported) {
  const unsigned char src[6] = {1, 2, 3, 4, 5, 6};
  unsigned char dst[6] = {};
  testing::internal::CaptureStderr();
  // Size 3 has no byte swap: the 6 bytes are copied unchanged and a message goes to stderr, but
  // the full length is still returned.
  EXPECT_EQ(ZQPackBigEndian(dst, src, 3, 2), 6u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: undefined block size - 3\n");
  EXPECT_EQ(Bytes(dst, 6), Bytes(src, 6));

  zqosstream out;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ZQWriteBigEndian(out, src, 3, 2), 6u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: undefined block size - 3\n");
  EXPECT_EQ(StreamBytes(out), Bytes(src, 6));
}

TEST(ByteOrder, StreamFormsMatchTheBufferForms) {
  // Enough elements to cross the stack blocks of the stream forms.
  std::vector<uint32_t> values(5000);
  // The product wraps modulo 2^32, so neighbouring values differ in every byte and any byte-order
  // slip shows; 5000 elements give 20000 bytes.
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint32_t>(i * 2654435761u);
  std::vector<unsigned char> packed(values.size() * 4);
  ZQPackBigEndian(packed.data(), values.data(), 4, static_cast<uint32_t>(values.size()));
  zqosstream out;
  EXPECT_EQ(ZQWriteBigEndian(out, values.data(), 4, static_cast<uint32_t>(values.size())), 20000u);
  const std::string written = StreamBytes(out);
  EXPECT_EQ(written, Bytes(packed.data(), packed.size()));

  zqisstream in(written);
  std::vector<uint32_t> back(values.size());
  EXPECT_EQ(ZQReadBigEndian(in, back.data(), 4, static_cast<uint32_t>(back.size())), 20000u);
  EXPECT_EQ(back, values);
}

TEST(ByteOrder, ShortReadKeepsTheBytesThatWereNotRead) {
  // Data for one and a half 4-byte elements: the result is still the full
  // length, the first element is read, the others keep their old values.
  zqisstream in(std::string("\0\0\0\x07\xAA\xBB", 6));
  uint32_t values[3] = {11, 22, 33};
  // Only 6 of the 12 requested bytes exist, yet the requested length comes back; 00 00 00 07 gives
  // 7, and the half element read from AA BB is not stored.
  EXPECT_EQ(ZQReadBigEndian(in, values, 4, 3), 12u);
  EXPECT_EQ(values[0], 7u);
  EXPECT_EQ(values[1], 22u);
  EXPECT_EQ(values[2], 33u);
  EXPECT_FALSE(in.IsGood());
}

TEST(ByteOrder, Strings) {
  unsigned char buf[16];
  // A string is a 4-byte big-endian length followed by its bytes: "abc" takes 4 + 3 = 7 bytes.
  EXPECT_EQ(ZQPackString(buf, "abc"), 7u);
  EXPECT_EQ(Bytes(buf, 7), std::string("\0\0\0\x03"
                                       "abc",
                                       7));
  std::string text;
  EXPECT_EQ(ZQUnpackString(buf, text), 7u);
  EXPECT_EQ(text, "abc");
  // The third argument bounds the bytes the unpacker may use: 7 covers the string, 6 falls one
  // byte short and gives 0 with the text emptied, and 3 cannot even hold the length word.
  EXPECT_EQ(ZQUnpackString(buf, text, 7), 7u);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(ZQUnpackString(buf, text, 6), 0u);
  EXPECT_EQ(text, "");
  EXPECT_EQ(ZQUnpackString(buf, text, 3), 0u);
  EXPECT_EQ(ZQPackString(buf, ""), 4u);
  EXPECT_EQ(Bytes(buf, 4), std::string(4, '\0'));

  const std::string binary("a\0b", 3);
  zqosstream out;
  // The stream form keeps the embedded zero byte; 10000 bytes plus the 4-byte length give 10004.
  EXPECT_EQ(ZQWriteString(out, binary), 7u);
  EXPECT_EQ(ZQWriteString(out, std::string(10000, 'z')), 10004u);
  zqisstream in(out.GetString());
  EXPECT_EQ(ZQReadString(in, text), 7u);
  EXPECT_EQ(text, binary);
  EXPECT_EQ(ZQReadString(in, text), 10004u);
  EXPECT_EQ(text, std::string(10000, 'z'));
  // At the end of the data the read returns 0.
  EXPECT_EQ(ZQReadString(in, text), 0u);
}

TEST(ByteOrder, ReadStringStopsAtTheEndOfTheData) {
  // A length word that promises far more than the data holds.
  for (const std::string& data : {std::string("\xff\xff\xff\xf0"
                                              "abc",
                                              7),
                                  std::string("\0\0\0\x05"
                                              "ab",
                                              6),
                                  std::string("\0\0", 2)}) {
    zqisstream in(data);
    std::string text = "old";
    // When the length word promises more than the data holds, or the length word itself is cut
    // short, the read returns 0 and the text is emptied rather than keeping its old value.
    EXPECT_EQ(ZQReadString(in, text), 0u);
    EXPECT_EQ(text, "");
  }
}

TEST(BitPacking, SpecifiedLayouts) {
  unsigned char buf[8];
  const unsigned three[3] = {1, 2, 3};
  // Values fill each byte from its low bit up: 1 in bits 0-1, 2 in bits 2-3, 3 in bits 4-5 gives
  // 0x01 + 0x08 + 0x30 = 0x39; the length is bits * count / 8 + 1 = 1.
  EXPECT_EQ(ZQPackBits(buf, three, 2, 3), 1u);
  EXPECT_EQ(buf[0], 0x39);
  unsigned back[3] = {};
  EXPECT_EQ(ZQUnpackBits(buf, back, 2, 3), 1u);
  EXPECT_EQ(std::vector<unsigned>(back, back + 3), std::vector<unsigned>({1, 2, 3}));

  const unsigned two[2] = {1, 15};
  // 1 goes in the low nibble and 15 in the high one, giving 0xF1; the length formula adds one byte
  // even when 8 bits fit exactly, so a zero second byte follows.
  EXPECT_EQ(ZQPackBits(buf, two, 4, 2), 2u);
  EXPECT_EQ(Bytes(buf, 2), std::string("\xF1\x00", 2));
  EXPECT_EQ(ZQUnpackBits(buf, back, 4, 2), 2u);
  EXPECT_EQ(back[0], 1u);
  EXPECT_EQ(back[1], 15u);

  // b >= 32: plain big-endian integers.
  const unsigned big[2] = {1, 0xDEADBEEF};
  EXPECT_EQ(ZQPackBits(buf, big, 32, 2), 8u);
  EXPECT_EQ(Bytes(buf, 8), std::string("\0\0\0\x01\xDE\xAD\xBE\xEF", 8));

  // A count of 0 or a null source packs nothing.
  EXPECT_EQ(ZQPackBits(buf, three, 2, 0), 0u);
  EXPECT_EQ(ZQPackBits(buf, nullptr, 2, 3), 0u);
}

TEST(BitPacking, ValuesAreMaskedToTheirBits) {
  unsigned char buf[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  const unsigned values[3] = {0x7, 0x1FF, 0x0};  // the second does not fit in 3 bits
  // Each value keeps only its low 3 bits, so 0x1FF is stored as 7; the bits fill byte 0 as 0x3F,
  // and bits 8 onwards stay zero in byte 1, which was 0xFF before.
  EXPECT_EQ(ZQPackBits(buf, values, 3, 3), 2u);
  unsigned back[3] = {};
  ZQUnpackBits(buf, back, 3, 3);
  EXPECT_EQ(back[0], 7u);
  EXPECT_EQ(back[1], 7u);
  EXPECT_EQ(back[2], 0u);
  EXPECT_EQ(buf[1], 0x00);  // cleared, with no spilled bits
}

TEST(BitPacking, RoundTripsThroughBuffersAndStreams) {
  std::vector<unsigned> values(3001);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<unsigned>(i * 40503u);
  for (uint32_t bits : {1u, 5u, 8u, 13u, 16u, 31u, 32u}) {
    std::vector<unsigned> masked(values);
    if (bits < 32) {
      // At 32 bits no mask is applied, because shifting 1u by 32 is undefined.
      for (unsigned& v : masked) v &= (1u << bits) - 1;
    }
    const auto count = static_cast<uint32_t>(values.size());
    // Below 32 bits the length is bits * count / 8 + 1; at 32 bits each value is a 4-byte integer.
    const uint32_t length = bits < 32 ? bits * count / 8 + 1 : 4 * count;
    std::vector<unsigned char> buf(length + 4, 0xEE);
    EXPECT_EQ(ZQPackBits(buf.data(), values.data(), bits, count), length);
    // The 0xEE byte just past the length shows that packing writes nothing beyond the length it
    // reports.
    EXPECT_EQ(buf[length], 0xEE);
    zqosstream out;
    EXPECT_EQ(ZQWritePackedBits(out, values.data(), bits, count), length);
    const std::string written = out.GetString();
    EXPECT_EQ(written, Bytes(buf.data(), length)) << bits;

    std::vector<unsigned> back(values.size());
    EXPECT_EQ(ZQUnpackBits(buf.data(), back.data(), bits, count), length);
    EXPECT_EQ(back, masked) << bits;
    // The trailing "next" checks that the reader takes exactly length bytes and leaves the stream
    // at the next record.
    zqisstream in(written + "next");
    std::fill(back.begin(), back.end(), 0);
    EXPECT_EQ(ZQReadPackedBits(in, back.data(), bits, count), length);
    EXPECT_EQ(back, masked) << bits;
    char rest[4];
    EXPECT_EQ(in.ReadBytes(rest, 4), 4u);
    EXPECT_EQ(Bytes(rest, 4), "next");
  }
}

TEST(BitPacking, BitsForValuesAndPrecision) {
  const unsigned zeros[2] = {0, 0};
  const unsigned one = 1, v255 = 255, v256 = 256, vmax = 4294967295u;
  EXPECT_EQ(ZQBitsForValues(zeros, 2), 0u);
  EXPECT_EQ(ZQBitsForValues(&one, 1), 1u);
  EXPECT_EQ(ZQBitsForValues(&v255, 1), 8u);
  EXPECT_EQ(ZQBitsForValues(&v256, 1), 9u);
  EXPECT_EQ(ZQBitsForValues(&vmax, 1), 32u);
  EXPECT_EQ(ZQBitsForValues(&one, 0), 0u);

  const float range[3] = {1.0f, 0.0f, 0.5f};
  // The range is the maximum minus the minimum of the values, 1.0 - 0.0 = 1.0, and 10 steps need 4
  // bits.
  EXPECT_EQ(ZQBitsForPrecision(range, 3, 0.1f), 4u);     // 10.5 -> 10 steps
  EXPECT_EQ(ZQBitsForPrecision(range, 3, 1.0f), 1u);     // 1.5 -> 1 step
  EXPECT_EQ(ZQBitsForPrecision(range, 3, 3.0f), 0u);     // 0.83 -> 0 steps
  EXPECT_EQ(ZQBitsForPrecision(range, 3, 0.0f), 32u);    // no division by zero
  EXPECT_EQ(ZQBitsForPrecision(range, 3, 1e-12f), 32u);  // more steps than 32 bits hold
  EXPECT_EQ(ZQBitsForPrecision(range, 0, 0.1f), 0u);
}

TEST(QuantizedFloats, SpecifiedRounding) {
  const float values[3] = {0.0f, 0.5f, 1.0f};
  unsigned char buf[16];
  // The 9 bytes are an 8-byte header plus 1 * 3 / 8 + 1 = 1 byte of packed values.
  EXPECT_EQ(ZQPackQuantizedFloats(buf, values, 1, 3), 9u);
  // max 1.0, min 0.0, then q = 0, 1, 1 in one byte.
  EXPECT_EQ(Bytes(buf, 9), std::string("\x3F\x80\0\0\0\0\0\0\x06", 9));
  float back[3] = {};
  EXPECT_EQ(ZQUnpackQuantizedFloats(buf, back, 1, 3), 9u);
  EXPECT_EQ(back[0], 0.0f);
  // With a single bit 0.5 cannot be kept, so it reads back as the maximum, 1.0.
  EXPECT_EQ(back[1], 1.0f);
  EXPECT_EQ(back[2], 1.0f);
}

TEST(QuantizedFloats, StreamsMatchBuffersWithinTheQuantum) {
  std::vector<float> values(1000);
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = -3.0f + 0.0137f * static_cast<float>(i * 7 % 1000);
  const auto count = static_cast<uint32_t>(values.size());
  for (uint32_t bits : {4u, 12u, 32u}) {
    std::vector<unsigned char> buf(4 * count + 8);
    const uint32_t length = ZQPackQuantizedFloats(buf.data(), values.data(), bits, count);
    // Below 32 bits the length is the 8-byte min/max header plus the bit-packed body; at 32 bits
    // there is no header and each float takes 4 bytes.
    EXPECT_EQ(length, bits < 32 ? 8 + bits * count / 8 + 1 : 4 * count);
    zqosstream out;
    EXPECT_EQ(ZQWriteQuantizedFloats(out, values.data(), bits, count), length);
    const std::string written = out.GetString();
    EXPECT_EQ(written, Bytes(buf.data(), length));
    std::vector<float> back(values.size());
    zqisstream in(written);
    EXPECT_EQ(ZQReadQuantizedFloats(in, back.data(), bits, count), length);
    // The values span about -3.0 to 10.69, so 13.7 bounds the range; one quantum is the range
    // divided by 2^bits - 1, and an exact round trip is expected at 32 bits.
    const float quantum = bits < 32 ? 13.7f / static_cast<float>((1u << bits) - 1) : 0.0f;
    for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(back[i], values[i], quantum / 2 + 1e-5f);
  }
  // Equal values quantise to 0 and read back exactly; values that are not
  // finite are clamped instead of overflowing the conversion.
  const float same[2] = {2.5f, 2.5f};
  unsigned char buf[16];
  float back[2] = {};
  ZQPackQuantizedFloats(buf, same, 8, 2);
  ZQUnpackQuantizedFloats(buf, back, 8, 2);
  EXPECT_EQ(back[0], 2.5f);
  EXPECT_EQ(back[1], 2.5f);
  const float odd[3] = {0.0f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity()};
  // 12 = 8 header bytes + 8 * 3 / 8 + 1 body bytes, the same length as for finite input.
  EXPECT_EQ(ZQPackQuantizedFloats(buf, odd, 8, 3), 12u);
}

// A record whose object reads a chosen number of the bytes it wrote.
class Sample : public ZQBinaryIO {
 public:
  // Writing emits the whole payload, but reading takes only m_readBack bytes, so a record can be
  // read short on purpose.
  explicit Sample(std::string payload, uint32_t readBack)
      : m_payload(std::move(payload)), m_readBack(readBack) {}
  uint32_t WriteBinary(zqostream& out) const override {
    return out.WriteBytes(m_payload.data(), static_cast<uint32_t>(m_payload.size()));
  }
  uint32_t PackBinary(void* dst) const override {
    std::memcpy(dst, m_payload.data(), m_payload.size());
    return static_cast<uint32_t>(m_payload.size());
  }
  uint32_t ReadBinary(zqistream& in) override {
    m_read.resize(m_readBack);
    return in.ReadBytes(m_read.data(), m_readBack);
  }
  uint32_t UnpackBinary(const void* src) override {
    m_read.assign(static_cast<const char*>(src), m_readBack);
    return m_readBack;
  }
  uint32_t BinarySize() const override { return static_cast<uint32_t>(m_payload.size()); }
  std::string m_read;

 private:
  std::string m_payload;
  uint32_t m_readBack;
};

TEST(BinaryIO, RecordFraming) {
  zqosstream out;
  out << Sample("hello", 5);
  const std::string record = out.GetString();
  // The << operator frames the object as a 4-byte big-endian size taken from BinarySize, then the
  // bytes from WriteBinary.
  EXPECT_EQ(record, std::string("\0\0\0\x05hello", 9));

  zqisstream in(record);
  Sample whole("", 5);
  testing::internal::CaptureStderr();
  in >> whole;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(whole.m_read, "hello");

  zqisstream again(record);
  Sample part("", 3);
  testing::internal::CaptureStderr();
  // Reading 3 of a 5-byte record prints the warning and keeps the 3 bytes.
  again >> part;
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "WARNING operator>>(zqistream& istr, ZQBinaryIO& obj) \n"
            "Record size (5) is not equal to number of bytes read (3)\n");
  EXPECT_EQ(part.m_read, "hel");
  // 7 = 4-byte size word + 3 bytes read: after a short read the stream is not moved past the rest
  // of the record.
  EXPECT_EQ(again.Tell(), 7);
}

}  // namespace
