#pragma once
// Polymorphic function objects and predicates. They are passed by reference
// and never taken over: whoever keeps one keeps its own CreateCopy and
// deletes it.

namespace ZQSystem {

template <class Arg, class Result>
class ZQUnaryFunction {
 public:
  using argument_type = Arg;
  using result_type = Result;

  virtual ~ZQUnaryFunction() = default;
  virtual Result operator()(const Arg& arg) const = 0;
  // A heap copy with the same state, owned by the caller.
  virtual ZQUnaryFunction* CreateCopy() const = 0;
};

template <class T>
using ZQUnaryPredicate = ZQUnaryFunction<T, bool>;

template <class A, class B, class Result>
class ZQBinaryFunction {
 public:
  using first_argument_type = A;
  using second_argument_type = B;
  using result_type = Result;

  virtual ~ZQBinaryFunction() = default;
  virtual Result operator()(const A& a, const B& b) const = 0;
  virtual ZQBinaryFunction* CreateCopy() const = 0;
};

template <class A, class B>
using ZQBinaryPredicate = ZQBinaryFunction<A, B, bool>;

// Both predicates; the second is asked only when the first accepts. Holds its
// own copies of both. A missing predicate (a copy that could not be made)
// accepts everything.
template <class T>
class ZQAnd : public ZQUnaryPredicate<T> {
 public:
  ZQAnd(const ZQUnaryPredicate<T>& first, const ZQUnaryPredicate<T>& second)
      : first_(first.CreateCopy()), second_(second.CreateCopy()) {}
  ZQAnd(const ZQAnd& other)
      : first_(other.first_ ? other.first_->CreateCopy() : nullptr),
        second_(other.second_ ? other.second_->CreateCopy() : nullptr) {}
  ZQAnd& operator=(const ZQAnd&) = delete;
  ~ZQAnd() override {
    delete first_;
    delete second_;
  }

  bool operator()(const T& x) const override {
    if (first_ && !(*first_)(x)) return false;
    return !second_ || (*second_)(x);
  }
  ZQAnd* CreateCopy() const override { return new ZQAnd(*this); }

 private:
  ZQUnaryPredicate<T>* first_;
  ZQUnaryPredicate<T>* second_;
};

// True for an object (atom, bond, conformer) that is not marked deleted.
template <class T>
class NotDeleted : public ZQUnaryPredicate<T> {
 public:
  bool operator()(const T& x) const override { return !x.IsDeleted(); }
  NotDeleted* CreateCopy() const override { return new NotDeleted(*this); }
};

// True for the object whose index equals the one given.
template <class T>
class ZQHasIdx : public ZQUnaryPredicate<T> {
 public:
  explicit ZQHasIdx(unsigned idx) : idx_(idx) {}
  bool operator()(const T& x) const override { return x.GetIdx() == idx_; }
  ZQHasIdx* CreateCopy() const override { return new ZQHasIdx(*this); }

 private:
  unsigned idx_;
};

// The pointer cast from a base interface to the class derived from it that a
// container is known to hold (query molecules hold query atoms and bonds).
template <class From, class To>
class Cast;

template <class A, class B>
class Cast<A*, B*> : public ZQUnaryFunction<A*, B*> {
 public:
  B* operator()(A* const& a) const override { return static_cast<B*>(a); }
  Cast* CreateCopy() const override { return new Cast(*this); }
};

}  // namespace ZQSystem
