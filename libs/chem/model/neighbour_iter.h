#pragma once
// Neighbour iteration of an atom without heap allocation: a function object
// that maps a bond to its other end, and a position iterator over a bond
// list that yields the mapped atoms. Both take their storage from the
// fixed-size object caches.

#include <type_traits>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "system/function.h"
#include "system/iterator.h"
#include "system/object_cache.h"

namespace ROVeza {

// Maps a bond to its other end as seen from a centre atom (null when the
// centre is not an end of the bond).
class ZQGetNbrAtom final : public ZQSystem::ZQUnaryFunction<ZQBondBase*, ZQAtomBase*> {
 public:
  ZQ_POOLED_OBJECT(ZQGetNbrAtom)

  explicit ZQGetNbrAtom(const ZQAtomBase* centre) : m_centre(centre) {}
  ZQAtomBase* operator()(ZQBondBase* const& bond) const override {
    return bond != nullptr ? bond->OtherEnd(m_centre) : nullptr;
  }
  ZQGetNbrAtom* CreateCopy() const override { return new ZQGetNbrAtom(m_centre); }

 private:
  const ZQAtomBase* m_centre;
};

// Walks a borrowed vector of the pointers F takes by position and yields F
// applied to each element. A null element does not end the walk. Owns a
// copy of F. V is the vector type (any allocator).
template <class F, class V = std::vector<std::remove_pointer_t<typename F::argument_type>*>>
class ZQDerefVectorPtrIter final
    : public ZQSystem::ZQOffsetIterBase<std::remove_pointer_t<typename F::result_type>> {
  using T = std::remove_pointer_t<typename F::result_type>;
  using E = std::remove_pointer_t<typename F::argument_type>;
  using Base = ZQSystem::ZQOffsetIterBase<T>;

 public:
  ZQ_POOLED_OBJECT(ZQDerefVectorPtrIter)

  ZQDerefVectorPtrIter(const F& fxn, const V* vec)
      : m_fxn(static_cast<F*>(fxn.CreateCopy())), m_vec(vec) {}
  ZQDerefVectorPtrIter(const ZQDerefVectorPtrIter& other)
      : Base(other), m_fxn(static_cast<F*>(other.m_fxn->CreateCopy())), m_vec(other.m_vec) {}
  ZQDerefVectorPtrIter& operator=(const ZQDerefVectorPtrIter&) = delete;
  ~ZQDerefVectorPtrIter() override { delete m_fxn; }

  ZQDerefVectorPtrIter* CreateCopy() const override { return new ZQDerefVectorPtrIter(*this); }
  ZQDerefVectorPtrIter& ToLast() override {
    this->pos_ = m_vec != nullptr ? static_cast<unsigned>(m_vec->size()) - 1u : ~0u;
    return *this;
  }
  T* operator->() const override { return Current(); }
  bool IsValid() const override { return m_vec != nullptr && this->pos_ < m_vec->size(); }

 private:
  // Null past either end, so a stray dereference never reads outside the
  // vector.
  T* Current() const { return IsValid() ? (*m_fxn)((*m_vec)[this->pos_]) : nullptr; }

  F* m_fxn;
  const V* m_vec;
};

}  // namespace ROVeza
