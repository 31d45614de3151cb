/*
 * Packs unsigned values into b bits each, and floats quantised to such codes, into buffers or
 * streams. For 32 or more bits the pack, unpack, write and read functions use plain 4-byte
 * big-endian words. Otherwise a BitWriter fed by a per-value callback emits bytes into a buffer,
 * or into a stack block flushed to the stream, and a BitReader pulls them back the same way. The
 * float forms put the max/min bounds in front of the codes.
 */
#include "platform/bit_packing.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/stream.h"

namespace ZQPlatform {

namespace {

// Size of the stack block that each stream write flushes or each stream read refills.
constexpr uint32_t kBlockBytes = 4096;

// Low `bits` bits set; 32 or more gives all ones, since shifting a 32-bit 1 by 32 is undefined.
uint32_t Mask(uint32_t bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u; }

// Emits the bit sequence of b-bit values byte by byte, least significant
// bit first, to `emit(byte)`.
template <class Emit>
class BitWriter {
 public:
  BitWriter(uint32_t bits, Emit& emit) : m_bits(bits), m_mask(Mask(bits)), m_emit(emit) {}
  // The masked value goes above the bits already pending, and every full byte is emitted. At most
  // 7 bits stay pending, so with up to 31 bits the accumulator needs no more than 38. With 3 bits,
  // after three values 9 bits are pending: one byte goes out and 1 bit stays.
  void Put(uint32_t value) {
    m_acc |= static_cast<uint64_t>(value & m_mask) << m_used;
    m_used += m_bits;
    while (m_used >= 8) {
      m_emit(static_cast<unsigned char>(m_acc));
      m_acc >>= 8;
      m_used -= 8;
    }
  }
  // The last, partly used byte (always one, possibly all zero bits).
  void Finish() {
    m_emit(static_cast<unsigned char>(m_acc));
    m_acc = 0;
    m_used = 0;
  }

 private:
  uint32_t m_bits;
  uint32_t m_mask;
  Emit& m_emit;
  uint64_t m_acc = 0;
  uint32_t m_used = 0;
};

// Reads b-bit values from bytes supplied by `next()` (0-255).
template <class Next>
class BitReader {
 public:
  BitReader(uint32_t bits, Next& next) : m_bits(bits), m_mask(Mask(bits)), m_next(next) {}
  // Pulls whole bytes until enough bits are held, returns the low bits and keeps the rest for the
  // next call; with 0 bits it returns 0 without reading a byte.
  uint32_t Get() {
    while (m_have < m_bits) {
      m_acc |= static_cast<uint64_t>(m_next()) << m_have;
      m_have += 8;
    }
    const auto value = static_cast<uint32_t>(m_acc) & m_mask;
    m_acc >>= m_bits;
    m_have -= m_bits;
    return value;
  }

