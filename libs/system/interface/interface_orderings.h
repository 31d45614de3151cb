#pragma once
// The two orderings of the interface layer's lists, as predicates for
// ZQSortedIter and ZQSortIterHolder. Both are strict: an item is never before
// itself.

#include "system/function.h"
#include "system/interface/parameter.h"

namespace ZQSystem {

// By order number (signed, smaller first), then by name (byte-wise, case
// significant, a proper prefix first). For parameters and interfaces, as
// objects or constants: anything with GetOrder and GetName.
template <class T>
class SortItfStuff final : public ZQBinaryPredicate<T, T> {
 public:
  bool operator()(const T& a, const T& b) const override {
    const int order_a = a.GetOrder();
    const int order_b = b.GetOrder();
    if (order_a != order_b) return order_a < order_b;
    return a.GetName() < b.GetName();
  }
  SortItfStuff* CreateCopy() const override { return new SortItfStuff(*this); }
};

// By keyless number, smaller first.
class KeylessSort final : public ZQBinaryPredicate<ZQParameter, ZQParameter> {
 public:
  bool operator()(const ZQParameter& a, const ZQParameter& b) const override {
    return a.GetKeyless() < b.GetKeyless();
  }
  KeylessSort* CreateCopy() const override { return new KeylessSort(*this); }
};

}  // namespace ZQSystem
