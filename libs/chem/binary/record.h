#pragma once
// The record layer of the binary format ("ZQBinary v2"): every record is a
// tag, a size and a payload of exactly that many bytes.
//
// Tag: one code byte. The codes 1 and 10 to 40 stand for the 32 built-in tag
// names; code 0 is followed by the name's length (1 to 1023, size encoding)
// and its bytes; any other code is kept as it is, with an empty name.
//
// Size: 7-bit groups, least significant first; bit 0x80 marks the LAST byte
// (not the continuing ones). 0 is 80, 128 is 00 81. A reader takes at most
// ten bytes.
//
// Also here: the byte-order marks of number payloads and the block reads
// that swap bytes, skipping and counting records, the kept copy of a record
// that no reader understood (ZQUnknownZQBData), the guard against records
// nested without limit, and the chunked payload read that keeps memory in
// step with the bytes that actually arrive.

#include <cstdint>
#include <string>

#include "chem/model/binary_seam.h"

namespace ZQPlatform {
class zqistream;
class zqostream;
}  // namespace ZQPlatform

namespace ZQSystem {
class ZQBase;
}

namespace ROVeza {

// Size of the caller's tag buffers: the longest name (1023 bytes) and a NUL.
inline constexpr unsigned ZQBTagBufferSize = 1024;
inline constexpr unsigned ZQBMaxTagLength = 1023;

// The name of a result code; "Unknown ZQBReturn Error" for any other value.
const char* ZQBReturnString(ZQBReturn code);

// Fills buf (ZQBTagBufferSize bytes) with the built-in name of the code and
// a NUL; for a code without a name all bytes are set to zero.
void ZQBTagNameOfCode(unsigned char code, char* buf);
// The code of a built-in tag name, 0 when the name is not built in.
unsigned char ZQBCodeOfTagName(const char* name, size_t length);

// Sizes. A result of 0 means "no size" as well as a size of 0; callers tell
// them apart by the stream's end-of-data test.
uint64_t ZQBReadDataLength(ZQPlatform::zqistream& in);
// The same, storing the size in `size`; returns the index (0-9) of the byte
// that carried the final flag, 0 on failure.
unsigned ZQBReadDataLengthInto(ZQPlatform::zqistream& in, uint64_t& size);
bool ZQBWriteDataLength32(ZQPlatform::zqostream& out, uint32_t size);
bool ZQBWriteDataLength(ZQPlatform::zqostream& out, uint64_t size);
unsigned ZQBDataLengthBytes32(uint32_t size);
unsigned ZQBDataLengthBytes(uint64_t size);

// Tags. buf holds ZQBTagBufferSize bytes.
// False when no tag could be read, or when the tag is the last thing in the
// data (a tag is always followed by a size).
bool ZQBReadTag(ZQPlatform::zqistream& in, char* buf, unsigned char& code);
bool ZQBReadTagName(ZQPlatform::zqistream& in, char* buf);
// Looks at the next byte without consuming anything. A built-in code fills
// buf with its name; a named tag (code 0) and unknown codes leave buf empty.
bool ZQBPeekTag(ZQPlatform::zqistream& in, char* buf);
// A name written as its built-in code, or as byte 0, length and bytes.
// False (nothing written) for an empty name or one of 1024 bytes or more.
bool ZQBWriteTagName(ZQPlatform::zqostream& out, const char* name);
bool ZQBWriteTagName(ZQPlatform::zqostream& out, const char* name, size_t length);
// A tag as it was read: the code byte, then for code 0 with a name the
// length and the name.
bool ZQBWriteTag(ZQPlatform::zqostream& out, const char* name, unsigned char code);

// Walking records without readers.
ZQBReturn ZQBSkipRecord(ZQPlatform::zqistream& in);
ZQBReturn ZQBCountRecords(ZQPlatform::zqistream& in, unsigned& count);

// Byte-order marks written ahead of number payloads.
unsigned char ZQBIntByteOrderMark();
unsigned char ZQBFloatByteOrderMark();
unsigned char ZQBShortByteOrderMark();
bool ZQBIntNeedsSwap(unsigned char mark);
bool ZQBFloatNeedsSwap(unsigned char mark);
bool ZQBShortNeedsSwap(unsigned char mark);

// Number reads; swap reverses the bytes of each element. A block read fails
// when fewer than `length` bytes came; with swap the bytes of every whole
// element are reversed and trailing bytes of a partial element stay as read.
bool ZQBReadValue32(ZQPlatform::zqistream& in, void* value, bool swap);
bool ZQBReadValue64(ZQPlatform::zqistream& in, void* value, bool swap);
bool ZQBReadBlock16(ZQPlatform::zqistream& in, void* dest, uint32_t length, bool swap);
bool ZQBReadBlock32(ZQPlatform::zqistream& in, void* dest, uint32_t length, bool swap);
bool ZQBReadBlock64(ZQPlatform::zqistream& in, void* dest, uint32_t length, bool swap);

// Reads `size` payload bytes into `out` in pieces of at most 1 MiB, so that
// the memory taken follows the bytes that arrive rather than the size that
// the data claim. False when fewer bytes came (out then holds those read).
bool ZQBReadPayload(ZQPlatform::zqistream& in, uint64_t size, std::string& out);

// Records read inside one another on this thread. Every record read that
// may nest further records enters one level for its duration; the level
// beyond ZQBMaxRecordDepth is refused with ZQBCheckFailed.
inline constexpr unsigned ZQBMaxRecordDepth = 256;
class ZQBRecordDepthGuard {
 public:
  ZQBRecordDepthGuard();
  ~ZQBRecordDepthGuard();
  ZQBRecordDepthGuard(const ZQBRecordDepthGuard&) = delete;
  ZQBRecordDepthGuard& operator=(const ZQBRecordDepthGuard&) = delete;
  // False when this level lies beyond the limit.
  bool Allowed() const { return m_allowed; }

