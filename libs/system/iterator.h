#pragma once
// The polymorphic iterator interface through which every collection of the
// toolkit is walked, the holder that owns an iterator, and the generic
// iterator kinds. An operation that offers a walk returns a new iterator
// owned by the caller. Iterators that borrow a container keep a pointer to
// the container object and read its size and elements afresh at every step;
// filtering and chaining iterators own their sub-iterators and their own
// copies of predicates and function objects.
//
// Dereferencing an iterator that is not valid is outside the contract:
// operator-> and Target then give null, and operator* reports
// "Dereferencing empty iterator" (see ZQIterDeref).
#include <cstddef>
#include <deque>
#include <type_traits>
#include <utility>
#include <vector>

#include "system/function.h"
#include "system/object_cache.h"

namespace ZQSystem {

template <class T>
class ZQConcatIter;

namespace detail {
// Reports a dereference of no element: an Error, which ends the process with
// the default settings; when errors are not fatal, the process still ends,
// since there is no element to hand out.
[[noreturn]] void ReportEmptyDeref();
// Count of a signed step as an unsigned magnitude (INT_MIN included).
inline unsigned Magnitude(int n) { return n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n); }
}  // namespace detail

// The element behind p, which must not be null.
template <class T>
T& ZQIterDeref(T* p) {
  if (!p) [[unlikely]]
    detail::ReportEmptyDeref();
  return *p;
}

template <class T>
class ZQIterBase {
 public:
  using value_type = T;

  virtual ~ZQIterBase() = default;
  // An independent iterator at the same position.
  virtual ZQIterBase* CreateCopy() const = 0;
  // A walk through this iterator and then the other; ownership of both passes
  // to the result (the receiver itself when it is a concatenation).
  virtual ZQIterBase* Concat(ZQIterBase* other);
  virtual ZQIterBase& operator++() = 0;
  virtual ZQIterBase& operator--() = 0;
  virtual ZQIterBase& operator+=(int n) = 0;
  virtual ZQIterBase& Forward(unsigned n) = 0;
  virtual ZQIterBase& operator-=(int n) = 0;
  virtual ZQIterBase& Backward(unsigned n) = 0;
  virtual ZQIterBase& ToFirst() = 0;
  virtual ZQIterBase& ToLast() = 0;
  virtual T& operator*() const = 0;
  virtual T* operator->() const = 0;
  virtual bool IsValid() const { return false; }
  virtual T* Target() const { return operator->(); }

 protected:
  ZQIterBase() = default;
  ZQIterBase(const ZQIterBase&) = default;
  ZQIterBase& operator=(const ZQIterBase&) = default;
};

// Owns one iterator (or none) and forwards the walking operations to it.
template <class T>
class ZQIterHolder {
 public:
  ZQIterHolder() = default;
  explicit ZQIterHolder(ZQIterBase<T>* iter) : iter_(iter) {}
  // A filtering iterator over the source that keeps the elements accepted by
  // the predicate (the source is taken over, the predicate copied).
  template <class P>
  ZQIterHolder(const P& pred, ZQIterBase<T>* source);
  ZQIterHolder(const ZQIterHolder& other) { CopyFrom(other); }
  ZQIterHolder& operator=(const ZQIterHolder& other) {
    if (this != &other) {
      delete iter_;
      iter_ = nullptr;
      CopyFrom(other);
    }
    return *this;
  }
  ~ZQIterHolder() { delete iter_; }

  void Reset(ZQIterBase<T>* iter = nullptr) {
    delete iter_;
    iter_ = iter;
    alias_ = nullptr;
  }
  ZQIterBase<T>* Get() const { return iter_; }
  // Gives up the held iterator without deleting it; the holder holds none.
  ZQIterBase<T>* Release() {
    ZQIterBase<T>* iter = iter_;
    iter_ = alias_ = nullptr;
    return iter;
  }
  // The second word: null, or the held iterator when it was installed with
  // HoldWrapper. Sorting a holder uses it to wrap the held iterator once.
  ZQIterBase<T>* Second() const { return alias_; }
  // Holds a wrapper that has taken over the released iterator (deleting the
  // one held otherwise) and records it in the second word as well.
  void HoldWrapper(ZQIterBase<T>* wrapper) {
    if (wrapper != iter_) delete iter_;
    iter_ = alias_ = wrapper;
  }

