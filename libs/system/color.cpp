/*
 * Converts ZQColor between its four stored bytes and other forms: a host-order 32-bit integer,
 * "#rrggbb" or "#rrggbbaa" text, fractional components, and a byte list prefixed by a big-endian
 * 32-bit count. Colours are packed, written, unpacked and read as such a list. The reading side
 * checks the byte count before touching the colour, so a malformed list leaves it unchanged with a
 * warning. Unpacking from memory can be bounded by an available-byte limit, and reading from a
 * stream grows its buffer only as bytes arrive.
 */
#include "system/color.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/stream.h"
#include "platform/string_utils.h"
#include "system/error_handler.h"

namespace ZQSystem {

namespace {

// Scales to 0-255 by truncation; for example, 0.5 gives 127 and 1.0 gives 255.
unsigned char Component(double x) { return static_cast<unsigned char>(static_cast<int64_t>(x * 255.0) & 0xFF); }

// A list's bytes arrive in pieces, so a count that the data do not back
// costs no more memory than the bytes that are there.
constexpr uint32_t kPiece = 1u << 16;

// Accepts only a list of exactly the size ZQColorSize reports; otherwise it warns and leaves the
// colour unchanged.
bool ApplyColorBytes(const std::vector<unsigned char>& bytes, ZQColor& color) {
  if (bytes.size() != ZQColorSize()) {
    ZQGlobalErrorHandler.Warning("Bad ZQColor in read.");
    return false;
  }
  color.SetRGBA(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

}  // namespace

// A plain byte copy, so the integer's value depends on host byte order. ZQUnpackRGBA copies the
// same bytes back.
void ZQColor::SetPacked(uint32_t packed) { std::memcpy(m_bytes, &packed, 4); }

uint32_t ZQColor::GetPacked() const {
  uint32_t packed;
  std::memcpy(&packed, m_bytes, 4);
  return packed;
}

// Two lowercase digits per stored byte, in stored order; for example, bytes 255, 128, 0 give
// "#ff8000".
std::string ZQColor::GetText(bool withAlpha) const {
  static const char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (unsigned k = 0; k < (withAlpha ? 4u : 3u); ++k) {
    text += kDigits[m_bytes[k] >> 4];
    text += kDigits[m_bytes[k] & 0xF];
  }
  return text;
}

ZQColor& ZQColor::SetText(const std::string& text) {
  if (text.empty()) {
    ZQGlobalErrorHandler.Error("ZQColor::SetText(const std::string &text) - Empty paramater");
    return *this;
  }
  // Needs a leading '#' and exactly 3 or 4 byte pairs; on failure the colour is unchanged.
  if (text[0] != '#' || (text.size() != 7 && text.size() != 9)) {
    ZQGlobalErrorHandler.Error("ZQColor::SetText(const std::string &text) - Invalid paramater '%s'", text.c_str());
    return *this;
  }
  bool ok = true;
  auto pair = [&](size_t pos) -> unsigned char {
    int32_t v = 0;
    if (!ZQPlatform::ZQStringToInt(text.substr(pos, 2), v, 16)) {
      ok = false;
      return 0;
    }
    return static_cast<unsigned char>(v);
  };
  // Each pair is parsed as base 16. Any failure clears ok, and the failed pair yields 0.
  const unsigned char r = pair(1), g = pair(3), b = pair(5);
  const unsigned char a = text.size() == 9 ? pair(7) : 255;
  if (!ok) {
    // When a pair is bad, the colour becomes white, keeping the parsed alpha (255 without an alpha
    // pair).
    SetRGBA(255, 255, 255, a);
    ZQGlobalErrorHandler.Error("ZQColor::SetText(const std::string &text) - Invalid paramater '%s'", text.c_str());
    return *this;
  }
  SetRGBA(r, g, b, a);
  return *this;
}

ZQColor& ZQColor::SetText(const char* text) { return SetText(std::string(text ? text : "")); }

ZQColor ZQColorFromDouble(double r, double g, double b) { return ZQColor(Component(r), Component(g), Component(b)); }
ZQColor ZQColorFromDouble(double r, double g, double b, double a) {
  return ZQColor(Component(r), Component(g), Component(b), Component(a));
}
void ZQSetColor(ZQColor& color, double r, double g, double b) { color.SetRGB(Component(r), Component(g), Component(b)); }
void ZQSetColor(ZQColor& color, double r, double g, double b, double a) {
  color.SetRGBA(Component(r), Component(g), Component(b), Component(a));
}

void ZQGetColor(const ZQColor& c, float& r, float& g, float& b) {
  // The factor is about 1/255, so 255 maps to about 1.0.
  constexpr float k = 0.003921569f;
  r = c.GetRed() * k;
  g = c.GetGreen() * k;
  b = c.GetBlue() * k;
}
void ZQGetColor(const ZQColor& c, float& r, float& g, float& b, float& a) {
  ZQGetColor(c, r, g, b);
  a = c.GetAlpha() * 0.003921569f;
}
void ZQGetColor(const ZQColor& c, double& r, double& g, double& b) {
  r = c.GetRed() / 255.0;
  g = c.GetGreen() / 255.0;
  b = c.GetBlue() / 255.0;
}
void ZQGetColor(const ZQColor& c, double& r, double& g, double& b, double& a) {
  ZQGetColor(c, r, g, b);
  a = c.GetAlpha() / 255.0;
}

uint32_t ZQPackRGBA(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  return ZQColor(r, g, b, a).GetPacked();
}
void ZQUnpackRGBA(uint32_t packed, unsigned char* out) { std::memcpy(out, &packed, 4); }

// Writes a 4-byte big-endian count followed by the bytes. dst needs room for 4 + size bytes.
uint32_t ZQPackByteVector(void* dst, const std::vector<unsigned char>& bytes) {
  const auto count = static_cast<uint32_t>(bytes.size());
  auto* p = static_cast<unsigned char*>(dst);
  ZQPlatform::ZQPackBigEndian(p, &count, 4, 1);
  if (count) std::memcpy(p + 4, bytes.data(), count);
  return 4 + count;
}

uint32_t ZQWriteByteVector(ZQPlatform::zqostream& out, const std::vector<unsigned char>& bytes) {
  const auto count = static_cast<uint32_t>(bytes.size());
  ZQPlatform::ZQWriteBigEndian(out, &count, 4, 1);
  if (count) ZQPlatform::ZQWriteBigEndian(out, bytes.data(), 1, count);
  return 4 + count;
}

uint32_t ZQUnpackByteVector(const void* src, std::vector<unsigned char>& bytes) {
  // UINT32_MAX as the limit means the source is not bounded.
  return ZQUnpackByteVector(src, bytes, UINT32_MAX);
}

// Fewer than 4 available bytes yields 0 and an empty list. A count larger than the rest is cut
// back; for example, a count of 10 with 8 available reads 4 bytes and returns 8.
uint32_t ZQUnpackByteVector(const void* src, std::vector<unsigned char>& bytes, uint32_t available) {
  bytes.clear();
  if (available < 4) return 0;
  uint32_t count = 0;
  const auto* p = static_cast<const unsigned char*>(src);
  ZQPlatform::ZQUnpackBigEndian(p, &count, 4, 1);
  const uint32_t n = std::min(count, available - 4);
  bytes.assign(p + 4, p + 4 + n);
  return 4 + n;
}

// Returns 0 when the count itself is incomplete. For example, a count of 200000 with 70000 bytes
// present reads one full piece and a short one, keeps 70000 bytes and returns 70004.
uint32_t ZQReadByteVector(ZQPlatform::zqistream& in, std::vector<unsigned char>& bytes) {
  bytes.clear();
  unsigned char countBytes[4];
  if (in.ReadBytes(countBytes, 4) != 4) return 0;
  uint32_t count = 0;
  ZQPlatform::ZQUnpackBigEndian(countBytes, &count, 4, 1);
  uint32_t done = 0;
  while (done < count) {
    const uint32_t want = std::min(kPiece, count - done);
    bytes.resize(done + want);
    const uint32_t got = in.ReadBytes(bytes.data() + done, want);
    done += got;
    if (got < want) {
      bytes.resize(done);
      break;
    }
  }
  return 4 + done;
}

// A colour travels as a count of 4 and its four bytes: 8 bytes in all.
uint32_t ZQPackColor(void* dst, const ZQColor& color) {
  return ZQPackByteVector(dst, std::vector<unsigned char>(color.GetBytes(), color.GetBytes() + 4));
}

uint32_t ZQWriteColor(ZQPlatform::zqostream& out, const ZQColor& color) {
  return ZQWriteByteVector(out, std::vector<unsigned char>(color.GetBytes(), color.GetBytes() + 4));
}

uint32_t ZQUnpackColor(const void* src, ZQColor& color) { return ZQUnpackColor(src, color, UINT32_MAX); }

// Returns the bytes consumed even when the list is rejected and the colour stays unchanged.
uint32_t ZQUnpackColor(const void* src, ZQColor& color, uint32_t available) {
  std::vector<unsigned char> bytes;
  const uint32_t used = ZQUnpackByteVector(src, bytes, available);
  ApplyColorBytes(bytes, color);
  return used;
}

uint32_t ZQReadColor(ZQPlatform::zqistream& in, ZQColor& color) {
  std::vector<unsigned char> bytes;
  const uint32_t used = ZQReadByteVector(in, bytes);
  ApplyColorBytes(bytes, color);
  return used;
}

}  // namespace ZQSystem
