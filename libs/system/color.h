#pragma once
// ZQColor: red, green, blue and alpha bytes (white and opaque by default),
// with conversions from and to floating-point components, a packed 32-bit
// form (the four bytes as they lie in memory), the text "#rrggbb" or
// "#rrggbbaa", and a binary form as a counted byte list: a 32-bit
// big-endian count (4) and the four bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace ZQPlatform {
class zqistream;
class zqostream;
}  // namespace ZQPlatform

namespace ZQSystem {

class ZQColor {
 public:
  ZQColor() = default;
  ZQColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) : m_bytes{r, g, b, a} {}
  explicit ZQColor(uint32_t packed) { SetPacked(packed); }

  void SetPacked(uint32_t packed);
  uint32_t GetPacked() const;

  unsigned char GetRed() const { return m_bytes[0]; }
  unsigned char GetGreen() const { return m_bytes[1]; }
  unsigned char GetBlue() const { return m_bytes[2]; }
  unsigned char GetAlpha() const { return m_bytes[3]; }
  void SetRed(unsigned char v) { m_bytes[0] = v; }
  void SetGreen(unsigned char v) { m_bytes[1] = v; }
  void SetBlue(unsigned char v) { m_bytes[2] = v; }
  void SetAlpha(unsigned char v) { m_bytes[3] = v; }
  void SetRGB(unsigned char r, unsigned char g, unsigned char b) {
    m_bytes[0] = r;
    m_bytes[1] = g;
    m_bytes[2] = b;
  }
  void SetRGBA(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    SetRGB(r, g, b);
    m_bytes[3] = a;
  }
  // The four bytes red, green, blue, alpha.
  const unsigned char* GetBytes() const { return m_bytes; }

  bool operator==(const ZQColor& o) const { return GetPacked() == o.GetPacked(); }
  bool operator!=(const ZQColor& o) const { return !(*this == o); }
  ZQColor* CreateCopy() const { return new ZQColor(*this); }

  // "#" and two lower-case hexadecimal digits per component.
  std::string GetText(bool withAlpha = false) const;
  // Reads "#rrggbb" or "#rrggbbaa". An empty or malformed text is reported
  // at the error level (fatal while errors are fatal).
  ZQColor& SetText(const std::string& text);
  ZQColor& SetText(const char* text);

 private:
  unsigned char m_bytes[4] = {255, 255, 255, 255};
};

inline constexpr unsigned ZQColorSize() { return 4; }

// Components from floats in [0, 1]: the integer part of x * 255, kept to
// its low 8 bits.
ZQColor ZQColorFromDouble(double r, double g, double b);
ZQColor ZQColorFromDouble(double r, double g, double b, double a);
void ZQSetColor(ZQColor& color, double r, double g, double b);
void ZQSetColor(ZQColor& color, double r, double g, double b, double a);
void ZQGetColor(const ZQColor& color, float& r, float& g, float& b);
void ZQGetColor(const ZQColor& color, float& r, float& g, float& b, float& a);
void ZQGetColor(const ZQColor& color, double& r, double& g, double& b);
void ZQGetColor(const ZQColor& color, double& r, double& g, double& b, double& a);
uint32_t ZQPackRGBA(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
void ZQUnpackRGBA(uint32_t packed, unsigned char* out);

// Counted byte lists. The writers return 4 + count. The readers return the
// bytes consumed: a list cut short by the end of the data keeps the bytes
// that were there (fewer than the count says).
uint32_t ZQPackByteVector(void* dst, const std::vector<unsigned char>& bytes);
uint32_t ZQWriteByteVector(ZQPlatform::zqostream& out, const std::vector<unsigned char>& bytes);
// Trusts the buffer to hold the whole list; use the sized form where the
// buffer's length is known.
uint32_t ZQUnpackByteVector(const void* src, std::vector<unsigned char>& bytes);
uint32_t ZQUnpackByteVector(const void* src, std::vector<unsigned char>& bytes, uint32_t available);
uint32_t ZQReadByteVector(ZQPlatform::zqistream& in, std::vector<unsigned char>& bytes);

// A colour as a byte list of its four bytes: 8.
uint32_t ZQPackColor(void* dst, const ZQColor& color);
uint32_t ZQWriteColor(ZQPlatform::zqostream& out, const ZQColor& color);
// A list of exactly four bytes becomes the colour; any other list gives the
// warning "Bad ZQColor in read." and leaves the colour as it was.
uint32_t ZQUnpackColor(const void* src, ZQColor& color);
uint32_t ZQUnpackColor(const void* src, ZQColor& color, uint32_t available);
uint32_t ZQReadColor(ZQPlatform::zqistream& in, ZQColor& color);

}  // namespace ZQSystem
