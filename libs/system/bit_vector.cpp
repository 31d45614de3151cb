/*
 * Implements the bit vector. Storage switches between the inline word and a zero-filled word array
 * as SetSize crosses 32 bits. Every mutating path ends with the bits above the size clear, so
 * counting, searching, comparing and combining can work a whole word at a time. Bit counts come
 * from a compile-time byte table, and searches apply the lowest- or highest-bit builtins to the
 * first non-zero word. The hex form is written digit by digit through TestBit and read into a
 * scratch vector that replaces this one only when parsing succeeds.
 */
#include "system/bit_vector.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <new>

#include "system/error_handler.h"

namespace ZQSystem {

namespace {

// Number of set bits of every byte value.
constexpr std::array<unsigned char, 256> kByteCounts = [] {
  // Built at compile time by counting the bits of each byte value; for example, entry 0xB holds 3.
  std::array<unsigned char, 256> t{};
  for (unsigned v = 0; v < 256; ++v) {
    unsigned n = 0;
    for (unsigned b = v; b; b >>= 1) n += b & 1u;
    t[v] = static_cast<unsigned char>(n);
  }
  return t;
}();

// Sums the table entries of the four bytes; for example, 0x00010101 gives 3.
unsigned CountWord(uint32_t w) {
  return kByteCounts[w & 0xFFu] + kByteCounts[(w >> 8) & 0xFFu] + kByteCounts[(w >> 16) & 0xFFu] +
         kByteCounts[w >> 24];
}

// Index of the lowest / highest set bit of a non-zero word.
int LowBit(uint32_t w) { return __builtin_ctz(w); }
int HighBit(uint32_t w) { return 31 - __builtin_clz(w); }

// Zero-filled, so new words start with every bit clear. A failed allocation throws std::bad_alloc,
// so callers never get a null array.
uint32_t* AllocWords(uint32_t count) {
  auto* p = static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t)));
  if (!p) throw std::bad_alloc();
  return p;
}

enum Op { kAnd, kOr, kXor, kAndNot };

// Returns -1 for any other character. SetHex uses this to skip line feeds and separators.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

ZQBitVector::ZQBitVector(uint32_t size) { SetSize(size); }

// Allocates only when the size needs the heap; a vector of 32 bits or fewer copies just its inline
// word.
ZQBitVector::ZQBitVector(const ZQBitVector& other) : m_size(other.m_size) {
  if (m_size > 32) {
    m_words = AllocWords(WordCount());
    std::memcpy(m_words, other.m_words, WordCount() * sizeof(uint32_t));
  } else {
    m_word = other.m_word;
  }
}

ZQBitVector& ZQBitVector::operator=(const ZQBitVector& other) {
  if (this == &other) return *this;
  // Copy-and-swap: the temporary's destructor frees this vector's old array, and a throwing
  // allocation leaves this vector untouched.
  ZQBitVector copy(other);
  std::swap(m_word, copy.m_word);
  std::swap(m_words, copy.m_words);
  std::swap(m_size, copy.m_size);
  return *this;
}

ZQBitVector::~ZQBitVector() { std::free(m_words); }

void ZQBitVector::SetSize(uint32_t n) {
  const uint32_t oldCount = WordCount();
  const uint32_t newCount = (n + 31) / 32;
  // When moving back to the inline word, word 0 is the only word that survives, so it is kept and
  // the array is freed.
  if (n <= 32) {
    if (m_size > 32) {
      m_word = m_words[0];
      std::free(m_words);
      m_words = nullptr;
    }
  } else if (m_size <= 32) {
    uint32_t* words = AllocWords(newCount);
    words[0] = m_word;
    m_word = 0;
    m_words = words;
  } else if (newCount != oldCount) {
    auto* words = static_cast<uint32_t*>(std::realloc(m_words, newCount * sizeof(uint32_t)));
    if (!words) throw std::bad_alloc();
    if (newCount > oldCount) std::memset(words + oldCount, 0, (newCount - oldCount) * sizeof(uint32_t));
    m_words = words;
  }
  // The size is set before ClearTail because ClearTail masks by the new size. For example,
  // shrinking from 70 to 40 bits keeps two words and masks word 1 to its low 8 bits.
  const bool shrinking = n < m_size;
  m_size = n;
  if (shrinking) ClearTail();
  // ClearTail does nothing for a size of 0, so an empty vector clears its inline word here.
  if (n == 0) m_word = 0;
}

