/*
 * Implements the record layer: tag codes and names, the seven-bit size encoding, reading and
 * writing tags, skipping and counting records, byte-swapping number reads, chunked payload reads,
 * the per-thread nesting counter, and the kept copy of unread records. Tag and size reads fail
 * when the data end where more must follow. The skip and count helpers combine these reads to walk
 * records without understanding them. Payloads are grown piece by piece, so memory follows the
 * bytes actually read rather than the size claimed.
 */
#include "chem/binary/record.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/stream.h"
#include "system/base.h"
#include "system/error_handler.h"
#include "system/tag_registry.h"

namespace ROVeza {

using ZQPlatform::zqistream;
using ZQPlatform::zqostream;
using ZQSystem::ZQGlobalErrorHandler;

namespace {

// The built-in tag names by code: 1 and 10 to 40.
struct BuiltinTag {
  unsigned char code;
  const char* name;
};
// Ordered by code: code 1 first, then 10 to 40 without gaps. BuiltinName indexes by this order and
// ZQBCodeOfTagName scans it.
constexpr BuiltinTag kBuiltinTags[] = {
    {1, "ZQBasePOD"},         {10, "ZQMolBase"},         {11, "ZQMCMolBase"},
    {12, "ZQAtomPOD"},        {13, "ZQBondPOD"},         {14, "ZQConfPOD"},
    {15, "ZQConfSDData"},     {16, "ZQMCMolCartConf"},   {17, "ZQMolAtomNames"},
    {18, "ZQMolAtomTypes"},   {19, "ZQMolCT"},           {20, "ZQMolFloatCoord"},
    {21, "ZQMolPartialCharge"}, {22, "ZQMolRadii"},      {23, "ZQMolResidue"},
    {24, "ZQMolSDData"},      {25, "ZQMolTitle"},        {26, "ZQConfTitle"},
    {27, "MDLParity"},        {28, "ZQBondStereo"},      {29, "ZQMolComment"},
    {30, "ZQConfEnergy"},     {31, "ZQBase"},            {32, "ZQMolDimension"},
    {33, "ZQConfDimension"},  {34, "zZQMCMolBase"},      {35, "ZQMolAtomIntType"},
    {36, "ZQMolBondIntType"}, {37, "ZQMolRotor"},        {38, "ZQConfTorsion"},
    {39, "ZQMCMolRotorCart"}, {40, "ZQMolEnergy"},
};
// 32 entries: code 1 plus the 31 codes from 10 to 40, the count BuiltinName's indexing depends on.
static_assert(sizeof kBuiltinTags / sizeof kBuiltinTags[0] == 32);

const char* BuiltinName(unsigned char code) {
  if (code == 1) return kBuiltinTags[0].name;
  // Code 10 maps to index 1 and code 40 to index 31, the last entry.
  if (code >= 10 && code <= 40) return kBuiltinTags[code - 9].name;
  return nullptr;
}

// Payloads are read in pieces of this size, so a size that the data claim
// but do not hold costs no more memory than the bytes that came.
constexpr uint32_t kPayloadPiece = 1u << 20;

// One nesting level per thread, shared by every ZQBRecordDepthGuard, so readers on different
// threads count separately.
thread_local unsigned t_recordDepth = 0;

template <unsigned Width>
void SwapElements(unsigned char* p, uint32_t length) {
  // Reverses each whole group of Width bytes. With length 10 and Width 4, bytes 0-3 and 4-7 are
  // reversed and bytes 8-9 stay as read.
  for (uint32_t i = 0; i + Width <= length; i += Width) std::reverse(p + i, p + i + Width);
}

template <unsigned Width>
bool ReadBlock(zqistream& in, void* dest, uint32_t length, bool swap) {
  // A short read fails before any swapping, so dest keeps the bytes as read.
  if (in.ReadBytes(dest, length) != length) return false;
  if (swap) SwapElements<Width>(static_cast<unsigned char*>(dest), length);
  return true;
}

}  // namespace

const char* ZQBReturnString(ZQBReturn code) {
  static constexpr const char* kNames[] = {
      "Success",        "No Parent Class", "Check Failed",       "Stream Failed",
      "Incorrect Size", "Continue",        "Read Tag Failed",    "Corrupt Header",
      "End of File",    "Read Length Failed", "Type Check Failed", "Incorrect Handler Type",
  };
  // The unsigned cast turns a negative code into a large value, which falls through to the unknown
  // name.
  const unsigned value = static_cast<unsigned>(code);
  return value < sizeof kNames / sizeof kNames[0] ? kNames[value] : "Unknown ZQBReturn Error";
}

void ZQBTagNameOfCode(unsigned char code, char* buf) {
  const char* name = BuiltinName(code);
  if (!name) {
    std::memset(buf, 0, ZQBTagBufferSize);
    return;
  }
  std::strcpy(buf, name);
}

unsigned char ZQBCodeOfTagName(const char* name, size_t length) {
  // The built-in names are 6 to 18 bytes long, none of 8 or 17.
  if (length < 6 || length > 18) return 0;
  for (const BuiltinTag& t : kBuiltinTags)
    if (std::strlen(t.name) == length && std::memcmp(t.name, name, length) == 0) return t.code;
  return 0;
}

unsigned ZQBReadDataLengthInto(zqistream& in, uint64_t& size) {
  uint64_t value = 0;
  size = 0;
  // Example: bytes 00 81 give 0 from the first byte, then 1 shifted by 7, so size 128 and index 1.
  // A single byte 80 gives size 0 and index 0, the same return as a failure.
  for (unsigned i = 0; i < 10; ++i) {
    const int byte = in.GetByte();
    if (byte < 0) return 0;
    value += static_cast<uint64_t>(byte & 0x7F) << (7 * i);
    if (byte & 0x80) {
      size = value;
      return i;
    }
    // A continuing byte at the end of the data is a truncated size and fails.
    if (in.AtEnd()) return 0;
  }
  ZQGlobalErrorHandler.Warning("data size corrupt in ZQBinary file");
  return 0;
}

uint64_t ZQBReadDataLength(zqistream& in) {
  uint64_t size = 0;
  ZQBReadDataLengthInto(in, size);
  return size;
}

bool ZQBWriteDataLength(zqostream& out, uint64_t size) {
  for (;;) {
    // Example: 300 is written as 2C (its low seven bits), then 82 (the remaining 2 with the final
    // flag); 0 is the single byte 80.
    const unsigned char group = static_cast<unsigned char>(size & 0x7F);
    size >>= 7;
    if (size == 0) {
      out.PutByte(static_cast<unsigned char>(group | 0x80));
      return true;
    }
    out.PutByte(group);
  }
}

bool ZQBWriteDataLength32(zqostream& out, uint32_t size) { return ZQBWriteDataLength(out, size); }

unsigned ZQBDataLengthBytes(uint64_t size) {
  unsigned n = 1;
  while (size >>= 7) ++n;
  return n;
}

unsigned ZQBDataLengthBytes32(uint32_t size) { return ZQBDataLengthBytes(size); }

bool ZQBReadTag(zqistream& in, char* buf, unsigned char& code) {
  const int byte = in.GetByte();
  if (byte < 0) return false;
  code = static_cast<unsigned char>(byte);
  // A tag must be followed by a size, so data that end right after the code byte make the read
  // fail.
  if (in.AtEnd()) return false;
  if (code != 0) {
    ZQBTagNameOfCode(code, buf);
  } else {
    const uint32_t length = static_cast<uint32_t>(ZQBReadDataLength(in));
    // Lengths 1 to 1023 leave room for the NUL in the caller's 1024-byte buffer.
    if (length == 0 || length > ZQBMaxTagLength) {
      ZQGlobalErrorHandler.Warning("error occurred while reading tag in ZQBinary file (len = %d)",
                                   static_cast<int>(length));
      return false;
    }
    const uint32_t n = in.ReadBytes(buf, length);
    // The name ends after the bytes actually read, which may be fewer than length.
    buf[n] = '\0';
  }
  return !in.AtEnd();
}

bool ZQBReadTagName(zqistream& in, char* buf) {
  unsigned char code = 0;
  return ZQBReadTag(in, buf, code);
}

bool ZQBPeekTag(zqistream& in, char* buf) {
  const int byte = in.PeekByte();
  if (byte < 0) return false;
  if (byte != 0)
    ZQBTagNameOfCode(static_cast<unsigned char>(byte), buf);
  else
    buf[0] = '\0';  // a named tag: nothing of a previous peek may decide the caller's path
  return true;
}

bool ZQBWriteTagName(zqostream& out, const char* name, size_t length) {
  if (length == 0 || length > ZQBMaxTagLength) return false;
  if (const unsigned char code = ZQBCodeOfTagName(name, length)) {
    out.PutByte(code);
    return true;
  }
  out.PutByte(0);
  ZQBWriteDataLength32(out, static_cast<uint32_t>(length));
  out.WriteBytes(name, static_cast<uint32_t>(length));
  return true;
}

bool ZQBWriteTagName(zqostream& out, const char* name) {
  return ZQBWriteTagName(out, name, name ? std::strlen(name) : 0);
}

bool ZQBWriteTag(zqostream& out, const char* name, unsigned char code) {
  const size_t length = std::strlen(name);
  if (length > ZQBMaxTagLength) return false;
  if (!out.PutByte(code)) return false;
  // A nonzero code is written alone and the name is ignored. Code 0 with an empty name is just the
  // bare byte 0.
  if (code != 0 || length == 0) return true;
  ZQBWriteDataLength32(out, static_cast<uint32_t>(length));
  return out.WriteBytes(name, static_cast<uint32_t>(length)) == length;
}

ZQBReturn ZQBSkipRecord(zqistream& in) {
  char tag[ZQBTagBufferSize];
  unsigned char code = 0;
  // A code-0 tag with an empty name is refused. An unknown nonzero code also leaves the name
  // empty, but it is accepted and its record is skipped.
  if (!ZQBReadTag(in, tag, code) || (tag[0] == '\0' && code == 0)) return ZQBReadTagFailed;
  if (in.AtEnd()) return ZQBEndOfFile;
  uint64_t size = ZQBReadDataLength(in);
  // A zero size is not skipped: it is end of file when the data ended, otherwise ReadLengthFailed.
  if (size == 0) return in.AtEnd() ? ZQBEndOfFile : ZQBReadLengthFailed;
  // The whole 64-bit size: skipping less would leave the next read in the
  // middle of this record. Whether the data held that much is not checked.
  constexpr uint64_t kStep = uint64_t{1} << 62;
  // Each step is at most 2^62, so it fits the int64_t that SkipBytes takes. A failed skip ends the
  // loop, and the result is still ZQBSuccess.
  while (size > 0) {
    const uint64_t step = std::min(size, kStep);
    if (!in.SkipBytes(static_cast<int64_t>(step))) break;
    size -= step;
  }
  return ZQBSuccess;
}

ZQBReturn ZQBCountRecords(zqistream& in, unsigned& count) {
  count = 0;
  ZQBReturn result;
  while ((result = ZQBSkipRecord(in)) == ZQBSuccess) ++count;
  // A tag that cannot be read at the end of the data is the normal end of the run, so the count is
  // returned with success. Any other stop returns its own code, with count holding the records
  // skipped so far.
  if (result == ZQBReadTagFailed && in.AtEnd()) return ZQBSuccess;
  return result;
}

unsigned char ZQBIntByteOrderMark() { return 1; }
unsigned char ZQBFloatByteOrderMark() { return '?'; }
unsigned char ZQBShortByteOrderMark() { return 1; }
// A swap is needed whenever the mark read differs from the value these functions return.
bool ZQBIntNeedsSwap(unsigned char mark) { return mark != ZQBIntByteOrderMark(); }
bool ZQBFloatNeedsSwap(unsigned char mark) { return mark != ZQBFloatByteOrderMark(); }
bool ZQBShortNeedsSwap(unsigned char mark) { return mark != ZQBShortByteOrderMark(); }

bool ZQBReadValue32(zqistream& in, void* value, bool swap) { return ReadBlock<4>(in, value, 4, swap); }
bool ZQBReadValue64(zqistream& in, void* value, bool swap) { return ReadBlock<8>(in, value, 8, swap); }
bool ZQBReadBlock16(zqistream& in, void* dest, uint32_t length, bool swap) {
  return ReadBlock<2>(in, dest, length, swap);
}
bool ZQBReadBlock32(zqistream& in, void* dest, uint32_t length, bool swap) {
  return ReadBlock<4>(in, dest, length, swap);
}
bool ZQBReadBlock64(zqistream& in, void* dest, uint32_t length, bool swap) {
  return ReadBlock<8>(in, dest, length, swap);
}

bool ZQBReadPayload(zqistream& in, uint64_t size, std::string& out) {
  out.clear();
  while (size > 0) {
    // Example: 2.5 MiB is read as 1 MiB, 1 MiB and 0.5 MiB, with out grown before each piece. A
    // short piece trims out to the bytes read and returns false.
    const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(size, kPayloadPiece));
    const size_t old = out.size();
    out.resize(old + piece);
    const uint32_t n = in.ReadBytes(out.data() + old, piece);
    if (n != piece) {
      out.resize(old + n);
      return false;
    }
    size -= piece;
  }
  return true;
}

