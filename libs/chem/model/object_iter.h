#pragma once
// Iterators over a vector of atoms or bonds of which some may carry the
// deleted mark: the plain position iterator while none does, the filtering
// one otherwise. Which kind is made is decided here, once, so an iterator
// made before a deletion goes on yielding the deleted object.

#include <vector>

#include "system/function.h"
#include "system/iterator.h"

namespace ROVeza {

template <class T, class A>
ZQSystem::ZQIterBase<T>* ZQIterObjects(const std::vector<T*, A>* objects, bool anyDeleted) {
  using V = std::vector<T*, A>;
  if (!anyDeleted) return new ZQSystem::ZQVectorPtrIter<T, V>(objects);
  return new ZQSystem::ZQPredVectorPtrIter<ZQSystem::ZQUnaryPredicate<T>, V>(
      ZQSystem::NotDeleted<T>(), objects);
}

// The objects the predicate accepts; while some are deleted, the not-deleted
// test runs first.
template <class T, class A>
ZQSystem::ZQIterBase<T>* ZQIterObjects(const std::vector<T*, A>* objects, bool anyDeleted,
                                       const ZQSystem::ZQUnaryPredicate<T>& pred) {
  using PredIter = ZQSystem::ZQPredVectorPtrIter<ZQSystem::ZQUnaryPredicate<T>, std::vector<T*, A>>;
  if (!anyDeleted) return new PredIter(pred, objects);
  return new PredIter(ZQSystem::ZQAnd<T>(ZQSystem::NotDeleted<T>(), pred), objects);
}

}  // namespace ROVeza
