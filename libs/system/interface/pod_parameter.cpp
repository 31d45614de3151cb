/*
 * Implements the typed parameter layer for float, double, int, unsigned int, bool and std::string.
 * A Traits specialization per type supplies text conversion, canonical text and a binary element
 * form, and ZQPODParameter goes through it everywhere. Text setters convert the caller's text and
 * hand the canonical text down to ZQTypedParameterImpl. Typed setters check legality and then
 * update both the text and the typed deque, while Load rebuilds a deque from the texts. HasValue
 * and HasDefault answer from the typed deques; the binary form stores the two deques as blocks
 * whose kind byte tells the reader whether to swap byte order.
 */
#include "system/interface/pod_parameter.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/string_utils.h"
#include "system/error_handler.h"
#include "system/interface/stl_iter.h"

namespace ZQSystem {

namespace {

// Kind byte of a binary block; bits of a block written elsewhere that tell
// its byte order (0x40 count and integers swapped, 0x80 floating point
// swapped; 0x20 carries nothing here).
constexpr unsigned char kBlockKind = 0x01;
// The kind sits in the low five bits; the higher bits carry byte-order flags and are ignored when
// matching the kind.
constexpr unsigned char kKindMask = 0x1f;
constexpr unsigned char kSwapIntegers = 0x40;
constexpr unsigned char kSwapFloats = 0x80;

// Decimal number syntax only: the words inf, infinity and nan and
// hexadecimal numbers, which the C library would also read, are refused, so
// that the canonical text of an infinity or NaN never converts back.
bool IsDecimalNumberText(const std::string& text) {
  // Only the characters are checked; whether they form a number is left to the platform converter.
  // E.g. 1e2 passes, nan fails on n and 0x10 on x. strchr also finds the terminator, hence the
  // separate '\0' test.
  for (char c : text)
    if (std::strchr("0123456789+-.eE \t\n\v\f\r", c) == nullptr || c == '\0') return false;
  return true;
}

uint32_t SwapWord(uint32_t v) {
  // Reverses byte order: 0x11223344 becomes 0x44332211.
  return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

uint64_t SwapDoubleWord(uint64_t v) {
  // Swaps each half and exchanges the halves, reversing all eight bytes.
  return (uint64_t(SwapWord(uint32_t(v))) << 32) | SwapWord(uint32_t(v >> 32));
}

uint32_t LoadWord(const unsigned char* p, bool swap) {
  uint32_t v;
  // memcpy rather than a pointer cast, since p points into a byte buffer at any offset.
  std::memcpy(&v, p, 4);
  return swap ? SwapWord(v) : v;
}

void StoreWord(unsigned char* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Per value type: conversion of texts, canonical text and binary element.
template <class T>
struct Traits;

// Read in every Traits returns the bytes consumed, or 0 when too few are available, which
// ReadBlock treats as a short block.
template <>
struct Traits<float> {
  static bool FromText(const std::string& text, float& out) {
    if (!IsDecimalNumberText(text)) {
      // A refused text leaves 0 in out, as the bool form leaves false.
      out = 0;
      return false;
    }
    return ZQPlatform::ZQStringToFloat(text, out);
  }
  static std::string ToText(float value) {
    std::string text;
    // Fixed notation with six decimals: 1e2 becomes the canonical text 100.000000.
    ZQPlatform::ZQDoubleToString(static_cast<double>(value), text, 'f', 6);
    return text;
  }
  static size_t Size(float) { return 4; }
  static void Write(unsigned char* p, float value) { std::memcpy(p, &value, 4); }
  static size_t Read(const unsigned char* p, size_t available, unsigned char kind, float& out) {
    if (available < 4) return 0;
    uint32_t bits = LoadWord(p, (kind & kSwapFloats) != 0);
    std::memcpy(&out, &bits, 4);
    return 4;
  }
};

template <>
struct Traits<double> {
  static bool FromText(const std::string& text, double& out) {
    if (!IsDecimalNumberText(text)) {
      out = 0;
      return false;
    }
    return ZQPlatform::ZQStringToDouble(text, out);
  }
  static std::string ToText(double value) {
    std::string text;
    ZQPlatform::ZQDoubleToString(value, text, 'f', 12);
    return text;
  }
  static size_t Size(double) { return 8; }
  static void Write(unsigned char* p, double value) { std::memcpy(p, &value, 8); }
  static size_t Read(const unsigned char* p, size_t available, unsigned char kind, double& out) {
    if (available < 8) return 0;
    uint64_t bits;
    std::memcpy(&bits, p, 8);
    // Both halves are swapped and exchanged only when the block's float flag is set.
    if (kind & kSwapFloats) bits = SwapDoubleWord(bits);
    std::memcpy(&out, &bits, 8);
    return 8;
  }
};

template <>
struct Traits<int> {
  static bool FromText(const std::string& text, int& out) {
    return ZQPlatform::ZQStringToInt(text, out, 10);
  }
  static std::string ToText(int value) { return ZQPlatform::ZQIntToString(value, 10); }
  static size_t Size(int) { return 4; }
  static void Write(unsigned char* p, int value) { std::memcpy(p, &value, 4); }
  static size_t Read(const unsigned char* p, size_t available, unsigned char kind, int& out) {
    if (available < 4) return 0;
    // The int is loaded as its unsigned bits and cast back, sharing the integer swap flag with
    // unsigned int.
    out = static_cast<int>(LoadWord(p, (kind & kSwapIntegers) != 0));
    return 4;
  }
};

template <>
struct Traits<unsigned int> {
  static bool FromText(const std::string& text, unsigned int& out) {
    return ZQPlatform::ZQStringToUInt(text, out, 10);
  }
  static std::string ToText(unsigned int value) {
    std::string text;
    ZQPlatform::ZQUInt64ToString(value, text, 10);
    return text;
  }
  static size_t Size(unsigned int) { return 4; }
  static void Write(unsigned char* p, unsigned int value) { std::memcpy(p, &value, 4); }
  static size_t Read(const unsigned char* p, size_t available, unsigned char kind,
                     unsigned int& out) {
    if (available < 4) return 0;
    out = LoadWord(p, (kind & kSwapIntegers) != 0);
    return 4;
  }
};

template <>
struct Traits<bool> {
  // A failed conversion yields false, as zero for the numeric types.
  static bool FromText(const std::string& text, bool& out) {
    out = false;
    return ZQPlatform::ZQStringToBool(text, out);
  }
  static std::string ToText(bool value) { return ZQPlatform::ZQBoolToString(value); }
  static size_t Size(bool) { return 1; }
  static void Write(unsigned char* p, bool value) { *p = value ? 1 : 0; }
  static size_t Read(const unsigned char* p, size_t available, unsigned char, bool& out) {
    if (available < 1) return 0;
    out = *p != 0;
    return 1;
  }
};

template <>
struct Traits<std::string> {
  static bool FromText(const std::string& text, std::string& out) {
    out = text;
    return true;
  }
  static std::string ToText(const std::string& value) { return value; }
  // Four-byte length, then the raw bytes: "ab" takes 6.
  static size_t Size(const std::string& value) { return 4 + value.size(); }
  static void Write(unsigned char* p, const std::string& value) {
    StoreWord(p, static_cast<uint32_t>(value.size()));
    if (!value.empty()) std::memcpy(p + 4, value.data(), value.size());
  }
  static size_t Read(const unsigned char* p, size_t available, unsigned char kind,
                     std::string& out) {
    if (available < 4) return 0;
    const uint32_t length = LoadWord(p, (kind & kSwapIntegers) != 0);
    // available is at least 4 here, so the subtraction cannot wrap; a length past the buffer end
    // makes the block short.
    if (length > available - 4) return 0;
    out.assign(reinterpret_cast<const char*>(p + 4), length);
    return 4 + size_t(length);
  }
};

template <class T>
size_t BlockSize(const std::deque<T>& list) {
  // 5 is the kind byte plus the four-byte count; e.g. ints {3, 7} take 5 + 8 = 13.
  size_t size = 5;
  for (const T& value : list) size += Traits<T>::Size(value);
  return size;
}

template <class T>
size_t WriteBlock(unsigned char* p, const std::deque<T>& list) {
  // No swap bits are set: the count and elements go out in this machine's byte order.
  p[0] = kBlockKind;
  StoreWord(p + 1, static_cast<uint32_t>(list.size()));
  size_t at = 5;
  for (const T& value : list) {
    Traits<T>::Write(p + at, value);
    at += Traits<T>::Size(value);
  }
  return at;
}

enum class BlockResult { kRead, kWrongKind, kShort };

// Reads one block at buffer[at..length) into `list`. The list is replaced
// only when the whole block could be read; `at` then moves past it.
template <class T>
BlockResult ReadBlock(const unsigned char* buffer, size_t length, size_t& at, std::deque<T>& list) {
  // At or past the end is short before any byte is read, which also covers a null buffer given
  // length 0.
  if (at >= length) return BlockResult::kShort;
  const unsigned char kind = buffer[at];
  // The kind is checked before the length, so a wrong kind byte is reported even in a block cut
  // short.
  if ((kind & kKindMask) != kBlockKind) return BlockResult::kWrongKind;
  if (length - at < 5) return BlockResult::kShort;
  const uint32_t count = LoadWord(buffer + at + 1, (kind & kSwapIntegers) != 0);
  size_t pos = at + 5;
  // Every element takes at least one byte: a count beyond the rest of the
  // buffer is impossible, whatever the elements.
  if (count > length - pos) return BlockResult::kShort;
  // Elements collect in a temporary, so a failure part-way leaves list and at as they were.
  std::deque<T> read;
  for (uint32_t i = 0; i < count; ++i) {
    T value{};
    const size_t used = Traits<T>::Read(buffer + pos, length - pos, kind, value);
    if (used == 0) return BlockResult::kShort;
    read.push_back(std::move(value));
    pos += used;
  }
  list.swap(read);
  at = pos;
  return BlockResult::kRead;
}

// The canonical text of the value a text converts to; false when it does
// not convert.
template <class T>
bool CanonicalText(const std::string& text, std::string& canonical) {
  T value;
  // A round trip through the value: float text 1e2 yields canonical 100.000000.
  if (!Traits<T>::FromText(text, value)) return false;
  canonical = Traits<T>::ToText(value);
  return true;
}

template <class T>
bool Equal(const T& a, const T& b) {
  return a == b;
}

}  // namespace

template <class T>
bool ZQPODParameter<T>::SetValue(const std::string& text) {
  std::string canonical;
  // The base stores text only after conversion succeeded; the typed deque stays as it was until
  // LoadValue.
  return CanonicalText<T>(text, canonical) && ZQTypedParameterImpl<T>::SetValue(canonical);
}

template <class T>
bool ZQPODParameter<T>::SetDefault(const std::string& text) {
  std::string canonical;
  return CanonicalText<T>(text, canonical) && ZQTypedParameterImpl<T>::SetDefault(canonical);
}

template <class T>
bool ZQPODParameter<T>::AddValue(const std::string& text) {
  std::string canonical;
  return CanonicalText<T>(text, canonical) && ZQTypedParameterImpl<T>::AddValue(canonical);
}

template <class T>
bool ZQPODParameter<T>::AddDefault(const std::string& text) {
  std::string canonical;
  return CanonicalText<T>(text, canonical) && ZQTypedParameterImpl<T>::AddDefault(canonical);
}

template <class T>
bool ZQPODParameter<T>::ClearValues() {
  // Both the base texts and the typed deque are cleared, since HasValue reads only the typed one.
  ZQTypedParameterImpl<T>::ClearValues();
  m_typed_values.clear();
  return true;
}

template <class T>
bool ZQPODParameter<T>::ClearDefaults() {
  ZQTypedParameterImpl<T>::ClearDefaults();
  m_typed_defaults.clear();
  return true;
}

template <class T>
bool ZQPODParameter<T>::HasValue(unsigned i) const {
  // Counts the typed deque, not the texts: a text set by SetValue is seen here only after
  // LoadValue or a typed setter.
  return i < m_typed_values.size();
}

template <class T>
bool ZQPODParameter<T>::HasDefault(unsigned i) const {
  return i < m_typed_defaults.size();
}

template <class T>
bool ZQPODParameter<T>::LoadList(const std::vector<std::string>& texts, std::deque<T>& list) {
  // All or nothing: int texts 1, x, 3 leave the list empty and return false.
  list.clear();
  for (const std::string& text : texts) {
    T value;
    if (!Traits<T>::FromText(text, value)) {
      list.clear();
      return false;
    }
    list.push_back(std::move(value));
  }
  return true;
}

template <class T>
bool ZQPODParameter<T>::LoadValue() {
  return LoadList(this->ValueTexts(), m_typed_values);
}

template <class T>
bool ZQPODParameter<T>::LoadDefault() {
  return LoadList(this->DefaultTexts(), m_typed_defaults);
}

template <class T>
bool ZQPODParameter<T>::IsLegal(const std::string& text) const {
  T value;
  if (!Traits<T>::FromText(text, value)) return false;
  return IsLegalValue(value);
}

template <class T>
bool ZQPODParameter<T>::HasSetting(const std::string& text) const {
  T value;
  if (!Traits<T>::FromText(text, value)) return false;
  // Values take precedence; defaults are searched only when no typed value is held.
  const std::deque<T>& settings = m_typed_values.empty() ? m_typed_defaults : m_typed_values;
  for (const T& setting : settings)
    if (Equal(setting, value)) return true;
  return false;
}

template <class T>
int ZQPODParameter<T>::BinarySize() const {
  // Matches what WriteBinary writes: int values {5} and no defaults give 9 + 5 = 14.
  return static_cast<int>(BlockSize(m_typed_values) + BlockSize(m_typed_defaults));
}

template <class T>
int ZQPODParameter<T>::WriteBinary(unsigned char* buffer, unsigned length) const {
  const size_t size = BlockSize(m_typed_values) + BlockSize(m_typed_defaults);
  // Nothing is written unless both blocks fit; 0 then signals failure.
  if (buffer == nullptr || size > length) return 0;
  size_t at = WriteBlock(buffer, m_typed_values);
  at += WriteBlock(buffer + at, m_typed_defaults);
  return static_cast<int>(at);
}

template <class T>
int ZQPODParameter<T>::ReadBinary(const unsigned char* buffer, unsigned length) {
  // A null buffer reads as empty, so the first ReadBlock reports short at offset 0.
  if (buffer == nullptr) length = 0;
  size_t at = 0;
  // Values then defaults, the order WriteBinary uses; a values block already read stays in place
  // if the defaults block then fails.
  for (std::deque<T>* list : {&m_typed_values, &m_typed_defaults}) {
    switch (ReadBlock(buffer, length, at, *list)) {
      case BlockResult::kRead:
        break;
      case BlockResult::kWrongKind:
        // Offset just past the unexpected kind byte.
        return static_cast<int>(at + 1);
      case BlockResult::kShort:
        // Offset at which the incomplete block began.
        return static_cast<int>(at);
    }
  }
  return static_cast<int>(at);
}

template <class T>
bool ZQPODParameter<T>::AddTypedValue(const T& value) {
  if (!IsLegalValue(value)) return false;
  // AddValue converts the canonical text again; the deque receives the caller's value itself, so a
  // float 0.1234567 is held as given while its text reads 0.123457.
  if (!AddValue(Traits<T>::ToText(value))) return false;
  m_typed_values.push_back(value);
  return true;
}

template <class T>
bool ZQPODParameter<T>::AddTypedDefault(const T& value) {
  if (!IsLegalValue(value)) return false;
  if (!AddDefault(Traits<T>::ToText(value))) return false;
  m_typed_defaults.push_back(value);
  return true;
}

template <class T>
bool ZQPODParameter<T>::SetTypedValue(const T& value) {
  if (!IsLegalValue(value)) return false;
  // The old values go before the new text is set, so a SetValue failure leaves no values at all.
  ClearValues();
  if (!SetValue(Traits<T>::ToText(value))) return false;
  m_typed_values.push_back(value);
  return true;
}

template <class T>
bool ZQPODParameter<T>::SetTypedDefault(const T& value) {
  if (!IsLegalValue(value)) return false;
  ClearDefaults();
  if (!SetDefault(Traits<T>::ToText(value))) return false;
  m_typed_defaults.push_back(value);
  return true;
}

template <class T>
bool ZQPODParameter<T>::GetTypedValue(T& out, unsigned i) const {
  if (!HasValue(i)) return false;
  // An index beyond the typed deque returns false and leaves out untouched.
  out = m_typed_values[i];
  return true;
}

template <class T>
bool ZQPODParameter<T>::GetTypedDefault(T& out, unsigned i) const {
  if (!HasDefault(i)) return false;
  out = m_typed_defaults[i];
  return true;
}

template <class T>
ZQIterBase<const T>* ZQPODParameter<T>::GetTypedValues() const {
  // The iterator is given the address of the member deque, not a copy.
  return new ZQSTLIter<ConstIterGuts<std::deque<T>>>(&m_typed_values);
}

template <class T>
ZQIterBase<const T>* ZQPODParameter<T>::GetTypedDefaults() const {
  return new ZQSTLIter<ConstIterGuts<std::deque<T>>>(&m_typed_defaults);
}

// Range rule: an end that is exactly "inf" or "-inf" is open; any other end
// must convert. False when the range is invalid; otherwise `in_range` tells
// whether the value lies in it (both ends included, in either order).
template <class T>
bool ZQPODParameter<T>::InRange(const ZQParameterRange& range, const T& value,
                                bool& in_range) const {
  const std::string& a = range.first;
  const std::string& b = range.second;
  const bool b_open = b == "inf" || b == "-inf";
  // An open first end turns the other end into a one-sided bound: (inf, 3) means value >= 3,
  // (-inf, 3) means value <= 3; both ends open is invalid.
  if (a == "inf" || a == "-inf") {
    T y;
    if (b_open || !Traits<T>::FromText(b, y)) return false;
    in_range = a == "inf" ? value >= y : value <= y;
    return true;
  }
  T x;
  if (!Traits<T>::FromText(a, x)) return false;
  if (b == "inf") {
    in_range = value >= x;
    return true;
  }
  if (b == "-inf") {
    in_range = value <= x;
    return true;
  }
  T y;
  if (!Traits<T>::FromText(b, y)) return false;
  // Ends may come in either order: (10, 2) with value 5 gives 2 <= 5 <= 10, so in range.
  in_range = y > x ? (x <= value && value <= y) : (y <= value && value <= x);
  return true;
}

template <class T>
bool ZQPODParameter<T>::IsLegalValue(const T& value) const {
  const std::string name = this->GetName();
  // An illegal match or illegal range refuses the value before any legal setting is consulted.
  for (const std::string& text : this->IllegalValueTexts()) {
    T illegal;
    if (!Traits<T>::FromText(text, illegal))
      ZQGlobalErrorHandler.Error("Cannot interpret illegal value %s, of parameter %s", text.c_str(),
                                 name.c_str());
    if (Equal(illegal, value)) return false;
  }
  for (const ZQParameterRange& range : this->IllegalRangeTexts()) {
    bool in_range = false;
    // An unreadable range refuses the value as well as being reported.
    if (!InRange(range, value, in_range)) {
      ZQGlobalErrorHandler.Error("Invalid illegal range for parameter %s is (%s to %s)",
                                 name.c_str(), range.first.c_str(), range.second.c_str());
      return false;
    }
    if (in_range) return false;
  }
  // With no legal values or ranges, anything not ruled out is legal; with any, the value must
  // match one of them.
  if (this->LegalValueTexts().empty() && this->LegalRangeTexts().empty()) return true;
  for (const std::string& text : this->LegalValueTexts()) {
    T legal;
    if (!Traits<T>::FromText(text, legal))
      ZQGlobalErrorHandler.Error("Cannot interpret legal value %s, of parameter %s", text.c_str(),
                                 name.c_str());
    if (Equal(legal, value)) return true;
  }
  for (const ZQParameterRange& range : this->LegalRangeTexts()) {
    bool in_range = false;
    if (!InRange(range, value, in_range)) {
      ZQGlobalErrorHandler.Error("Invalid legal range for parameter %s is (%s to %s)", name.c_str(),
                                 range.first.c_str(), range.second.c_str());
      return false;
    }
    if (in_range) return true;
  }
  // Legal settings exist but none matched.
  return false;
}

// The six types the header declares extern; the template bodies are compiled only here.
template class ZQPODParameter<float>;
template class ZQPODParameter<double>;
template class ZQPODParameter<int>;
template class ZQPODParameter<unsigned int>;
template class ZQPODParameter<bool>;
template class ZQPODParameter<std::string>;

}  // namespace ZQSystem