// Every guard raises the level, even one that is refused, so each destructor's decrement keeps the
// count balanced. The 257th nested level is the first refused.
ZQBRecordDepthGuard::ZQBRecordDepthGuard() : m_allowed(++t_recordDepth <= ZQBMaxRecordDepth) {}

ZQBRecordDepthGuard::~ZQBRecordDepthGuard() { --t_recordDepth; }

ZQUnknownZQBData::ZQUnknownZQBData(zqistream& in, int typeId, uint32_t sizeLow, uint32_t sizeHigh,
                                   const char* tag, unsigned char code)
    : m_typeId(typeId), m_sizeLow(sizeLow), m_sizeHigh(sizeHigh), m_tag(tag), m_code(code) {
  // Grown piece by piece as the bytes arrive (C allocator, as the copies).
  size_t have = 0;
  // The first allocation is at most one piece and at least 1 byte. So a size of 0 still gives a
  // non-null buffer, and HasData is true for an empty payload.
  unsigned char* data = static_cast<unsigned char*>(std::malloc(std::max<uint32_t>(1, std::min(sizeLow, kPayloadPiece))));
  while (data && have < sizeLow) {
    const uint32_t piece = std::min<uint32_t>(sizeLow - static_cast<uint32_t>(have), kPayloadPiece);
    // The first piece fits the initial allocation; each later piece grows the buffer with realloc.
    if (have > 0) {
      auto* grown = static_cast<unsigned char*>(std::realloc(data, have + piece));
      if (!grown) break;
      data = grown;
    }
    const uint32_t n = in.ReadBytes(data + have, piece);
    have += n;
    if (n != piece) break;
  }
  // Only a complete read is kept. A short read or a failed allocation frees the buffer and leaves
  // m_data null. sizeHigh is stored but no bytes are read for it.
  if (data && have == sizeLow) {
    m_data = data;
  } else {
    std::free(data);
  }
}

