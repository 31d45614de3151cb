#pragma once
// ZQBitVector: a growable array of bits. Up to 32 bits live inside the
// object; larger vectors keep ceil(size / 32) heap words. Bit i is bit
// i mod 32 of word i div 32. Every bit at or beyond the size is 0, which the
// whole-word operations below rely on.
//
// The hexadecimal text form: one digit per group of four bits (the first
// digit holds bits 0 to 3, bit 0 as its least significant bit), a last digit
// for the remaining bits, and a final letter that gives the number of
// padding bits in that digit: G-J forward (1, 2, 3, 0 padding bits), K-N
// reversed (digits read last to first).

#include <cstdint>
#include <string>

namespace ZQSystem {

class ZQBitVector {
 public:
  explicit ZQBitVector(uint32_t size = 32);
  ZQBitVector(const ZQBitVector& other);
  ZQBitVector& operator=(const ZQBitVector& other);
  virtual ~ZQBitVector();

  uint32_t GetSize() const { return m_size; }
  // Grows with clear bits, or shrinks clearing every bit from n on.
  void SetSize(uint32_t n);

  bool TestBit(uint32_t i) const;
  // Grows to i + 1 bits when i lies beyond the size, then sets bit i.
  void SetBit(uint32_t i);
  void ClearBit(uint32_t i);
  // Inverts every bit below the size.
  void FlipAll();

  uint32_t CountSetBits() const;
  // Indices of set bits; -1 when there is none.
  int32_t FirstSetBit() const;
  int32_t LastSetBit() const;
  // The lowest set bit above i (-1 when none or when i is beyond the size).
  int32_t NextSetBit(uint32_t i) const;
  // The highest set bit below i; LastSetBit when i is beyond the size.
  int32_t PrevSetBit(uint32_t i) const;

  // A shorter vector first grows to the other's size. Only &= clears the
  // words beyond the other vector.
  ZQBitVector& operator&=(const ZQBitVector& other);
  ZQBitVector& operator|=(const ZQBitVector& other);
  ZQBitVector& operator^=(const ZQBitVector& other);
  // this = this and not other.
  ZQBitVector& AndNot(const ZQBitVector& other);

  ZQBitVector operator~() const;
  ZQBitVector operator&(const ZQBitVector& other) const;
  ZQBitVector operator|(const ZQBitVector& other) const;
  ZQBitVector operator^(const ZQBitVector& other) const;
  ZQBitVector AndNotCopy(const ZQBitVector& other) const;

  bool operator==(const ZQBitVector& other) const;
  bool operator!=(const ZQBitVector& other) const { return !(*this == other); }

  // |A and B| / |A or B|, the shorter vector padded with clear bits; 1.0
  // when neither has a set bit.
  double Tanimoto(const ZQBitVector& other) const;

  // The hexadecimal text without line breaks; true.
  bool GetHex(std::string& out) const;
  // Sets the vector from a hexadecimal text; false (vector unchanged) when
  // the text holds fewer bits than its padding letter removes.
  bool SetHex(const std::string& text);
  void SetHex(const char* text);

  // The words (ceil(size / 32) of them).
  const uint32_t* Words() const { return m_size > 32 ? m_words : &m_word; }
  uint32_t WordCount() const { return (m_size + 31) / 32; }

 private:
  uint32_t* MutableWords() { return m_size > 32 ? m_words : &m_word; }
  // Clears the bits from the size on in the last word.
  void ClearTail();
  ZQBitVector& Combine(const ZQBitVector& other, int op);

  uint32_t m_word = 0;
  uint32_t* m_words = nullptr;
  uint32_t m_size = 0;
};

// Counts of bits set only in a, only in b, and in both; 0 each (with a
// warning) when the sizes differ.
void ZQGetBitCounts(const ZQBitVector& a, const ZQBitVector& b, unsigned& onlyA, unsigned& onlyB, unsigned& both);
// The same and the bits set in neither.
void ZQGetBitCounts(const ZQBitVector& a, const ZQBitVector& b, unsigned& onlyA, unsigned& onlyB, unsigned& both,
                    unsigned& neither);

// The text form with a line feed after every lineLength digits (0: none).
bool ZQBitVectorToHex(std::string& out, const ZQBitVector& bits, uint32_t lineLength);

namespace ZQFP {
// The final letter for 0 to 3 padding bits; 'Z' and a warning otherwise.
char ZQMakeHex(uint32_t paddingBits, bool reversed);
}  // namespace ZQFP

}  // namespace ZQSystem
