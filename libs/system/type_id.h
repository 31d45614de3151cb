#pragma once
// Run-time type ids: every type that is asked for gets a small positive
// integer, handed out 1, 2, 3, ... in the order in which types are first
// asked for during a run. Ids are valid inside one process only.
#include <typeinfo>

namespace ZQSystem {

// The id registered for a type name, registering the name when it is new.
// Safe to call from any thread.
int ZQGetTypeId(const char* name);

// The id of type T. The registry is consulted once per type; later calls
// read a cached integer and take no lock.
template <class T>
int ZQTypeIdOf() {
  static const int id = ZQGetTypeId(typeid(T).name());
  return id;
}

// A single unsigned int shares the id of int, so generic-data entries of
// either kind are read interchangeably. Arrays and vectors of unsigned int
// keep ids of their own.
template <>
inline int ZQTypeIdOf<unsigned int>() {
  return ZQTypeIdOf<int>();
}

}  // namespace ZQSystem
