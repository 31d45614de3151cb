#pragma once
// Run-time type ids: every type that is asked for gets a small positive
// integer, handed out 1, 2, 3, ... in the order in which types are first
// asked for during a run. Ids are valid inside one process only.
#include <type_traits>
#include <typeinfo>

namespace ZQSystem {

// The id registered for a type name, registering the name when it is new.
// Safe to call from any thread.
int ZQGetTypeId(const char* name);

// The id of type T. The registry is consulted once per type; later calls
// read a cached integer and take no lock. A single unsigned int shares the
// id of int, so generic-data entries of either kind are read
// interchangeably; arrays and vectors of unsigned int keep ids of their own.
template <class T>
int ZQTypeIdOf() {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, unsigned int>) {
    return ZQTypeIdOf<int>();
  } else {
    static const int id = ZQGetTypeId(typeid(T).name());
    return id;
  }
}

}  // namespace ZQSystem
