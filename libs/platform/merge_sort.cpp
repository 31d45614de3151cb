#include "platform/merge_sort.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace ZQPlatform {

namespace {

// Top-down merge sort over the array part A and a scratch part S of the
// same size. A range of n elements is split into its first n/2 and the
// rest; each sorted run ends up either in A or in S, and the merge of two
// runs writes into A when the first run lies in S and into S otherwise, so
// runs are never copied back between levels. The split tree is walked with
// an explicit stack (its depth is at most 33 for a 32-bit count).

enum Where : unsigned char { kInA, kInS };

// Moves elements of a fixed size by byte copies.
struct ByteMover {
  size_t size;
  void Copy(unsigned char* to, const unsigned char* from) const { memcpy(to, from, size); }
  void CopyRun(unsigned char* to, const unsigned char* from, size_t n) const { memcpy(to, from, n * size); }
};

// Moves 4-byte elements as single words (fixed-size copies the compiler
// turns into word loads and stores); both areas are 4-byte aligned.
struct WordMover {
  static constexpr size_t size = 4;
  void Copy(unsigned char* to, const unsigned char* from) const { memcpy(to, from, 4); }
  void CopyRun(unsigned char* to, const unsigned char* from, size_t n) const { memcpy(to, from, n * 4); }
};

// Whether the second element must go before the first. The word variant
// asks the comparison with the second element first; for a consistent
// comparison both questions have the same answer.
template <bool kWord>
inline bool SecondGoesFirst(ZQCompareFunction compare, const void* first, const void* second) {
  if constexpr (kWord) return compare(second, first) < 0;
  else return compare(first, second) > 0;
}

struct Frame {
  uint32_t offset;
  uint32_t count;
  unsigned char stage;  // 0: nothing done, 1: first half sorted, 2: both
  Where first;          // where the first half's run lies (stage >= 1)
};

template <bool kWord, class Mover>
Where SortRuns(unsigned char* a, unsigned char* s, uint32_t count, ZQCompareFunction compare, const Mover& mover) {
  const size_t size = mover.size;
  Frame stack[40];
  int top = 0;
  stack[0] = Frame{0, count, 0, kInA};
  Where result = kInA;  // where the run of the frame just finished lies

  while (top >= 0) {
    Frame& f = stack[top];
    const uint32_t n = f.count;
    if (n <= 2) {
      result = kInA;
      if (n == 2) {
        unsigned char* x = a + size_t(f.offset) * size;
        unsigned char* y = x + size;
        if (SecondGoesFirst<kWord>(compare, x, y)) {
          unsigned char* t = s + size_t(f.offset) * size;
          mover.Copy(t, y);
          mover.Copy(t + size, x);
          result = kInS;
        }
      }
      --top;
      continue;
    }
    const uint32_t h = n / 2;
    if (f.stage == 0) {
      f.stage = 1;
      stack[++top] = Frame{f.offset, h, 0, kInA};
      continue;
    }
    if (f.stage == 1) {
      f.first = result;
      f.stage = 2;
      stack[++top] = Frame{f.offset + h, n - h, 0, kInA};
      continue;
    }
    // Both halves sorted: merge them.
    const Where second = result;
    const size_t base = size_t(f.offset) * size;
    const unsigned char* p = (f.first == kInA ? a : s) + base;
    const unsigned char* pEnd = p + size_t(h) * size;
    const unsigned char* q = (second == kInA ? a : s) + base + size_t(h) * size;
    const unsigned char* qEnd = q + size_t(n - h) * size;
    const Where target = f.first == kInS ? kInA : kInS;
    unsigned char* out = (target == kInA ? a : s) + base;
    while (p < pEnd && q < qEnd) {
      if (SecondGoesFirst<kWord>(compare, p, q)) {
        mover.Copy(out, q);
        q += size;
      } else {
        mover.Copy(out, p);
        p += size;
      }
      out += size;
    }
    if (p < pEnd) {
      mover.CopyRun(out, p, size_t(pEnd - p) / size);
    } else if (q < qEnd && out != q) {
      // The rest of the second run is already in place when it lies in the
      // target area.
      mover.CopyRun(out, q, size_t(qEnd - q) / size);
    }
    result = target;
    --top;
  }
  return result;
}

}  // namespace

void ZQMergeSort(void* base, uint32_t count, uint32_t size, ZQCompareFunction compare) {
  if (count < 2 || size == 0) return;
  const size_t bytes = size_t(count) * size;
  alignas(8) unsigned char local[4088];
  std::unique_ptr<unsigned char[]> heap;
  unsigned char* scratch = local;
  if (bytes + 8 > 4096) {
    heap.reset(new unsigned char[bytes]);
    scratch = heap.get();
  }
  unsigned char* a = static_cast<unsigned char*>(base);
  Where where;
  if (size == 4 && reinterpret_cast<uintptr_t>(base) % 4 == 0)
    where = SortRuns<true>(a, scratch, count, compare, WordMover{});
  else
    where = SortRuns<false>(a, scratch, count, compare, ByteMover{size});
  if (where == kInS) memcpy(a, scratch, bytes);
}

}  // namespace ZQPlatform