ZQUnknownZQBData::ZQUnknownZQBData(const ZQUnknownZQBData& other)
    : m_typeId(other.m_typeId), m_sizeLow(other.m_sizeLow), m_sizeHigh(other.m_sizeHigh),
      m_tag(other.m_tag), m_code(other.m_code) {
  if (other.m_data) {
    // At least 1 byte, as in the reading constructor, so an empty payload is copied as present.
    m_data = static_cast<unsigned char*>(std::malloc(std::max<uint32_t>(1, m_sizeLow)));
    if (m_data) std::memcpy(m_data, other.m_data, m_sizeLow);
  }
}

ZQUnknownZQBData& ZQUnknownZQBData::operator=(const ZQUnknownZQBData& other) {
  if (this == &other) return *this;
  // The new bytes are allocated and copied before the old ones are freed.
  unsigned char* data = nullptr;
  if (other.m_data) {
    data = static_cast<unsigned char*>(std::malloc(std::max<uint32_t>(1, other.m_sizeLow)));
    if (!data) {
      // Unchanged, but without bytes.
      std::free(m_data);
      m_data = nullptr;
      return *this;
    }
    std::memcpy(data, other.m_data, other.m_sizeLow);
  }
  std::free(m_data);
  m_data = data;
  m_typeId = other.m_typeId;
  m_sizeLow = other.m_sizeLow;
  m_sizeHigh = other.m_sizeHigh;
  m_tag = other.m_tag;
  m_code = other.m_code;
  return *this;
}

ZQUnknownZQBData::~ZQUnknownZQBData() { std::free(m_data); }

const char* ZQBUnknownDataTagName() { return "ZQUnknownZQBData"; }

int ZQBUnknownDataTag() {
  // A function-local static: the tag is looked up on the first call and reused afterwards, and C++
  // makes that first initialisation thread-safe.
  static const int tag = ZQSystem::ZQGetTag(ZQBUnknownDataTagName());
  return tag;
}

bool ZQBAttachUnknownData(const ZQUnknownZQBData& data, ZQSystem::ZQBase& target) {
  // Returns whatever AddData reports for the new entry.
  return target.AddData(ZQSystem::ZQBaseDataT<ZQUnknownZQBData>(ZQBUnknownDataTag(), data));
}

}  // namespace ROVeza
