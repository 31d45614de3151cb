#pragma once
// Match objects: the (pattern item, target item) pairs of one mapping found
// by substructure search, and the iterators over them. Pairs keep the order
// in which they were added; for matches of a search that is the query's atom
// order and bond order.

#include <vector>

#include "chem/model/expression_seam.h"
#include "system/function.h"
#include "system/iterator.h"
#include "system/object_cache.h"

namespace ROVeza {

class ZQAtomBase;
class ZQBondBase;

// The pattern side (P) or the target side (T) of a pair.
template <class T>
class MatchConvertP final : public ZQSystem::ZQUnaryFunction<ZQMatchPair<T>*, T*> {
 public:
  T* operator()(ZQMatchPair<T>* const& pair) const override { return pair->first; }
  MatchConvertP* CreateCopy() const override { return new MatchConvertP; }
};
template <class T>
class MatchConvertT final : public ZQSystem::ZQUnaryFunction<ZQMatchPair<T>*, T*> {
 public:
  T* operator()(ZQMatchPair<T>* const& pair) const override { return pair->second; }
  MatchConvertT* CreateCopy() const override { return new MatchConvertT; }
};

// The pair vectors of a match, pooled.
struct ZQMatchBody {
  std::vector<ZQMatchPair<ZQAtomBase>> atoms;
  std::vector<ZQMatchPair<ZQBondBase>> bonds;
  ZQ_POOLED_OBJECT(ZQMatchBody)
};

class ZQMatch final : public ZQMatchBase {
 public:
  ZQMatch();
  explicit ZQMatch(const std::vector<ZQMatchPair<ZQAtomBase>>& atoms);
  explicit ZQMatch(const std::vector<ZQMatchPair<ZQBondBase>>& bonds);
  ZQMatch(const std::vector<ZQMatchPair<ZQAtomBase>>& atoms, const std::vector<ZQMatchPair<ZQBondBase>>& bonds);
  ZQMatch(const ZQMatch& other);
  explicit ZQMatch(const ZQMatchBase& other);
  ZQMatch& operator=(const ZQMatch& other);
  ZQMatch& operator=(const ZQMatchBase& other);
  ~ZQMatch() override;

  bool AddAtomPair(ZQAtomBase* pattern, ZQAtomBase* target);
  bool AddBondPair(ZQBondBase* pattern, ZQBondBase* target);

  void Clear();
  unsigned NumAtoms() const { return static_cast<unsigned>(m_body->atoms.size()); }
  unsigned NumBonds() const { return static_cast<unsigned>(m_body->bonds.size()); }
  ZQSystem::ZQIterBase<ZQMatchPair<ZQAtomBase>>* GetAtoms() const;
  ZQSystem::ZQIterBase<ZQMatchPair<ZQBondBase>>* GetBonds() const;
  ZQMatch* CreateCopy() const { return new ZQMatch(*this); }

  // The interface of the model.
  unsigned AtomPairCount() const override { return NumAtoms(); }
  unsigned BondPairCount() const override { return NumBonds(); }
  ZQSystem::ZQIterBase<ZQMatchPair<ZQAtomBase>>* AtomPairs() const override { return GetAtoms(); }
  ZQSystem::ZQIterBase<ZQMatchPair<ZQBondBase>>* BondPairs() const override { return GetBonds(); }

  const std::vector<ZQMatchPair<ZQAtomBase>>& AtomPairVector() const { return m_body->atoms; }
  const std::vector<ZQMatchPair<ZQBondBase>>& BondPairVector() const { return m_body->bonds; }

 private:
  void CopyPairs(const ZQMatchBase& other);
  ZQMatchBody* m_body;
};

// Iterators over the pattern or target items of any match, built on its pair
// iterators; owned by the caller.
ZQSystem::ZQIterBase<ZQAtomBase>* ZQMatchPatternAtoms(const ZQMatchBase& match);
ZQSystem::ZQIterBase<ZQBondBase>* ZQMatchPatternBonds(const ZQMatchBase& match);
ZQSystem::ZQIterBase<ZQAtomBase>* ZQMatchTargetAtoms(const ZQMatchBase& match);
ZQSystem::ZQIterBase<ZQBondBase>* ZQMatchTargetBonds(const ZQMatchBase& match);

// A new copy of any match.
ZQMatchBase* ZQCopyMatch(const ZQMatchBase& match);

}  // namespace ROVeza

namespace ROVeza {

// The owning iterator over the matches of a search: deletes its matches; a
// copy holds copies of every match and starts at the first.
class ZQOwnedMatchIter final : public ZQSystem::ZQIndexedIterBase<ZQMatchBase, ZQOwnedMatchIter> {
 public:
  explicit ZQOwnedMatchIter(std::vector<ZQMatchBase*> matches) : m_matches(std::move(matches)) {}
  ZQOwnedMatchIter(const ZQOwnedMatchIter& other);
  ZQOwnedMatchIter& operator=(const ZQOwnedMatchIter&) = delete;
  ~ZQOwnedMatchIter() override;

  unsigned Size() const { return static_cast<unsigned>(m_matches.size()); }
  ZQMatchBase* At(unsigned i) const { return m_matches[i]; }

 private:
  std::vector<ZQMatchBase*> m_matches;
};

}  // namespace ROVeza
