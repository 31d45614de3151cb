/*
 * Tests check the bit vector: growth when a bit past the end is set, shrinking and regrowing,
 * flips that keep bits beyond the size clear, and forward and backward searches. They also cover
 * set operations between vectors of different sizes, the Tanimoto score and bit counts, and the
 * hex text form written and read back. WithBits builds a vector of a given size with the listed
 * bits set.
 */
#include "system/bit_vector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/interface/message_capture.h"

using ZQSystem::ZQBitVector;

namespace {

ZQBitVector WithBits(uint32_t size, const std::vector<uint32_t>& set) {
  ZQBitVector v(size);
  for (uint32_t i : set) v.SetBit(i);
  return v;
}

TEST(BitVectorTest, SizesAndGrowth) {
  ZQBitVector v(32);
  EXPECT_EQ(v.CountSetBits(), 0u);
  EXPECT_EQ(v.FirstSetBit(), -1);
  EXPECT_EQ(v.LastSetBit(), -1);
  for (uint32_t i = 0; i < 32; i += 3) v.SetBit(i);
  // Setting bit 40 on a 32-bit vector grows it to 41 bits, one past the highest index.
  v.SetBit(40);
  EXPECT_EQ(v.GetSize(), 41u);
  for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(v.TestBit(i), i % 3 == 0) << i;
  EXPECT_TRUE(v.TestBit(40));
  EXPECT_FALSE(v.TestBit(41));
  EXPECT_EQ(v.LastSetBit(), 40);

  ZQBitVector all(16);
  all.FlipAll();
  ZQBitVector eight(all), nine(all);
  eight.SetSize(8);
  EXPECT_EQ(eight.CountSetBits(), 8u);
  nine.SetSize(9);
  // Shrinking to 9 dropped bits 9 to 15, and growing back adds them as clear bits, so only bits 0
  // to 8 are set.
  nine.SetSize(16);  // growing back shows what shrinking left
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(nine.TestBit(i), i < 9) << i;

  // Shrinking heap words back into the object and growing again.
  ZQBitVector big = WithBits(100, {1, 33, 99});
  big.SetSize(20);
  EXPECT_EQ(big.CountSetBits(), 1u);
  big.SetSize(100);
  // Bits 33 and 99 were dropped by the shrink to 20 and do not come back when the vector grows
  // again.
  EXPECT_EQ(big.CountSetBits(), 1u);
}

TEST(BitVectorTest, FlipKeepsBitsBeyondTheSizeClear) {
  for (uint32_t size : {10u, 32u, 33u, 70u}) {
    ZQBitVector v(size);
    v.FlipAll();
    EXPECT_EQ(v.CountSetBits(), size);
    EXPECT_EQ(v.LastSetBit(), static_cast<int32_t>(size) - 1);
    // Inverting a full vector gives zero set bits only if the spare bits of its last word stayed
    // clear; sizes 32, 33 and 70 sit at word edges.
    EXPECT_EQ((~v).CountSetBits(), 0u);
  }
}

TEST(BitVectorTest, Searches) {
  const ZQBitVector v = WithBits(80, {3, 7, 40, 79});
  EXPECT_EQ(v.FirstSetBit(), 3);
  // NextSetBit and PrevSetBit look strictly after or before the given index and return -1 when
  // nothing is found; a start past the end, such as 200, still finds the last set bit.
  EXPECT_EQ(v.NextSetBit(3), 7);
  EXPECT_EQ(v.PrevSetBit(7), 3);
  EXPECT_EQ(v.NextSetBit(7), 40);
  EXPECT_EQ(v.NextSetBit(40), 79);
  EXPECT_EQ(v.NextSetBit(79), -1);
  EXPECT_EQ(v.NextSetBit(80), -1);
  EXPECT_EQ(v.PrevSetBit(3), -1);
  EXPECT_EQ(v.PrevSetBit(0), -1);
  EXPECT_EQ(v.PrevSetBit(79), 40);
  EXPECT_EQ(v.PrevSetBit(200), 79);
  EXPECT_EQ(v.NextSetBit(0), 3);
}

TEST(BitVectorTest, SetOperations) {
  ZQBitVector wide(64);
  wide.FlipAll();
  const ZQBitVector narrow = WithBits(32, {0, 5});
  ZQBitVector a = wide;
  a &= narrow;
  EXPECT_EQ(a.GetSize(), 64u);
  // The result keeps the left operand's 64 bits, and only bits 0 and 5 survive the and.
  EXPECT_EQ(a.CountSetBits(), 2u);
  ZQBitVector o = wide;
  o |= narrow;
  EXPECT_EQ(o.CountSetBits(), 64u);
  ZQBitVector x = wide;
  x ^= narrow;
  // Exclusive or clears bits 0 and 5 of the 64 set bits, leaving 62.
  EXPECT_EQ(x.CountSetBits(), 62u);
  ZQBitVector n = wide;
  n.AndNot(narrow);
  EXPECT_EQ(n.CountSetBits(), 62u);
  EXPECT_FALSE(n.TestBit(5));
  // A shorter left operand grows first.
  const ZQBitVector grown = narrow | wide;
  EXPECT_EQ(grown.GetSize(), 64u);
  EXPECT_EQ(grown, wide);
  EXPECT_NE(narrow, WithBits(32, {0}));
  EXPECT_EQ((narrow & wide), narrow.AndNotCopy(ZQBitVector(32)) | ZQBitVector(64));
}

TEST(BitVectorTest, TanimotoAndCounts) {
  EXPECT_DOUBLE_EQ(ZQBitVector(10).Tanimoto(ZQBitVector(20)), 1.0);
  // One shared bit out of three in the union gives 1/3.
  EXPECT_DOUBLE_EQ(WithBits(8, {0, 1}).Tanimoto(WithBits(8, {1, 2})), 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(WithBits(8, {0}).Tanimoto(WithBits(64, {0, 60})), 0.5);

  unsigned a = 9, b = 9, both = 9, neither = 9;
  ZQSystem::ZQGetBitCounts(WithBits(40, {0, 1, 35}), WithBits(40, {1, 2}), a, b, both, neither);
  EXPECT_EQ(a, 2u);
  EXPECT_EQ(b, 1u);
  EXPECT_EQ(both, 1u);
  // Bits 0 and 35 are only in the first vector, bit 2 only in the second and bit 1 in both; 40
  // minus those 4 bits leaves 36 in neither.
  EXPECT_EQ(neither, 36u);

  MessageCapture capture;
  ZQSystem::ZQGetBitCounts(WithBits(10, {1}), WithBits(12, {1}), a, b, both);
  EXPECT_EQ(capture.Take(), "Warning: ZQGetBitCounts: different bit vector size 10 != 12\n");
  // On a size clash the counts are still written, as zero, after the warning.
  EXPECT_EQ(a + b + both, 0u);
}

TEST(BitVectorTest, HexText) {
  struct Case {
    uint32_t size;
    std::vector<uint32_t> bits;
    uint32_t line;
    const char* text;
  };
  const Case cases[] = {
      {5, {0, 4}, 0, "11I"},
      {0, {}, 0, "J"},
      {12, {0, 5, 11}, 2, "12\n8J"},
      {4, {0, 1, 2, 3}, 0, "FJ"},
      {6, {5}, 0, "02H"},
      {7, {6}, 0, "04G"},
  };
  for (const Case& c : cases) {
    const ZQBitVector v = WithBits(c.size, c.bits);
    std::string text;
    // Each case is written with its line length, where 0 gives no breaks, and then read into a
    // 3-bit vector that must come back equal to the source.
    EXPECT_TRUE(ZQSystem::ZQBitVectorToHex(text, v, c.line));
    EXPECT_EQ(text, c.text);
    ZQBitVector back(3);
    EXPECT_TRUE(back.SetHex(std::string(c.text)));
    EXPECT_EQ(back, v) << c.text;
  }
  std::string plain;
  WithBits(12, {0, 5, 11}).GetHex(plain);
  // GetHex writes the same digits as the line-length-2 case, without the line break.
  EXPECT_EQ(plain, "128J");
}

TEST(BitVectorTest, HexReading) {
  ZQBitVector v = WithBits(3, {1});
  const ZQBitVector before = v;
  EXPECT_FALSE(v.SetHex(std::string("H")));  // 0 bits read, 2 padding bits
  // A failed read leaves the vector as it was.
  EXPECT_EQ(v, before);

  // Reversed forms: the last digit holds bits 0 to 3.
  EXPECT_TRUE(v.SetHex(std::string("00007C7E")));  // no letter: the 'E' is a digit
  EXPECT_EQ(v.GetSize(), 32u);
  std::vector<uint32_t> set;
  for (int32_t i = v.FirstSetBit(); i >= 0; i = v.NextSetBit(static_cast<uint32_t>(i))) set.push_back(i);
  EXPECT_EQ(set, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14}));
  EXPECT_TRUE(v.SetHex(std::string("1aL")));  // reversed, 2 padding bits: a then 1
  EXPECT_EQ(v, WithBits(6, {1, 3, 4}));
  EXPECT_TRUE(v.SetHex(std::string("")));
  EXPECT_EQ(v.GetSize(), 0u);

  MessageCapture capture;
  EXPECT_EQ(ZQSystem::ZQFP::ZQMakeHex(4, false), 'Z');
  EXPECT_EQ(capture.Take(), "Warning: ZQFP::ZQMakeHex, invalid num_extra_bits 4\n");
  EXPECT_EQ(ZQSystem::ZQFP::ZQMakeHex(3, true), 'M');
}

}  // namespace