  bool AtEnd() const { return !iter_ || !iter_->IsValid(); }
  bool IsValid() const { return iter_ && iter_->IsValid(); }
  explicit operator bool() const { return IsValid(); }

  ZQIterHolder& operator++() { ++*iter_; return *this; }
  ZQIterHolder& operator--() { --*iter_; return *this; }
  ZQIterHolder& operator+=(int n) { *iter_ += n; return *this; }
  ZQIterHolder& operator-=(int n) { *iter_ -= n; return *this; }
  ZQIterHolder& ToFirst() { iter_->ToFirst(); return *this; }
  ZQIterHolder& ToLast() { iter_->ToLast(); return *this; }
  T& operator*() const { return **iter_; }
  T* operator->() const { return iter_->operator->(); }
  T* Target() const { return iter_->Target(); }

 private:
  void CopyFrom(const ZQIterHolder& other) {
    iter_ = other.iter_ ? other.iter_->CreateCopy() : nullptr;
    alias_ = other.alias_ == other.iter_ ? iter_ : nullptr;
  }

  ZQIterBase<T>* iter_ = nullptr;
  ZQIterBase<T>* alias_ = nullptr;  // the second word (see Second)
};

// Iterators over an indexed container: a position with the plain moves
// (modulo 2^32, no range check; validity is tested against the size).
template <class T>
class ZQOffsetIterBase : public ZQIterBase<T> {
 public:
  ZQOffsetIterBase& operator++() override { ++pos_; return *this; }
  ZQOffsetIterBase& operator--() override { --pos_; return *this; }
  ZQOffsetIterBase& operator+=(int n) override { pos_ += static_cast<unsigned>(n); return *this; }
  ZQOffsetIterBase& Forward(unsigned n) override { pos_ += n; return *this; }
  ZQOffsetIterBase& operator-=(int n) override { pos_ -= static_cast<unsigned>(n); return *this; }
  ZQOffsetIterBase& Backward(unsigned n) override { pos_ -= n; return *this; }
  ZQOffsetIterBase& ToFirst() override { pos_ = 0; return *this; }
  T& operator*() const override { return ZQIterDeref(this->operator->()); }

  unsigned Position() const { return pos_; }

 protected:
  explicit ZQOffsetIterBase(unsigned pos = 0) : pos_(pos) {}
  unsigned pos_;
};

// The indexed kinds: Self supplies Size() and At(i), the element pointer at a
// position below the size; this base gives validity, access, ToLast and the
// copy.
template <class T, class Self>
class ZQIndexedIterBase : public ZQOffsetIterBase<T> {
 public:
  ZQIterBase<T>* CreateCopy() const override { return new Self(self()); }
  ZQIndexedIterBase& ToLast() override {
    this->pos_ = self().Size() - 1;
    return *this;
  }
  T* operator->() const override { return IsValid() ? self().At(this->pos_) : nullptr; }
  bool IsValid() const override { return this->pos_ < self().Size(); }

 private:
  const Self& self() const { return static_cast<const Self&>(*this); }
};

// The pointers of a vector (V: a vector of T* with any allocator).
template <class T, class V = std::vector<T*>>
class ZQVectorPtrIter final : public ZQIndexedIterBase<T, ZQVectorPtrIter<T, V>> {
 public:
  ZQ_POOLED_OBJECT(ZQVectorPtrIter)
  explicit ZQVectorPtrIter(const V* v) : v_(v) {}

  unsigned Size() const { return v_ ? static_cast<unsigned>(v_->size()) : 0u; }
  T* At(unsigned i) const { return (*v_)[i]; }

 private:
  const V* v_;
};

// A counted array of pointers.
template <class T>
class ZQPtrArrayIter final : public ZQIndexedIterBase<T, ZQPtrArrayIter<T>> {
 public:
  ZQ_POOLED_OBJECT(ZQPtrArrayIter)
  ZQPtrArrayIter(T** array, unsigned count) : array_(array), count_(count) {}

