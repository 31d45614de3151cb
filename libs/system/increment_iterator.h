#pragma once
// The iterator over the molecules of a molecule input stream: it reads one
// record per step into a molecule of its own and hands that molecule out.
// It can only move forward and cannot be copied.
//
// It is a template over the read-next record N, which the molecule-stream
// layer provides (NextMolBase, NextSingleMCMolBase, NextMCMolBase): the
// record names the stream and the prototype molecule and supplies the read
// of one record and the stream's state, so this layer depends on no
// molecule or stream type. N provides:
//   using Stream   = ...;  // the molecule input stream
//   using Molecule = ...;  // the embedded molecule (copy-constructible)
//   using Element  = ...;  // what the iterator yields (a base of Molecule)
//   Stream* GetStream() const;
//   const Molecule& GetPrototype() const;
//   static bool Read(Stream&, Molecule&);   // true when a molecule with atoms was read
//   static bool HasAtoms(const Molecule&);
//   static ZQMolStreamState State(const Stream&);
#include "system/error_handler.h"
#include "system/iterator.h"

namespace ZQSystem {

// What the iterator reads of a molecule input stream to tell whether more
// molecules may follow.
struct ZQMolStreamState {
  unsigned format = 0;           // the stream's format number; 0: no format
  bool bufferHasBytes = false;   // unread bytes in the byte stream's buffer
  bool atEnd = true;             // the byte stream's at-end flag
  unsigned queued = 0;           // molecules queued for reading
};

template <class N>
class ZQIncrementPtrIter final : public ZQIterBase<typename N::Element> {
 public:
  using T = typename N::Element;

  explicit ZQIncrementPtrIter(const N& next) : stream_(next.GetStream()), mol_(next.GetPrototype()) { Read(); }
  ZQIncrementPtrIter(const ZQIncrementPtrIter&) = delete;
  ZQIncrementPtrIter& operator=(const ZQIncrementPtrIter&) = delete;

  ZQIterBase<T>* CreateCopy() const override {
    ZQGlobalErrorHandler.Fatal("Can't copy an increment iterator.");
    return nullptr;
  }
  ZQIncrementPtrIter& operator++() override {
    Read();
    return *this;
  }
  ZQIncrementPtrIter& operator--() override { return RefuseBack(); }
  ZQIncrementPtrIter& operator+=(int n) override {
    if (n < 0) return RefuseBack();
    return Forward(static_cast<unsigned>(n));
  }
  ZQIncrementPtrIter& Forward(unsigned n) override {
    while (n--) Read();
    return *this;
  }
  ZQIncrementPtrIter& operator-=(int n) override {
    if (n > 0) return RefuseBack();
    return Forward(detail::Magnitude(n));
  }
  ZQIncrementPtrIter& Backward(unsigned) override { return RefuseBack(); }
  ZQIncrementPtrIter& ToFirst() override {
    ZQGlobalErrorHandler.Fatal("Rewind increment iterator not implemented.");
    return *this;
  }
  ZQIncrementPtrIter& ToLast() override {
    ZQGlobalErrorHandler.Fatal("Forward to end terminates increment iterator.");
    return *this;
  }
  T& operator*() const override { return ZQIterDeref(current_); }
  T* operator->() const override { return current_; }
  bool IsValid() const override {
    if (N::HasAtoms(mol_)) return true;
    if (!stream_) return false;
    const ZQMolStreamState s = N::State(*stream_);
    if (s.format == 0) return false;
    return s.bufferHasBytes || !s.atEnd || s.queued > 0;
  }

 private:
  void Read() {
    // Without a stream there is nothing to read: the walk is empty.
    current_ = stream_ && N::Read(*stream_, mol_) ? static_cast<T*>(&mol_) : nullptr;
  }
  ZQIncrementPtrIter& RefuseBack() {
    ZQGlobalErrorHandler.Fatal("Can't decrement an increment iterator.");
    return *this;
  }

  typename N::Stream* stream_;
  typename N::Molecule mol_;
  T* current_ = nullptr;
};

}  // namespace ZQSystem