void ZQBitVector::ClearTail() {
  const uint32_t r = m_size % 32;
  // A remainder of 0 means the last word is fully used and has no tail.
  if (m_size == 0 || r == 0) return;
  MutableWords()[WordCount() - 1] &= (uint32_t{1} << r) - 1;
}

bool ZQBitVector::TestBit(uint32_t i) const {
  // Bits at or beyond the size read as clear instead of being an error.
  if (i >= m_size) return false;
  return (Words()[i / 32] >> (i % 32)) & 1u;
}

void ZQBitVector::SetBit(uint32_t i) {
  if (i >= m_size) SetSize(i + 1);
  MutableWords()[i / 32] |= uint32_t{1} << (i % 32);
}

void ZQBitVector::ClearBit(uint32_t i) {
  // A bit beyond the size is already 0, so clearing it does nothing.
  if (i < m_size) MutableWords()[i / 32] &= ~(uint32_t{1} << (i % 32));
}

void ZQBitVector::FlipAll() {
  uint32_t* w = MutableWords();
  for (uint32_t k = 0, n = WordCount(); k < n; ++k) w[k] = ~w[k];
  // Inverting whole words also sets the tail bits, so they are cleared again.
  ClearTail();
}

uint32_t ZQBitVector::CountSetBits() const {
  const uint32_t* w = Words();
  uint32_t n = 0;
  for (uint32_t k = 0, c = WordCount(); k < c; ++k) n += CountWord(w[k]);
  return n;
}

// Because tail bits are always 0, padding bits are never reported as set.
int32_t ZQBitVector::FirstSetBit() const {
  const uint32_t* w = Words();
  for (uint32_t k = 0, c = WordCount(); k < c; ++k)
    if (w[k]) return static_cast<int32_t>(k * 32 + LowBit(w[k]));
  return -1;
}

int32_t ZQBitVector::LastSetBit() const {
  const uint32_t* w = Words();
  for (uint32_t k = WordCount(); k-- > 0;)
    if (w[k]) return static_cast<int32_t>(k * 32 + HighBit(w[k]));
  return -1;
}

// The start word is masked to bits from i + 1 up. For example, i = 5 keeps bits 6 to 31 of word 0,
// and later words are taken whole.
int32_t ZQBitVector::NextSetBit(uint32_t i) const {
  if (i >= m_size) return -1;
  const uint32_t start = i + 1;
  if (start >= m_size) return -1;
  const uint32_t* w = Words();
  uint32_t k = start / 32;
  uint32_t word = w[k] & (~uint32_t{0} << (start % 32));
  for (const uint32_t c = WordCount();;) {
    if (word) return static_cast<int32_t>(k * 32 + LowBit(word));
    if (++k >= c) return -1;
    word = w[k];
  }
}

// The start word is masked to bits up to i - 1. For example, i = 40 gives word 1 masked to 0xFF.
// When the remainder is 31 the full mask is used, because shifting by 32 is undefined.
int32_t ZQBitVector::PrevSetBit(uint32_t i) const {
  if (i >= m_size) return LastSetBit();
  if (i == 0) return -1;
  const uint32_t end = i - 1;  // highest candidate
  const uint32_t* w = Words();
  uint32_t k = end / 32;
  const uint32_t r = end % 32;
  uint32_t word = w[k] & (r == 31 ? ~uint32_t{0} : (uint32_t{1} << (r + 1)) - 1);
  for (;;) {
    if (word) return static_cast<int32_t>(k * 32 + HighBit(word));
    if (k == 0) return -1;
    word = w[--k];
  }
}