  unsigned Size() const { return array_ ? count_ : 0u; }
  T* At(unsigned i) const { return array_[i]; }

 private:
  T** array_;
  unsigned count_;
};

// Walks the pointers of a borrowed vector that Self::Accepts; a null pointer
// ends the walk, and validity asks Accepts again. E is the vector's element
// type, T what is handed out (E derives from T).
template <class T, class E, class Self, class V = std::vector<E*>>
class ZQFilteredVectorIterBase : public ZQIterBase<T> {
 public:
  ZQFilteredVectorIterBase& operator++() override { return Step(+1); }
  ZQFilteredVectorIterBase& operator--() override { return Step(-1); }
  // A negative count moves the other way.
  ZQFilteredVectorIterBase& operator+=(int n) override { return n < 0 ? Backward(detail::Magnitude(n)) : Forward(static_cast<unsigned>(n)); }
  ZQFilteredVectorIterBase& Forward(unsigned n) override {
    while (n--) Step(+1);
    return *this;
  }
  ZQFilteredVectorIterBase& operator-=(int n) override { return n < 0 ? Forward(detail::Magnitude(n)) : Backward(static_cast<unsigned>(n)); }
  ZQFilteredVectorIterBase& Backward(unsigned n) override {
    while (n--) Step(-1);
    return *this;
  }
  ZQFilteredVectorIterBase& ToFirst() override {
    pos_ = 0;
    SkipForward();
    return *this;
  }
  ZQFilteredVectorIterBase& ToLast() override {
    const unsigned n = Size();
    for (pos_ = n - 1; pos_ < n; --pos_) {
      E* e = (*v_)[pos_];
      if (!e || self().Accepts(*e)) break;
    }
    return *this;
  }
  T& operator*() const override { return ZQIterDeref(operator->()); }
  T* operator->() const override { return pos_ < Size() ? (*v_)[pos_] : nullptr; }
  bool IsValid() const override {
    if (pos_ >= Size()) return false;
    E* e = (*v_)[pos_];
    return e && self().Accepts(*e);
  }

 protected:
  explicit ZQFilteredVectorIterBase(const V* v) : v_(v) {}
  ZQFilteredVectorIterBase(const ZQFilteredVectorIterBase&) = default;
  // To the first accepted element from the current position (or a null one).
  void SkipForward() {
    for (const unsigned n = Size(); pos_ < n; ++pos_) {
      E* e = (*v_)[pos_];
      if (!e || self().Accepts(*e)) break;
    }
  }

 private:
  const Self& self() const { return static_cast<const Self&>(*this); }
  unsigned Size() const { return v_ ? static_cast<unsigned>(v_->size()) : 0u; }
  ZQFilteredVectorIterBase& Step(int dir) {
    const unsigned n = Size();
    do {
      pos_ += static_cast<unsigned>(dir);
      if (pos_ >= n || !(*v_)[pos_]) break;
    } while (!self().Accepts(*(*v_)[pos_]));
    return *this;
  }

  const V* v_;
  unsigned pos_ = 0;
};

// The pointers of a vector that the predicate accepts; a null pointer in
// the vector ends the walk. Validity tests the predicate again.
template <class P, class V = std::vector<typename P::argument_type*>>
class ZQPredVectorPtrIter final
    : public ZQFilteredVectorIterBase<typename P::argument_type, typename P::argument_type, ZQPredVectorPtrIter<P, V>, V> {
 public:
  using T = typename P::argument_type;
  using Base = ZQFilteredVectorIterBase<T, T, ZQPredVectorPtrIter, V>;

  ZQPredVectorPtrIter(const P& pred, const V* v)
      : Base(v), pred_(static_cast<P*>(pred.CreateCopy())) {
    this->SkipForward();
  }
  ZQPredVectorPtrIter(const ZQPredVectorPtrIter& o) : Base(o), pred_(static_cast<P*>(o.pred_->CreateCopy())) {}
  ZQPredVectorPtrIter& operator=(const ZQPredVectorPtrIter&) = delete;
  ~ZQPredVectorPtrIter() override { delete pred_; }

  ZQPredVectorPtrIter* CreateCopy() const override { return new ZQPredVectorPtrIter(*this); }
  bool Accepts(const T& e) const { return (*pred_)(e); }

 private:
  P* pred_;
};

