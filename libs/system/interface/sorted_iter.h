#pragma once
// Iterators that collect the items of another iterator and hand them out in
// a stable sorted order, and the criterion that lifts a predicate on objects
// to one on item pointers.

#include <cstdint>
#include <utility>
#include <vector>

#include "system/function.h"
#include "system/interface/stl_iter.h"
#include "system/iterator.h"

namespace ZQSystem {

// Stable merge sort of item pointers: items the criterion does not tell
// apart keep their order. The criterion is asked as criterion(later,
// earlier), "is the later item strictly before the earlier one". A list is
// split into a first half of n / 2 items and the rest, both sorted, then
// merged. Work space: one pointer per item, on the stack for up to 1022
// items; no recursion.
template <class T, class Less>
void ZQStableSortPointers(std::vector<T*>& items, Less&& before) {
  const uint32_t n = static_cast<uint32_t>(items.size());
  if (n < 2) return;
  constexpr uint32_t kStackItems = 1022;
  T* stack_space[kStackItems];
  std::vector<T*> heap_space;
  T** scratch = stack_space;
  if (n > kStackItems) {
    heap_space.resize(n);
    scratch = heap_space.data();
  }
  T** a = items.data();

  // Post-order walk of the split tree with an explicit stack; a frame is a
  // run [lo, lo + len) and whether its halves are sorted already.
  struct Frame {
    uint32_t lo;
    uint32_t len;
    bool halves_sorted;
  };
  // Each level adds at most two pending frames: 32 levels fit.
  Frame frames[80];
  uint32_t depth = 0;
  frames[depth++] = {0, n, false};
  while (depth != 0) {
    const Frame frame = frames[--depth];
    if (frame.len < 2) continue;
    if (frame.len == 2) {
      if (before(a[frame.lo + 1], a[frame.lo])) std::swap(a[frame.lo], a[frame.lo + 1]);
      continue;
    }
    const uint32_t half = frame.len / 2;
    if (!frame.halves_sorted) {
      frames[depth++] = {frame.lo, frame.len, true};
      frames[depth++] = {frame.lo + half, frame.len - half, false};
      frames[depth++] = {frame.lo, half, false};
      continue;
    }
    // Merge: copy the first half aside, then take the second half's head
    // only when it is strictly before the first half's head.
    T** first = scratch + frame.lo;
    for (uint32_t i = 0; i < half; ++i) first[i] = a[frame.lo + i];
    uint32_t i = 0, j = frame.lo + half, out = frame.lo;
    const uint32_t end = frame.lo + frame.len;
    while (i < half && j < end) {
      if (before(a[j], first[i]))
        a[out++] = a[j++];
      else
        a[out++] = first[i++];
    }
    while (i < half) a[out++] = first[i++];
  }
}

// Turns a predicate on objects into one on pointers: (a, b) -> fn(*a, *b).
// May hold no function; then it tells nothing apart.
template <class T>
class SortedIterCriterion : public ZQBinaryPredicate<T*, T*> {
 public:
  SortedIterCriterion() = default;
  explicit SortedIterCriterion(const ZQBinaryFunction<T, T, bool>& fn) : m_fn(fn.CreateCopy()) {}
  SortedIterCriterion(const SortedIterCriterion& other)
      : m_fn(other.m_fn ? other.m_fn->CreateCopy() : nullptr) {}
  SortedIterCriterion& operator=(const SortedIterCriterion& other) {
    if (this != &other) SetFunction(other.m_fn);
    return *this;
  }
  ~SortedIterCriterion() override { delete m_fn; }

  bool operator()(T* const& a, T* const& b) const override {
    return m_fn != nullptr && (*m_fn)(*a, *b);
  }
  ZQBinaryPredicate<T*, T*>* CreateCopy() const override { return new SortedIterCriterion(*this); }

  bool HasFunction() const { return m_fn != nullptr; }
  // Replaces the function by a copy of fn (none for null).
  void SetFunction(const ZQBinaryFunction<T, T, bool>* fn) {
    ZQBinaryFunction<T, T, bool>* copy = fn ? fn->CreateCopy() : nullptr;
    delete m_fn;
    m_fn = copy;
  }