// The vector first grows, so every word of the other vector has a partner. The other vector's
// missing words count as 0, which leaves this vector's upper words unchanged under or, xor and
// and-not.
ZQBitVector& ZQBitVector::Combine(const ZQBitVector& other, int op) {
  if (m_size < other.m_size) SetSize(other.m_size);
  uint32_t* w = MutableWords();
  const uint32_t* o = other.Words();
  const uint32_t oc = other.WordCount();
  for (uint32_t k = 0; k < oc; ++k) {
    switch (op) {
      case kAnd: w[k] &= o[k]; break;
      case kOr: w[k] |= o[k]; break;
      case kXor: w[k] ^= o[k]; break;
      default: w[k] &= ~o[k]; break;
    }
  }
  // Under and, words with no partner in the other vector must become 0.
  if (op == kAnd)
    for (uint32_t k = oc, c = WordCount(); k < c; ++k) w[k] = 0;
  return *this;
}

ZQBitVector& ZQBitVector::operator&=(const ZQBitVector& other) { return Combine(other, kAnd); }
ZQBitVector& ZQBitVector::operator|=(const ZQBitVector& other) { return Combine(other, kOr); }
ZQBitVector& ZQBitVector::operator^=(const ZQBitVector& other) { return Combine(other, kXor); }
ZQBitVector& ZQBitVector::AndNot(const ZQBitVector& other) { return Combine(other, kAndNot); }

ZQBitVector ZQBitVector::operator~() const {
  ZQBitVector r(*this);
  r.FlipAll();
  return r;
}
ZQBitVector ZQBitVector::operator&(const ZQBitVector& other) const { return ZQBitVector(*this) &= other; }
ZQBitVector ZQBitVector::operator|(const ZQBitVector& other) const { return ZQBitVector(*this) |= other; }
ZQBitVector ZQBitVector::operator^(const ZQBitVector& other) const { return ZQBitVector(*this) ^= other; }
ZQBitVector ZQBitVector::AndNotCopy(const ZQBitVector& other) const { return ZQBitVector(*this).AndNot(other); }

bool ZQBitVector::operator==(const ZQBitVector& other) const {
  // A byte comparison of the words is enough only because both vectors keep their tail bits clear.
  return m_size == other.m_size && std::memcmp(Words(), other.Words(), WordCount() * sizeof(uint32_t)) == 0;
}

// The shorter vector's missing words count as 0. For example, 0110 against 0011 gives 1 shared bit
// out of 3, which is about 0.333.
double ZQBitVector::Tanimoto(const ZQBitVector& other) const {
  const uint32_t* a = Words();
  const uint32_t* b = other.Words();
  const uint32_t ac = WordCount(), bc = other.WordCount();
  uint64_t both = 0, either = 0;
  for (uint32_t k = 0, c = ac > bc ? ac : bc; k < c; ++k) {
    const uint32_t x = k < ac ? a[k] : 0, y = k < bc ? b[k] : 0;
    both += CountWord(x & y);
    either += CountWord(x | y);
  }
  return either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
}

void ZQGetBitCounts(const ZQBitVector& a, const ZQBitVector& b, unsigned& onlyA, unsigned& onlyB, unsigned& both) {
  onlyA = onlyB = both = 0;
  if (a.GetSize() != b.GetSize()) {
    ZQGlobalErrorHandler.Warning("ZQGetBitCounts: different bit vector size %d != %d", static_cast<int>(a.GetSize()),
                                 static_cast<int>(b.GetSize()));
    return;
  }
  const uint32_t* x = a.Words();
  const uint32_t* y = b.Words();
  for (uint32_t k = 0, c = a.WordCount(); k < c; ++k) {
    onlyA += CountWord(x[k] & ~y[k]);
    onlyB += CountWord(y[k] & ~x[k]);
    both += CountWord(x[k] & y[k]);
  }
}

void ZQGetBitCounts(const ZQBitVector& a, const ZQBitVector& b, unsigned& onlyA, unsigned& onlyB, unsigned& both,
                    unsigned& neither) {
  neither = 0;
  ZQGetBitCounts(a, b, onlyA, onlyB, both);
  // Whatever is not counted in the other three groups is set in neither; for example, size 10 with
  // 2, 3 and 1 gives 4.
  if (a.GetSize() == b.GetSize()) neither = a.GetSize() - onlyA - onlyB - both;
}