// The parts one after the other. Owns its parts.
template <class T>
class ZQConcatIter final : public ZQIterBase<T> {
 public:
  ZQConcatIter(ZQIterBase<T>* first, ZQIterBase<T>* second) : parts_{first, second} {
    if (!IsValid()) ++*this;
  }
  ZQConcatIter(const ZQConcatIter& o) : ZQIterBase<T>(o), cur_(o.cur_) {
    parts_.reserve(o.parts_.size());
    for (ZQIterBase<T>* p : o.parts_) parts_.push_back(p ? p->CreateCopy() : nullptr);
  }
  ZQConcatIter& operator=(const ZQConcatIter&) = delete;
  ~ZQConcatIter() override {
    for (ZQIterBase<T>* p : parts_) delete p;
  }

  ZQConcatIter* CreateCopy() const override { return new ZQConcatIter(*this); }
  // Appends the other iterator as a further part and returns this iterator.
  ZQConcatIter* Concat(ZQIterBase<T>* other) override {
    parts_.push_back(other);
    if (!IsValid()) ++*this;
    return this;
  }
  ZQConcatIter& operator++() override {
    const unsigned k = Count();
    if (k == 0 || cur_ >= k) return *this;
    if (parts_[cur_]) ++*parts_[cur_];
    for (;;) {
      if (PartValid(cur_) || cur_ + 1 == k) break;
      ++cur_;
      if (parts_[cur_]) parts_[cur_]->ToFirst();
    }
    return *this;
  }
  ZQConcatIter& operator--() override {
    const unsigned k = Count();
    if (k == 0 || cur_ >= k) return *this;
    if (parts_[cur_]) --*parts_[cur_];
    for (;;) {
      if (PartValid(cur_) || cur_ == 0) break;
      --cur_;
      if (parts_[cur_]) parts_[cur_]->ToLast();
    }
    return *this;
  }
  // A negative count also moves forward.
  ZQConcatIter& operator+=(int n) override { return Forward(detail::Magnitude(n)); }
  ZQConcatIter& Forward(unsigned n) override {
    while (n--) ++*this;
    return *this;
  }
  // A negative count also moves back.
  ZQConcatIter& operator-=(int n) override { return Backward(detail::Magnitude(n)); }
  ZQConcatIter& Backward(unsigned n) override {
    while (n--) --*this;
    return *this;
  }
  ZQConcatIter& ToFirst() override {
    cur_ = 0;
    for (unsigned i = 0, k = Count(); i < k; ++i) {
      if (!parts_[i]) continue;
      parts_[i]->ToFirst();
      if (parts_[i]->IsValid()) {
        cur_ = i;
        return *this;
      }
    }
    cur_ = 0;
    return *this;
  }
  ZQConcatIter& ToLast() override {
    const unsigned k = Count();
    cur_ = k ? k - 1 : 0;
    for (unsigned i = k; i-- > 0;) {
      if (!parts_[i]) continue;
      parts_[i]->ToLast();
      if (parts_[i]->IsValid()) {
        cur_ = i;
        return *this;
      }
    }
    cur_ = k ? k - 1 : 0;
    return *this;
  }
  T& operator*() const override { return ZQIterDeref(operator->()); }
  T* operator->() const override { return IsValid() ? parts_[cur_]->operator->() : nullptr; }
  bool IsValid() const override { return PartValid(cur_); }

  unsigned PartCount() const { return Count(); }

 private:
  unsigned Count() const { return static_cast<unsigned>(parts_.size()); }
  bool PartValid(unsigned i) const { return i < Count() && parts_[i] && parts_[i]->IsValid(); }

  std::vector<ZQIterBase<T>*> parts_;
  unsigned cur_ = 0;
};

template <class T>
ZQIterBase<T>* ZQIterBase<T>::Concat(ZQIterBase* other) {
  return new ZQConcatIter<T>(this, other);
}

