#pragma once
// Result iterators of the graph utilities, taken from the object caches:
// one that holds a vector of pointers by value, and one over a deque that it
// may own.

#include <deque>
#include <utility>
#include <vector>

#include "system/iterator.h"
#include "system/object_cache.h"

namespace ROVeza {

// A position and a vector of pointers held by value.
template <class T>
class ZQVectorPtrCacheIter final
    : public ZQSystem::ZQIndexedIterBase<T, ZQVectorPtrCacheIter<T>> {
 public:
  ZQ_POOLED_OBJECT(ZQVectorPtrCacheIter)
  explicit ZQVectorPtrCacheIter(std::vector<T*> items) : items_(std::move(items)) {}

  unsigned Size() const { return static_cast<unsigned>(items_.size()); }
  T* At(unsigned i) const { return items_[i]; }

 private:
  std::vector<T*> items_;
};

// A position and a deque of pointers, deleted with the iterator when owned;
// a copy always owns a copy of the deque.
template <class T>
class ZQDequePtrCacheIter final : public ZQSystem::ZQIndexedIterBase<T, ZQDequePtrCacheIter<T>> {
 public:
  ZQ_POOLED_OBJECT(ZQDequePtrCacheIter)
  ZQDequePtrCacheIter(std::deque<T*>* items, bool owns) : items_(items), owns_(owns) {}
  ZQDequePtrCacheIter(const ZQDequePtrCacheIter& other)
      : ZQSystem::ZQIndexedIterBase<T, ZQDequePtrCacheIter>(other),
        items_(other.items_ ? new std::deque<T*>(*other.items_) : nullptr),
        owns_(true) {}
  ZQDequePtrCacheIter& operator=(const ZQDequePtrCacheIter&) = delete;
  ~ZQDequePtrCacheIter() override {
    if (owns_) delete items_;
  }

  unsigned Size() const { return items_ ? static_cast<unsigned>(items_->size()) : 0u; }
  T* At(unsigned i) const { return (*items_)[i]; }

 private:
  std::deque<T*>* items_;
  bool owns_;
};

}  // namespace ROVeza