namespace ZQFP {
// Indexed by the padding-bit count, so 0 padding bits maps to the last letter, 'J' or 'N'.
char ZQMakeHex(uint32_t paddingBits, bool reversed) {
  static const char kForward[] = {'J', 'G', 'H', 'I'};
  static const char kReversed[] = {'N', 'K', 'L', 'M'};
  if (paddingBits > 3) {
    ZQGlobalErrorHandler.Warning("ZQFP::ZQMakeHex, invalid num_extra_bits %d", static_cast<int>(paddingBits));
    return 'Z';
  }
  return reversed ? kReversed[paddingBits] : kForward[paddingBits];
}
}  // namespace ZQFP

// For example, a size of 10 gives three digits for bits 0-3, 4-7 and 8-9, then 'H' for 2 padding
// bits. An empty vector gives just 'J'.
bool ZQBitVectorToHex(std::string& out, const ZQBitVector& bits, uint32_t lineLength) {
  static const char kDigits[] = "0123456789ABCDEF";
  out.clear();
  const uint32_t size = bits.GetSize();
  uint32_t onLine = 0;
  // Breaks before a digit, or before the final letter, once the line is full, so the letter can
  // start a line of its own.
  auto breakLine = [&] {
    if (lineLength != 0 && onLine == lineLength) {
      out += '\n';
      onLine = 0;
    }
  };
  for (uint32_t i = 0; i < size; i += 4) {
    unsigned v = 0;
    for (uint32_t b = 0; b < 4 && i + b < size; ++b)
      if (bits.TestBit(i + b)) v |= 1u << b;
    breakLine();
    out += kDigits[v];
    ++onLine;
  }
  breakLine();
  const uint32_t r = size % 4;
  out += ZQFP::ZQMakeHex(r == 0 ? 0 : 4 - r, false);
  return true;
}

bool ZQBitVector::GetHex(std::string& out) const { return ZQBitVectorToHex(out, *this, 0); }

bool ZQBitVector::SetHex(const std::string& text) {
  if (text.empty()) {
    SetSize(0);
    return true;
  }
  const char last = text.back();
  // Without a final letter, every character is read as a digit, last to first, with no padding.
  bool reversed = true;
  uint32_t padding = 0;
  size_t digitsEnd = text.size();
  if (last >= 'G' && last <= 'J') {
    reversed = false;
    padding = last == 'J' ? 0 : static_cast<uint32_t>(last - 'G' + 1);
    --digitsEnd;
  } else if (last >= 'K' && last <= 'N') {
    padding = last == 'N' ? 0 : static_cast<uint32_t>(last - 'K' + 1);
    --digitsEnd;
  }
  std::string values;  // one digit value per hexadecimal digit, in reading order
  values.reserve(digitsEnd);
  for (size_t k = 0; k < digitsEnd; ++k) {
    const char c = text[reversed ? digitsEnd - 1 - k : k];
    const int v = HexValue(c);
    if (v >= 0) values += static_cast<char>(v);
  }
  const uint64_t total = uint64_t{4} * values.size();
  // Padding larger than the digits supply, or a size beyond 32 bits, rejects the text.
  if (total < padding || total - padding > UINT32_MAX) return false;
  const uint32_t n = static_cast<uint32_t>(total - padding);
  // The result is built in a scratch vector, so a rejected text leaves this vector unchanged.
  ZQBitVector bits(0);
  bits.SetSize(n);
  uint32_t* w = bits.MutableWords();
  // For example, "A5H" gives digit values 10 and 5 and n = 6, which sets bits 1, 3 and 4; bit 6 of
  // the 5 is padding and is skipped.
  for (uint32_t i = 0; i < n; ++i)
    if ((static_cast<unsigned>(values[i / 4]) >> (i % 4)) & 1u) w[i / 32] |= uint32_t{1} << (i % 32);
  *this = bits;
  return true;
}

// A null text is read as empty, which leaves a vector of size 0.
void ZQBitVector::SetHex(const char* text) { SetHex(std::string(text ? text : "")); }

}  // namespace ZQSystem