// The elements of a source iterator that the predicate accepts. Owns the
// source; keeps its own copy of the predicate.
template <class P>
class ZQPredIter final : public ZQIterBase<typename P::argument_type> {
 public:
  using T = typename P::argument_type;

  ZQPredIter(const P& pred, ZQIterBase<T>* source)
      : src_(source), pred_(static_cast<P*>(pred.CreateCopy())) {
    if (src_ && src_->IsValid())
      while (src_->IsValid() && !Accepts()) ++*src_;
  }
  ZQPredIter(const ZQPredIter& o)
      : ZQIterBase<T>(o),
        src_(o.src_ ? o.src_->CreateCopy() : nullptr),
        pred_(static_cast<P*>(o.pred_->CreateCopy())) {}
  ZQPredIter& operator=(const ZQPredIter&) = delete;
  ~ZQPredIter() override {
    delete src_;
    delete pred_;
  }

  ZQPredIter* CreateCopy() const override { return new ZQPredIter(*this); }
  ZQPredIter& operator++() override {
    if (!src_) return *this;
    do {
      if (!src_->IsValid()) break;
      ++*src_;
      if (!src_->IsValid()) break;
    } while (!Accepts());
    return *this;
  }
  ZQPredIter& operator--() override {
    if (!src_) return *this;
    do {
      if (!src_->IsValid()) break;
      --*src_;
      if (!src_->IsValid()) break;
    } while (!Accepts());
    return *this;
  }
  ZQPredIter& operator+=(int n) override { return Forward(detail::Magnitude(n)); }
  ZQPredIter& Forward(unsigned n) override {
    if (!src_ || !src_->IsValid()) return *this;
    while (n > 0) {
      ++*src_;
      if (!src_->IsValid()) break;
      if (Accepts()) --n;
    }
    return *this;
  }
  ZQPredIter& operator-=(int n) override { return Backward(detail::Magnitude(n)); }
  ZQPredIter& Backward(unsigned n) override {
    if (!src_ || !src_->IsValid()) return *this;
    while (n > 0) {
      --*src_;
      if (!src_->IsValid()) break;
      if (Accepts()) --n;
    }
    return *this;
  }
  ZQPredIter& ToFirst() override {
    if (!src_) return *this;
    src_->ToFirst();
    while (src_->IsValid() && !Accepts()) ++*src_;
    return *this;
  }
  ZQPredIter& ToLast() override {
    if (!src_) return *this;
    src_->ToLast();
    while (src_->IsValid() && !Accepts()) --*src_;
    return *this;
  }
  T& operator*() const override { return ZQIterDeref(operator->()); }
  T* operator->() const override { return src_ ? src_->operator->() : nullptr; }
  bool IsValid() const override { return src_ && src_->IsValid() && Accepts(); }

 private:
  bool Accepts() const {
    T* e = src_->operator->();
    return e && (*pred_)(*e);
  }

  ZQIterBase<T>* src_;
  P* pred_;
};

template <class T>
template <class P>
ZQIterHolder<T>::ZQIterHolder(const P& pred, ZQIterBase<T>* source) : iter_(new ZQPredIter<P>(pred, source)) {}

