#pragma once
// Helpers shared by the molecule records: a payload held as bytes (a view
// of the stream's window when it lies there, else a copy read in pieces),
// sizes encoded into and decoded from memory, and whole records written
// from a collected payload.

#include <cstdint>
#include <cstring>
#include <string>

#include "chem/binary/record.h"
#include "platform/stream.h"

namespace ROVeza {

class ZQBPayloadBytes {
 public:
  // Reads the payload; false when its size needs more than 32 bits or fewer
  // bytes arrive. A view of the window stays valid until the stream is read
  // again.
  bool Load(ZQPlatform::zqistream& in, uint32_t sizeLow, uint32_t sizeHigh) {
    if (sizeHigh != 0) return false;
    m_size = sizeLow;
    const unsigned char* window = in.Cursor();
    if (static_cast<uint64_t>(in.WindowEnd() - window) >= sizeLow) {
      in.SkipBytes(sizeLow);
      m_data = window;
      return true;
    }
    if (!ZQBReadPayload(in, sizeLow, m_copy)) return false;
    m_data = reinterpret_cast<const unsigned char*>(m_copy.data());
    return true;
  }
  const unsigned char* Data() const { return m_data; }
  const unsigned char* End() const { return m_data + m_size; }
  uint32_t Size() const { return m_size; }

 private:
  const unsigned char* m_data = nullptr;
  uint32_t m_size = 0;
  std::string m_copy;
};

// The record-size encoding: 7-bit groups, least significant first, bit
// 0x80 on the last byte.
inline void ZQBAppendLength(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>(value & 0x7F));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value | 0x80));
}

// Decodes a size at p (at most ten bytes, not beyond end); false when it
// does not end there.
inline bool ZQBTakeLength(const unsigned char*& p, const unsigned char* end, uint64_t& value) {
  value = 0;
  for (unsigned i = 0; i < 10 && p < end; ++i) {
    const unsigned char b = *p++;
    value |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
    if (b & 0x80) return true;
  }
  return false;
}

// Tag, size and payload; false when the tag cannot be written or the
// payload is longer than a 32-bit size.
inline bool ZQBWriteCollectedRecord(ZQPlatform::zqostream& out, const char* tag, const std::string& payload) {
  if (payload.size() > 0xFFFFFFFFu) return false;
  if (!ZQBWriteTagName(out, tag)) return false;
  ZQBWriteDataLength32(out, static_cast<uint32_t>(payload.size()));
  out.WriteBytes(payload.data(), static_cast<uint32_t>(payload.size()));
  return true;
}

template <class T>
inline void ZQBAppendValue(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

}  // namespace ROVeza
