/*
 * Each move and positioning call is forwarded to the wrapped iterator and returns this wrapper, so
 * calls chain as on the inner iterator; only dereference differs, handing out const elements.
 */
#pragma once
// A read-only view of an iterator: owns one iterator over T and hands out
// its elements as const T.

#include "system/iterator.h"

namespace ROVeza {

template <class T>
class ZQConstIter : public ZQSystem::ZQIterBase<const T> {
 public:
  // Takes ownership of the wrapped iterator.
  explicit ZQConstIter(ZQSystem::ZQIterBase<T>* iter) : m_iter(iter) {}
  // A copy clones the wrapped iterator with CreateCopy, so the two wrappers advance independently
  // and each deletes only its own; a null wrapped iterator stays null.
  ZQConstIter(const ZQConstIter& other)
      : ZQSystem::ZQIterBase<const T>(),
        m_iter(other.m_iter ? other.m_iter->CreateCopy() : nullptr) {}
  ZQConstIter& operator=(const ZQConstIter&) = delete;
  ~ZQConstIter() override { delete m_iter; }

  ZQSystem::ZQIterBase<const T>* CreateCopy() const override { return new ZQConstIter(*this); }
  // The moves dereference m_iter without a null test, unlike operator-> and IsValid, so they need
  // a wrapper built from a non-null iterator.
  ZQSystem::ZQIterBase<const T>& operator++() override {
    ++*m_iter;
    return *this;
  }
  ZQSystem::ZQIterBase<const T>& operator--() override {
    --*m_iter;
    return *this;
  }
  ZQSystem::ZQIterBase<const T>& operator+=(int n) override {
    *m_iter += n;
    return *this;
  }
  ZQSystem::ZQIterBase<const T>& Forward(unsigned n) override {
    m_iter->Forward(n);
    return *this;
  }
  ZQSystem::ZQIterBase<const T>& operator-=(int n) override {
    *m_iter -= n;
    return *this;
  }
  ZQSystem::ZQIterBase<const T>& Backward(unsigned n) override {
    m_iter->Backward(n);
    return *this;
  }
  ZQSystem::ZQIterBase<const T>& ToFirst() override {
    m_iter->ToFirst();
    return *this;
  }
  ZQSystem::ZQIterBase<const T>& ToLast() override {
    m_iter->ToLast();
    return *this;
  }
  // Dereference goes through operator->, so a wrapper without an iterator passes null to
  // ZQIterDeref.
  const T& operator*() const override { return ZQSystem::ZQIterDeref(operator->()); }
  const T* operator->() const override {
    return m_iter != nullptr ? m_iter->operator->() : nullptr;
  }
  bool IsValid() const override { return m_iter != nullptr && m_iter->IsValid(); }

 private:
  ZQSystem::ZQIterBase<T>* m_iter;
};

}  // namespace ROVeza
