#pragma once
// A work array indexed by atom or bond index: on the stack up to Small
// entries, on the heap above. Entries start value-initialised (zero, null).

#include <algorithm>
#include <cstddef>
#include <memory>

namespace ROVeza {

template <class T, std::size_t Small>
class ZQWorkArray {
 public:
  explicit ZQWorkArray(std::size_t n) : m_data(m_small) {
    if (n > Small) {
      m_heap = std::make_unique<T[]>(n);
      m_data = m_heap.get();
    } else {
      std::fill(m_small, m_small + n, T());
    }
  }
  ZQWorkArray(const ZQWorkArray&) = delete;
  ZQWorkArray& operator=(const ZQWorkArray&) = delete;

  T& operator[](std::size_t i) { return m_data[i]; }
  const T& operator[](std::size_t i) const { return m_data[i]; }
  T* data() { return m_data; }

 private:
  T m_small[Small];
  std::unique_ptr<T[]> m_heap;
  T* m_data;
};

}  // namespace ROVeza