 private:
  bool m_allowed;
};

// The kept copy of a record payload that no reader handled, written back by
// the unknown-data writer of the group it came from.
class ZQUnknownZQBData {
 public:
  ZQUnknownZQBData() = default;
  // Reads `size` (low 32 bits) payload bytes; the data stay null when they
  // could not be read in full.
  ZQUnknownZQBData(ZQPlatform::zqistream& in, int typeId, uint32_t sizeLow, uint32_t sizeHigh,
                   const char* tag, unsigned char code);
  ZQUnknownZQBData(const ZQUnknownZQBData& other);
  ZQUnknownZQBData& operator=(const ZQUnknownZQBData& other);
  ~ZQUnknownZQBData();

  bool HasData() const { return m_data != nullptr; }
  const unsigned char* GetData() const { return m_data; }
  int GetTypeId() const { return m_typeId; }
  uint32_t GetSizeLow() const { return m_sizeLow; }
  uint32_t GetSizeHigh() const { return m_sizeHigh; }
  uint64_t GetSize() const { return (uint64_t{m_sizeHigh} << 32) | m_sizeLow; }
  const std::string& GetTag() const { return m_tag; }
  int GetCode() const { return m_code; }

 private:
  unsigned char* m_data = nullptr;
  int m_typeId = 0;
  uint32_t m_sizeLow = 0;
  uint32_t m_sizeHigh = 0;
  std::string m_tag;
  int m_code = 0;
};

// "ZQUnknownZQBData": the generic-data tag name of kept records.
const char* ZQBUnknownDataTagName();
// Its tag number, resolved once.
int ZQBUnknownDataTag();
// Appends a copy of the kept record to the object's generic data under
// ZQBUnknownDataTagName; true.
bool ZQBAttachUnknownData(const ZQUnknownZQBData& data, ZQSystem::ZQBase& target);

}  // namespace ROVeza
