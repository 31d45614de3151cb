#pragma once
// A work array indexed by atom or bond index: value-initialised entries on
// the stack up to StackCount entries, on the heap beyond, so that small
// molecules cost no allocation and large ones no stack.

#include <algorithm>
#include <cstddef>
#include <memory>

namespace ROVeza {

template <class T, std::size_t StackCount>
class ZQWorkArray {
 public:
  explicit ZQWorkArray(std::size_t n, const T& fill = T()) : m_size(n) {
    if (n > StackCount) {
      m_heap.reset(new T[n]);
      m_data = m_heap.get();
    } else {
      m_data = m_stack;
    }
    std::fill(m_data, m_data + n, fill);
  }
  ZQWorkArray(const ZQWorkArray&) = delete;
  ZQWorkArray& operator=(const ZQWorkArray&) = delete;

  T& operator[](std::size_t i) { return m_data[i]; }
  const T& operator[](std::size_t i) const { return m_data[i]; }
  T* data() { return m_data; }
  std::size_t size() const { return m_size; }
  void Fill(const T& value) { std::fill(m_data, m_data + m_size, value); }
  bool OnHeap() const { return m_heap != nullptr; }

 private:
  T m_stack[StackCount];
  std::unique_ptr<T[]> m_heap;
  T* m_data;
  std::size_t m_size;
};

}  // namespace ROVeza