 private:
  ZQBinaryFunction<T, T, bool>* m_fn = nullptr;
};

// Collects the items of a source iterator (their addresses, in source
// order) and hands them out sorted by its criterion, stable. The source is
// owned. The items are collected when the source is set, by SetSource and
// by a copy; Concat adds to the source without collecting again.
template <class T>
class ZQSortedIter final : public ZQIterBase<T> {
 public:
  // No source and no items; the criterion holds a copy of the predicate.
  explicit ZQSortedIter(const ZQBinaryPredicate<T, T>& predicate) : m_criterion(predicate) {}
  // Takes over the source; no criterion: the items stay in source order.
  explicit ZQSortedIter(ZQIterBase<T>* source) : m_source(source) { Collect(); }
  // The copy collects from a copy of the source, so it starts at its first
  // item wherever this iterator stands.
  ZQSortedIter(const ZQSortedIter& other)
      : ZQIterBase<T>(other),
        m_source(other.m_source ? other.m_source->CreateCopy() : nullptr),
        m_criterion(other.m_criterion),
        m_watch(other.m_watch) {
    Collect();
  }
  ZQSortedIter& operator=(const ZQSortedIter&) = delete;
  ~ZQSortedIter() override { delete m_source; }

  // Deletes the old source, takes over the new one and collects.
  void SetSource(ZQIterBase<T>* source) {
    if (source != m_source) delete m_source;
    m_source = source;
    Collect();
  }
  // Replaces the criterion's function by a copy of the predicate; the items
  // are sorted by it at the next Collect.
  void SetCriterion(const ZQBinaryPredicate<T, T>& predicate) {
    m_criterion.SetFunction(&predicate);
  }

  // Ties the collected items to a change counter of the list they come
  // from: once it moves, using this iterator (or a copy) ends the process.
  void WatchChanges(const std::uint32_t* changes) { m_watch = ZQChangeWatch(changes); }

  // Items := the source's items from its first, sorted when there is a
  // criterion; position 0. The source is left after its last item.
  void Collect() {
    m_watch.Refresh();
    m_items.clear();
    if (m_source != nullptr) {
      for (m_source->ToFirst(); m_source->IsValid(); ++*m_source)
        m_items.push_back(m_source->operator->());
    }
    if (m_criterion.HasFunction() && m_items.size() >= 2)
      ZQStableSortPointers(m_items, m_criterion);
    m_position = 0;
  }

  ZQSortedIter* CreateCopy() const override { return new ZQSortedIter(*this); }
  // The source becomes a walk through the old source and then the other;
  // the items are not collected again.
  ZQSortedIter* Concat(ZQIterBase<T>* other) override {
    m_source = m_source != nullptr ? m_source->Concat(other) : other;
    return this;
  }
  ZQSortedIter& operator++() override {
    ++m_position;
    return *this;
  }
  ZQSortedIter& operator--() override {
    --m_position;
    return *this;
  }
  ZQSortedIter& operator+=(int n) override {
    m_position += static_cast<unsigned>(n);
    return *this;
  }
  ZQSortedIter& Forward(unsigned n) override {
    m_position += n;
    return *this;
  }
  ZQSortedIter& operator-=(int n) override {
    m_position -= static_cast<unsigned>(n);
    return *this;
  }
  ZQSortedIter& Backward(unsigned n) override {
    m_position -= n;
    return *this;
  }
  ZQSortedIter& ToFirst() override {
    m_position = 0;
    return *this;
  }
  ZQSortedIter& ToLast() override {
    m_position = m_items.empty() ? 0 : Count() - 1;
    return *this;
  }
  T& operator*() const override { return ZQIterDeref(operator->()); }
  T* operator->() const override { return IsValid() ? m_items[m_position] : nullptr; }
  bool IsValid() const override {
    m_watch.Check();
    return m_position < Count();
  }

  unsigned Count() const { return static_cast<unsigned>(m_items.size()); }

 private:
  ZQIterBase<T>* m_source = nullptr;
  std::vector<T*> m_items;
  unsigned m_position = 0;
  SortedIterCriterion<T> m_criterion;
  ZQChangeWatch m_watch;
};

// Reorders what a holder walks by the predicate (stable). The first call
// wraps the held iterator in a ZQSortedIter; later calls only change its
// criterion and collect again from the start of the source, so the held
// iterator is wrapped once. Nothing happens to an empty holder.
template <class T>
void ZQSortIterHolder(ZQIterHolder<T>& holder, const ZQBinaryPredicate<T, T>& predicate) {
  ZQIterBase<T>* held = holder.Get();
  if (held == nullptr) return;
  auto* sorted = dynamic_cast<ZQSortedIter<T>*>(held);
  if (sorted == nullptr) {
    // The holder cannot give up its iterator, so the wrapper takes a copy of
    // it and the holder then deletes the original.
    sorted = new ZQSortedIter<T>(predicate);
    sorted->SetSource(held->CreateCopy());
    holder.Reset(sorted);
    return;
  }
  sorted->SetCriterion(predicate);
  sorted->Collect();
}

}  // namespace ZQSystem
