#pragma once
// What the molecule model uses of query expressions and substructure
// matches. The expression classes, the search and its match objects live in
// libs/chem/notation and implement these interfaces; the model only owns,
// clones and deletes expressions and reads the pairs of a match.

#include "system/iterator.h"

namespace ROVeza {

class ZQAtomBase;
class ZQBondBase;

// A tree of atom or bond tests owned by a query atom or bond. Deleting an
// expression deletes its sub-expressions.
class ZQExprBase {
 public:
  virtual ~ZQExprBase() = default;
  virtual bool operator()(const ZQBondBase& bond) const = 0;
  virtual bool operator()(const ZQAtomBase& atom) const = 0;
  // A new, independent copy of the whole tree; the caller owns it.
  virtual ZQExprBase* CreateCopy() const = 0;
  // Which of the kinds of test this node is.
  virtual unsigned Kind() const = 0;

 protected:
  ZQExprBase() = default;
  ZQExprBase(const ZQExprBase&) = default;
  ZQExprBase& operator=(const ZQExprBase&) = default;
};

// One pair of a match: the pattern item first, the target item second.
template <class T>
struct ZQMatchPair {
  T* first = nullptr;
  T* second = nullptr;
};

// A match found by substructure search: atom and bond pairs in match order.
class ZQMatchBase {
 public:
  virtual ~ZQMatchBase() = default;
  virtual unsigned AtomPairCount() const = 0;
  virtual unsigned BondPairCount() const = 0;
  // New iterators over the pairs; the caller owns them.
  virtual ZQSystem::ZQIterBase<ZQMatchPair<ZQAtomBase>>* AtomPairs() const = 0;
  virtual ZQSystem::ZQIterBase<ZQMatchPair<ZQBondBase>>* BondPairs() const = 0;

 protected:
  ZQMatchBase() = default;
  ZQMatchBase(const ZQMatchBase&) = default;
  ZQMatchBase& operator=(const ZQMatchBase&) = default;
};

}  // namespace ROVeza
