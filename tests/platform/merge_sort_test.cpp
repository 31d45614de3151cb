/*
 * Tests ZQMergeSort, which sorts n elements of a given byte size in place with a qsort-style
 * comparator. Each element carries its input position next to its key, so comparing the result
 * with std::stable_sort checks stability. A global counter checks that zero or one element needs
 * no comparison and two elements need exactly one. Element sizes of 1, 4 (aligned and unaligned)
 * and 12 bytes are covered.
 */
#include "platform/merge_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/random.h"

using namespace ZQPlatform;

namespace {

// Counts comparator calls; each test resets it before the call it measures.
int g_comparisons = 0;

// 4-byte elements: the key is the high 16 bits, the low 16 bits hold the
// input position, so stability is visible.
int CompareHighHalf(const void* a, const void* b) {
  ++g_comparisons;
  uint32_t x, y;  // the elements may be unaligned
  memcpy(&x, a, 4);
  memcpy(&y, b, 4);
  // The shift drops the position bits, so 0x00030007 and 0x00030002 both become 3 and compare
  // equal.
  x >>= 16;
  y >>= 16;
  return x < y ? -1 : x > y ? 1 : 0;
}

// 12-byte elements: key, input position, filler.
struct Record {
  int32_t key;
  int32_t position;
  int32_t filler;
};

int CompareRecords(const void* a, const void* b) {
  ++g_comparisons;
  const Record* x = static_cast<const Record*>(a);
  const Record* y = static_cast<const Record*>(b);
  // Only key is compared; position and filler check that all 12 bytes of a record move together.
  return x->key < y->key ? -1 : x->key > y->key ? 1 : 0;
}

int CompareBytes(const void* a, const void* b) {
  // Only the high nibble counts, so 0x25 and 0x2F tie at 0x20. The result lies in -240..240.
  return int(*static_cast<const unsigned char*>(a) & 0xF0) - int(*static_cast<const unsigned char*>(b) & 0xF0);
}

TEST(MergeSort, NoComparisonForZeroOrOneElement) {
  uint32_t one = 5;
  g_comparisons = 0;
  // A null array is passed with a count of 0.
  ZQMergeSort(nullptr, 0, 4, CompareHighHalf);
  ZQMergeSort(&one, 1, 4, CompareHighHalf);
  EXPECT_EQ(g_comparisons, 0);
  EXPECT_EQ(one, 5u);
}

TEST(MergeSort, TwoElementsTakeOneComparison) {
  uint32_t sorted[2] = {1u << 16, 2u << 16};
  g_comparisons = 0;
  ZQMergeSort(sorted, 2, 4, CompareHighHalf);
  EXPECT_EQ(g_comparisons, 1);
  EXPECT_EQ(sorted[0], 1u << 16);
  uint32_t reversed[2] = {2u << 16, 1u << 16};
  ZQMergeSort(reversed, 2, 4, CompareHighHalf);
  EXPECT_EQ(reversed[0], 1u << 16);
  EXPECT_EQ(reversed[1], 2u << 16);
}

// Counts around the 4096-byte stack limit and well above it, with few
// distinct keys so that ties are everywhere.
const uint32_t kCounts[] = {2, 3, 5, 17, 340, 341, 1021, 1022, 1023, 5000, 100003};

TEST(MergeSort, WordVariantIsStable) {
  ZQRandom random(false);
  for (uint32_t n : kCounts) {
    std::vector<uint32_t> v(n);
    // Keys are 0..6 in the high half. The position is masked to 16 bits, so for n = 100003 it
    // wraps after 65535. The expected order still depends only on the key and on stability.
    for (uint32_t i = 0; i < n; ++i) v[i] = (uint32_t(random.Next() % 7) << 16) | (i & 0xFFFF);
    std::vector<uint32_t> expected = v;
    std::stable_sort(expected.begin(), expected.end(), [](uint32_t a, uint32_t b) { return (a >> 16) < (b >> 16); });
    ZQMergeSort(v.data(), n, 4, CompareHighHalf);
    EXPECT_EQ(v, expected) << n;
  }
}

TEST(MergeSort, GeneralVariantIsStableAndAgreesWithWordVariant) {
  ZQRandom random(false);
  for (uint32_t n : kCounts) {
    std::vector<Record> v(n);
    // A filler of i*7 gives each record distinct bytes, which the field-by-field check below
    // relies on.
    for (uint32_t i = 0; i < n; ++i) v[i] = Record{random.Next() % 5, int32_t(i), int32_t(i * 7)};
    std::vector<Record> expected = v;
    std::stable_sort(expected.begin(), expected.end(), [](const Record& a, const Record& b) { return a.key < b.key; });
    ZQMergeSort(v.data(), n, sizeof(Record), CompareRecords);
    for (uint32_t i = 0; i < n; ++i) {
      ASSERT_EQ(v[i].key, expected[i].key) << n;
      ASSERT_EQ(v[i].position, expected[i].position) << n;
      ASSERT_EQ(v[i].filler, expected[i].filler) << n;
    }

    // Unaligned 4-byte elements take the general variant; the order is the
    // same as the word variant's.
    std::vector<uint32_t> words(n);
    // XOR with i % 3 spreads the keys over 0..7, so the two word sorts below get a fresh order to
    // agree on.
    for (uint32_t i = 0; i < n; ++i) words[i] = (uint32_t(v[i].key ^ (i % 3)) << 16) | (i & 0xFFFF);
    // One extra byte puts the copy at bytes.data() + 1, off 4-byte alignment.
    std::vector<unsigned char> bytes(n * 4 + 1);
    memcpy(bytes.data() + 1, words.data(), n * 4);
    ZQMergeSort(words.data(), n, 4, CompareHighHalf);
    ZQMergeSort(bytes.data() + 1, n, 4, CompareHighHalf);
    ASSERT_EQ(memcmp(bytes.data() + 1, words.data(), n * 4), 0) << n;
  }
}

TEST(MergeSort, OneByteElements) {
  std::vector<unsigned char> v;
  // 37 is odd, so (i * 37) & 0xFF runs through all 256 values every 256 steps.
  for (int i = 0; i < 5000; ++i) v.push_back(static_cast<unsigned char>((i * 37) & 0xFF));
  std::vector<unsigned char> expected = v;
  std::stable_sort(expected.begin(), expected.end(), [](unsigned char a, unsigned char b) { return (a & 0xF0) < (b & 0xF0); });
  ZQMergeSort(v.data(), static_cast<uint32_t>(v.size()), 1, CompareBytes);
  EXPECT_EQ(v, expected);
}

}  // namespace