// F applied to each element of a source iterator; F maps a pointer to the
// source's element to a pointer to T (a cast, a bond to its neighbour atom).
template <class F>
class ZQDerefPtrIter final
    : public ZQIterBase<std::remove_pointer_t<typename F::result_type>> {
 public:
  using T = std::remove_pointer_t<typename F::result_type>;
  using S = std::remove_pointer_t<typename F::argument_type>;
  ZQ_POOLED_OBJECT(ZQDerefPtrIter)

  ZQDerefPtrIter(const F& fn, ZQIterBase<S>* source)
      : fn_(static_cast<F*>(fn.CreateCopy())), src_(source) {}
  ZQDerefPtrIter(const ZQDerefPtrIter& o)
      : ZQIterBase<T>(o),
        fn_(static_cast<F*>(o.fn_->CreateCopy())),
        src_(o.src_ ? o.src_->CreateCopy() : nullptr) {}
  ZQDerefPtrIter& operator=(const ZQDerefPtrIter&) = delete;
  ~ZQDerefPtrIter() override {
    delete fn_;
    delete src_;
  }

  ZQDerefPtrIter* CreateCopy() const override { return new ZQDerefPtrIter(*this); }
  ZQDerefPtrIter& operator++() override { if (src_) ++*src_; return *this; }
  ZQDerefPtrIter& operator--() override { if (src_) --*src_; return *this; }
  ZQDerefPtrIter& operator+=(int n) override { if (src_) *src_ += n; return *this; }
  ZQDerefPtrIter& Forward(unsigned n) override { if (src_) src_->Forward(n); return *this; }
  ZQDerefPtrIter& operator-=(int n) override { if (src_) *src_ -= n; return *this; }
  ZQDerefPtrIter& Backward(unsigned n) override { if (src_) src_->Backward(n); return *this; }
  ZQDerefPtrIter& ToFirst() override { if (src_) src_->ToFirst(); return *this; }
  ZQDerefPtrIter& ToLast() override { if (src_) src_->ToLast(); return *this; }
  T& operator*() const override { return ZQIterDeref(operator->()); }
  T* operator->() const override {
    S* e = src_ ? src_->Target() : nullptr;
    return e ? (*fn_)(e) : nullptr;
  }
  bool IsValid() const override { return src_ && src_->IsValid(); }

 private:
  F* fn_;
  ZQIterBase<S>* src_;
};

// Walks nothing. Dereferencing it is an error.
template <class T>
class ZQEmptyIter final : public ZQIterBase<T> {
 public:
  ZQ_POOLED_OBJECT(ZQEmptyIter)
  ZQEmptyIter() = default;

  ZQEmptyIter* CreateCopy() const override { return new ZQEmptyIter; }
  ZQEmptyIter& operator++() override { return *this; }
  ZQEmptyIter& operator--() override { return *this; }
  ZQEmptyIter& operator+=(int) override { return *this; }
  ZQEmptyIter& Forward(unsigned) override { return *this; }
  ZQEmptyIter& operator-=(int) override { return *this; }
  ZQEmptyIter& Backward(unsigned) override { return *this; }
  ZQEmptyIter& ToFirst() override { return *this; }
  ZQEmptyIter& ToLast() override { return *this; }
  T& operator*() const override { detail::ReportEmptyDeref(); }
  T* operator->() const override;
  bool IsValid() const override { return false; }
};

namespace detail {
// Reports "Dereferencing empty iterator" as an Error; returns when errors
// are not fatal.
void ReportEmptyIterError();
}  // namespace detail

template <class T>
T* ZQEmptyIter<T>::operator->() const {
  detail::ReportEmptyIterError();
  return nullptr;
}

// Copies of elements made when the iterator was made; yields the copies.
template <class T>
class ZQCacheIter final : public ZQIndexedIterBase<T, ZQCacheIter<T>> {
 public:
  explicit ZQCacheIter(std::vector<std::remove_const_t<T>> values) : values_(std::move(values)) {}
  // Copies every element that the source walks, from its current position.
  explicit ZQCacheIter(ZQIterBase<T>& source) {
    for (; source.IsValid(); ++source) values_.push_back(*source);
  }

  unsigned Size() const { return static_cast<unsigned>(values_.size()); }
  T* At(unsigned i) const { return &values_[i]; }

 private:
  mutable std::vector<std::remove_const_t<T>> values_;
};

// Values held in a vector, borrowed or owned; a copy owns its own copy of
// the values.
template <class T>
class ZQVectorCacheIter final : public ZQIndexedIterBase<T, ZQVectorCacheIter<T>> {
 public:
  using V = std::vector<std::remove_const_t<T>>;
  ZQVectorCacheIter(V* values, bool owns) : values_(values), owns_(owns) {}
  ZQVectorCacheIter(const ZQVectorCacheIter& o)
      : ZQIndexedIterBase<T, ZQVectorCacheIter>(o), values_(o.values_ ? new V(*o.values_) : nullptr), owns_(true) {}
  ZQVectorCacheIter& operator=(const ZQVectorCacheIter&) = delete;
  ~ZQVectorCacheIter() override {
    if (owns_) delete values_;
  }