 private:
  uint32_t m_bits;
  uint32_t m_mask;
  Next& m_next;
  uint64_t m_acc = 0;
  uint32_t m_have = 0;
};

// Writes the packed values given by `value(k)` into the buffer; returns the
// packed length.
template <class Value>
uint32_t PackInto(unsigned char* dst, uint32_t bits, uint32_t count, Value value) {
  const uint32_t length = ZQPackedBitsLength(bits, count);
  unsigned char* to = dst;
  auto emit = [&](unsigned char byte) { *to++ = byte; };
  BitWriter<decltype(emit)> writer(bits, emit);
  for (uint32_t k = 0; k < count; ++k) writer.Put(value(k));
  writer.Finish();
  // The writer emitted exactly this many bytes, so dst must hold at least length bytes.
  return length;
}

// Writes the packed values given by `value(k)` to the stream through one
// block on the stack; returns the packed length.
template <class Value>
uint32_t PackToStream(zqostream& out, uint32_t bits, uint32_t count, Value value) {
  const uint32_t length = ZQPackedBitsLength(bits, count);
  unsigned char block[kBlockBytes];
  uint32_t filled = 0;
  auto emit = [&](unsigned char byte) {
    block[filled++] = byte;
    // A full block is written out and reused; 10000 packed bytes reach the stream as 4096, 4096
    // and, after Finish, 1808.
    if (filled == kBlockBytes) {
      out.WriteBytes(block, filled);
      filled = 0;
    }
  };
  BitWriter<decltype(emit)> writer(bits, emit);
  for (uint32_t k = 0; k < count; ++k) writer.Put(value(k));
  writer.Finish();
  if (filled != 0) out.WriteBytes(block, filled);
  return length;
}

// Reads `count` packed values from the buffer, handing each to `store(k, q)`.
template <class Store>
uint32_t UnpackFrom(const unsigned char* src, uint32_t bits, uint32_t count, Store store) {
  const unsigned char* from = src;
  auto next = [&]() -> unsigned { return *from++; };
  BitReader<decltype(next)> reader(bits, next);
  for (uint32_t k = 0; k < count; ++k) store(k, reader.Get());
  return ZQPackedBitsLength(bits, count);
}

// Reads the packed length from the stream in blocks and hands each value to
// `store(k, q)`. Bytes missing at the end of the data read as 0.
template <class Store>
uint32_t UnpackFromStream(zqistream& in, uint32_t bits, uint32_t count, Store store) {
  const uint32_t length = ZQPackedBitsLength(bits, count);
  unsigned char block[kBlockBytes];
  uint32_t left = length;
  uint32_t have = 0;
  uint32_t used = 0;
  auto next = [&]() -> unsigned {
    if (used == have) {
      if (left == 0) return 0;
      // When the block is used up, the next piece of at most one block is read. Bytes the stream
      // did not deliver are zeroed so they decode as 0, and left counts the whole piece as
      // consumed either way.
      const uint32_t want = std::min(left, kBlockBytes);
      const uint32_t got = in.ReadBytes(block, want);
      std::memset(block + got, 0, want - got);
      left -= want;
      have = want;
      used = 0;
    }
    return block[used++];
  };
  BitReader<decltype(next)> reader(bits, next);
  for (uint32_t k = 0; k < count; ++k) store(k, reader.Get());
  // The packed form ends with one byte more than the bits need.
  while (left != 0) {
    const uint32_t want = std::min(left, kBlockBytes);
    in.ReadBytes(block, want);
    left -= want;
  }
  return length;
}

struct Bounds {
  float max;
  float min;
};

Bounds FindBounds(const float* values, uint32_t count) {
  Bounds b{values[0], values[0]};
  for (uint32_t k = 1; k < count; ++k) {
    if (values[k] > b.max) b.max = values[k];
    if (values[k] < b.min) b.min = values[k];
  }
  return b;
}

// q for one value; clamped to 0..M, so values that are not finite cannot
// produce an out-of-range conversion.
uint32_t Quantize(float x, Bounds b, uint32_t bits) {
  // With every value equal, all codes are 0 and the division by a zero range is never reached.
  if (b.max == b.min) return 0;
  const uint32_t m = Mask(bits);
  // With 2 bits (M = 3), min 0 and max 1, x = 0.5 gives 1.5 + 0.5 = 2, and x = 0.4 gives 1.7,
  // truncated to 1.
  const long double t = static_cast<long double>(m) * (static_cast<long double>(x) - b.min) /
                            (static_cast<long double>(b.max) - b.min) +
                        0.5L;
  // Negative and NaN results both fail this test and give 0.
  if (!(t >= 0.0L)) return 0;
  if (t >= static_cast<long double>(m)) return m;
  return static_cast<uint32_t>(t);
}

float Dequantize(uint32_t q, Bounds b, uint32_t bits) {
  const uint32_t m = Mask(bits);
  // With 0 bits every code is 0 and there is no step to scale, so the smallest value comes back;
  // otherwise code 2 of M = 3 between 0 and 1 reads as 0.667.
  if (m == 0) return b.min;
  return static_cast<float>(static_cast<double>(b.min) +
                            (static_cast<double>(b.max) - b.min) * q / m);
}

// Smallest bit count whose all-ones value reaches largest, capped at 32; largest 5 gives 3 (7 >=
// 5), and largest 0 gives 0.
uint32_t BitsFor(uint64_t largest) {
  uint32_t bits = 0;
  while (bits < 32 && ((uint64_t{1} << bits) - 1) < largest) ++bits;
  return bits;
}

}  // namespace

uint32_t ZQPackedBitsLength(uint32_t bits, uint32_t count) {
  // The product is taken in 64 bits so that bits * count cannot wrap before the division.
  return static_cast<uint32_t>(static_cast<uint64_t>(bits) * count / 8 + 1);
}

uint32_t ZQPackBits(void* dst, const unsigned* values, uint32_t bits, uint32_t count) {
  if (dst == nullptr || values == nullptr || count == 0) return 0;
  // From 32 bits on, values are plain 4-byte big-endian words with no trailing byte.
  if (bits >= 32) return ZQPackBigEndian(dst, values, 4, count);
  return PackInto(static_cast<unsigned char*>(dst), bits, count,
                  [&](uint32_t k) { return values[k]; });
}

uint32_t ZQUnpackBits(const void* src, unsigned* values, uint32_t bits, uint32_t count) {
  if (src == nullptr || values == nullptr || count == 0) return 0;
  if (bits >= 32) return ZQUnpackBigEndian(src, values, 4, count);
  return UnpackFrom(static_cast<const unsigned char*>(src), bits, count,
                    [&](uint32_t k, uint32_t q) { values[k] = q; });
}

uint32_t ZQWritePackedBits(zqostream& out, const unsigned* values, uint32_t bits, uint32_t count) {
  if (values == nullptr || count == 0) return 0;
  if (bits >= 32) return ZQWriteBigEndian(out, values, 4, count);
  return PackToStream(out, bits, count, [&](uint32_t k) { return values[k]; });
}

uint32_t ZQReadPackedBits(zqistream& in, unsigned* values, uint32_t bits, uint32_t count) {
  if (values == nullptr || count == 0) return 0;
  if (bits >= 32) return ZQReadBigEndian(in, values, 4, count);
  return UnpackFromStream(in, bits, count, [&](uint32_t k, uint32_t q) { values[k] = q; });
}

uint32_t ZQPackQuantizedFloats(void* dst, const float* values, uint32_t bits, uint32_t count) {
  if (dst == nullptr || values == nullptr || count == 0) return 0;
  if (bits >= 32) return ZQPackBigEndian(dst, values, 4, count);
  auto* to = static_cast<unsigned char*>(dst);
  const Bounds b = FindBounds(values, count);
  // The bounds take the first 8 bytes, max then min, and the codes follow; the returned length
  // counts both.
  ZQPackBigEndian(to, &b.max, 4, 1);
  ZQPackBigEndian(to + 4, &b.min, 4, 1);
  return 8 +
         PackInto(to + 8, bits, count, [&](uint32_t k) { return Quantize(values[k], b, bits); });
}

uint32_t ZQUnpackQuantizedFloats(const void* src, float* values, uint32_t bits, uint32_t count) {
  if (src == nullptr || values == nullptr || count == 0) return 0;
  if (bits >= 32) return ZQUnpackBigEndian(src, values, 4, count);
  const auto* from = static_cast<const unsigned char*>(src);
  Bounds b{};
  ZQUnpackBigEndian(from, &b.max, 4, 1);
  ZQUnpackBigEndian(from + 4, &b.min, 4, 1);
  return 8 + UnpackFrom(from + 8, bits, count,
                        [&](uint32_t k, uint32_t q) { values[k] = Dequantize(q, b, bits); });
}

uint32_t ZQWriteQuantizedFloats(zqostream& out, const float* values, uint32_t bits,
                                uint32_t count) {
  if (values == nullptr || count == 0) return 0;
  if (bits >= 32) return ZQWriteBigEndian(out, values, 4, count);
  const Bounds b = FindBounds(values, count);
  ZQWriteBigEndian(out, &b.max, 4, 1);
  ZQWriteBigEndian(out, &b.min, 4, 1);
  return 8 +
         PackToStream(out, bits, count, [&](uint32_t k) { return Quantize(values[k], b, bits); });
}

uint32_t ZQReadQuantizedFloats(zqistream& in, float* values, uint32_t bits, uint32_t count) {
  if (values == nullptr || count == 0) return 0;
  if (bits >= 32) return ZQReadBigEndian(in, values, 4, count);
  Bounds b{};
  ZQReadBigEndian(in, &b.max, 4, 1);
  ZQReadBigEndian(in, &b.min, 4, 1);
  // When the stream ends early, missing code bits read as 0, so those values come back as min.
  return 8 + UnpackFromStream(in, bits, count,
                              [&](uint32_t k, uint32_t q) { values[k] = Dequantize(q, b, bits); });
}

uint32_t ZQBitsForValues(const unsigned* values, uint32_t count) {
  if (values == nullptr || count == 0) return 0;
  uint32_t largest = 0;
  for (uint32_t k = 0; k < count; ++k) largest = std::max<uint32_t>(largest, values[k]);
  return BitsFor(largest);
}

uint32_t ZQBitsForPrecision(const float* values, uint32_t count, float precision) {
  if (values == nullptr || count == 0) return 0;
  if (!(precision > 0.0f)) return 32;
  const Bounds b = FindBounds(values, count);
  // Range 1.0 with precision 0.25 gives 4.5, truncated to 4 steps, which needs 3 bits.
  const double steps = (static_cast<double>(b.max) - b.min) / precision + 0.5;
  // Counts of 2^32 steps or more, and NaN, cannot convert to uint32_t and take the full 32 bits.
  if (!(steps < 4294967296.0)) return 32;
  return BitsFor(steps > 0.0 ? static_cast<uint32_t>(steps) : 0u);
}

}  // namespace ZQPlatform
