#pragma once
// Iterator over a standard container of the interface layer: the value and
// default texts, aliases, legal values and ranges and detail lines of a
// parameter, its typed values (deques) and file streams (vector), and the
// parameter and interface lists of an interface.
//
// The iterator borrows the container and walks it by index, with every
// element access checked against the container's present size, so a
// container that grows or shrinks under it is never read outside its
// elements. Its count is the container's size when the iterator was made
// and is never refreshed: elements appended later are not visited.
// Stepping past either end makes it invalid while it stays on the last (or
// first) element, and one step back the other way makes it valid again on
// that element.

#include <cstdint>
#include <deque>
#include <type_traits>
#include <vector>

#include "system/iterator.h"

namespace ZQSystem {

namespace detail {
// Reports an iterator used after its list changed and ends the process.
[[noreturn]] void ReportStaleIterator();
}  // namespace detail

// Ties an iterator to a change counter kept by the owner of the list it
// walks (an interface counts every change that can move or delete the
// parameters it hands out). Using the iterator after the counter moved ends
// the process with a message instead of reading freed elements. Without a
// counter nothing is checked.
class ZQChangeWatch {
 public:
  ZQChangeWatch() = default;
  explicit ZQChangeWatch(const std::uint32_t* counter)
      : m_counter(counter), m_seen(counter ? *counter : 0) {}

  void Check() const {
    if (m_counter != nullptr && *m_counter != m_seen) detail::ReportStaleIterator();
  }
  // Accepts the counter's present value (the items were collected afresh).
  void Refresh() {
    if (m_counter != nullptr) m_seen = *m_counter;
  }

 private:
  const std::uint32_t* m_counter = nullptr;
  std::uint32_t m_seen = 0;
};

// What an iterator over a container of type C yields.
// Values of a vector or deque, as constants.
template <class C>
struct ConstIterGuts {
  using Container = C;
  using Value = const typename C::value_type;
  static Value* At(const C& c, unsigned i) { return &c[i]; }
};

// Objects pointed to by a vector of pointers.
template <class C>
struct DerefIterGuts {
  using Container = C;
  using Value = std::remove_pointer_t<typename C::value_type>;
  static Value* At(const C& c, unsigned i) { return c[i]; }
};

// Objects pointed to by a vector of pointers, as constants.
template <class C>
struct ConstDerefIterGuts {
  using Container = C;
  using Value = const std::remove_pointer_t<typename C::value_type>;
  static Value* At(const C& c, unsigned i) { return c[i]; }
};

template <class G>
class ZQSTLIter final : public ZQIterBase<typename G::Value> {
 public:
  using Container = typename G::Container;
  using T = typename G::Value;

  // Index 0 on the first element; count := the container's size. With a
  // change counter the iterator refuses to be used once it has moved.
  explicit ZQSTLIter(const Container* container, const std::uint32_t* changes = nullptr)
      : m_container(container),
        m_count(container ? static_cast<unsigned>(container->size()) : 0u),
        m_watch(changes) {}

  ZQSTLIter* CreateCopy() const override { return new ZQSTLIter(*this); }
  ZQSTLIter& operator++() override { return Step(true, 1); }
  ZQSTLIter& operator--() override { return Step(false, 1); }
  ZQSTLIter& operator+=(int n) override {
    return n < 0 ? Step(false, detail::Magnitude(n)) : Step(true, static_cast<unsigned>(n));
  }
  ZQSTLIter& Forward(unsigned n) override { return Step(true, n); }
  ZQSTLIter& operator-=(int n) override {
    return n < 0 ? Step(true, detail::Magnitude(n)) : Step(false, static_cast<unsigned>(n));
  }
  ZQSTLIter& Backward(unsigned n) override { return Step(false, n); }
  ZQSTLIter& ToFirst() override {
    m_watch.Check();
    m_index = 0;
    m_position = 0;
    return *this;
  }
  // The last of the first `count` elements that still exist.
  ZQSTLIter& ToLast() override {
    m_watch.Check();
    const unsigned size = Size();
    const unsigned last = size < m_count ? size : m_count;
    if (last == 0) return ToFirst();
    m_index = m_position = last - 1;
    return *this;
  }
  T& operator*() const override { return *Element(); }
  T* operator->() const override { return Element(); }
  bool IsValid() const override {
    m_watch.Check();
    return m_container != nullptr && m_index < m_count && m_index < Size();
  }

  unsigned Index() const { return m_index; }
  unsigned Count() const { return m_count; }

 private:
  unsigned Size() const { return m_container ? static_cast<unsigned>(m_container->size()) : 0u; }

  // n single steps: the index always moves (modulo 2^32); the position
  // follows while both the old and the new index are below count, so it
  // stops on the end element that was left.
  ZQSTLIter& Step(bool forward, unsigned n) {
    m_watch.Check();
    if (n == 0) return *this;
    const unsigned old_index = m_index;
    m_index = forward ? m_index + n : m_index - n;
    if (m_index < m_count)
      m_position = m_index;
    else if (old_index < m_count && m_count != 0)
      m_position = forward ? m_count - 1 : 0;
    return *this;
  }

  T* Element() const {
    m_watch.Check();
    if (m_container == nullptr || m_position >= Size()) detail::ReportEmptyDeref();
    return G::At(*m_container, m_position);
  }

  const Container* m_container;
  unsigned m_index = 0;
  unsigned m_position = 0;
  unsigned m_count;
  ZQChangeWatch m_watch;
};

}  // namespace ZQSystem