  unsigned Size() const { return values_ ? static_cast<unsigned>(values_->size()) : 0u; }
  T* At(unsigned i) const { return &(*values_)[i]; }

 private:
  V* values_;
  bool owns_;
};

// Addresses of the values of a borrowed vector.
template <class T>
class ZQVectorIter final : public ZQIndexedIterBase<T, ZQVectorIter<T>> {
 public:
  using V = std::vector<std::remove_const_t<T>>;
  explicit ZQVectorIter(const V* values) : values_(values) {}

  unsigned Size() const { return values_ ? static_cast<unsigned>(values_->size()) : 0u; }
  T* At(unsigned i) const { return const_cast<std::remove_const_t<T>*>(&(*values_)[i]); }

 private:
  const V* values_;
};

namespace detail {
// A duplicate of an owned object: its CreateCopy when it has one, else a
// copy construction.
template <class T>
T* Duplicate(const T& x) {
  if constexpr (requires { x.CreateCopy(); })
    return static_cast<T*>(x.CreateCopy());
  else
    return new T(x);
}
}  // namespace detail

// Objects owned by the iterator; a copy holds duplicates of every object.
template <class T>
class ZQVectorOwnedPtrIter final : public ZQIndexedIterBase<T, ZQVectorOwnedPtrIter<T>> {
 public:
  explicit ZQVectorOwnedPtrIter(std::vector<T*> objects) : objects_(std::move(objects)) {}
  ZQVectorOwnedPtrIter(const ZQVectorOwnedPtrIter& o) : ZQIndexedIterBase<T, ZQVectorOwnedPtrIter>(o) {
    objects_.reserve(o.objects_.size());
    for (T* p : o.objects_) objects_.push_back(p ? detail::Duplicate(*p) : nullptr);
  }
  ZQVectorOwnedPtrIter& operator=(const ZQVectorOwnedPtrIter&) = delete;
  ~ZQVectorOwnedPtrIter() override {
    for (T* p : objects_) delete p;
  }

  unsigned Size() const { return static_cast<unsigned>(objects_.size()); }
  T* At(unsigned i) const { return objects_[i]; }

 private:
  std::vector<T*> objects_;
};

// The pointers of a borrowed deque.
template <class T>
class ZQDequePtrIter final : public ZQIndexedIterBase<T, ZQDequePtrIter<T>> {
 public:
  ZQ_POOLED_OBJECT(ZQDequePtrIter)
  explicit ZQDequePtrIter(const std::deque<T*>* d) : d_(d) {}

  unsigned Size() const { return d_ ? static_cast<unsigned>(d_->size()) : 0u; }
  T* At(unsigned i) const { return (*d_)[i]; }

 private:
  const std::deque<T*>* d_;
};

// The records of a borrowed vector, each handed out as an A* (the address
// of the record; R derives from A).
template <class A, class R>
class ZQCompressedIter final : public ZQIndexedIterBase<A, ZQCompressedIter<A, R>> {
 public:
  ZQ_POOLED_OBJECT(ZQCompressedIter)
  explicit ZQCompressedIter(const std::vector<R>* records) : records_(records) {}

  unsigned Size() const { return records_ ? static_cast<unsigned>(records_->size()) : 0u; }
  A* At(unsigned i) const { return static_cast<A*>(const_cast<R*>(&(*records_)[i])); }

 private:
  const std::vector<R>* records_;
};

// The record pointers of a borrowed vector whose record is not marked
// deleted (R::IsDeleted); a null pointer ends the walk. Handed out as A*.
template <class A, class R>
class ZQUnCompressedIter final : public ZQFilteredVectorIterBase<A, R, ZQUnCompressedIter<A, R>> {
 public:
  using Base = ZQFilteredVectorIterBase<A, R, ZQUnCompressedIter>;
  ZQ_POOLED_OBJECT(ZQUnCompressedIter)
  explicit ZQUnCompressedIter(const std::vector<R*>* records) : Base(records) { this->SkipForward(); }

  ZQUnCompressedIter* CreateCopy() const override { return new ZQUnCompressedIter(*this); }
  bool Accepts(const R& r) const { return !r.IsDeleted(); }
};

}  // namespace ZQSystem
