#pragma once
// Small helpers shared by the molecule model tests.

#include <vector>

#include "chem/model/mol_impl.h"

namespace ROVeza::test {

// Atoms of the given atomic numbers, in order.
inline std::vector<ZQAtomBase*> AddAtoms(ZQMolBase& mol, std::initializer_list<unsigned> numbers) {
  std::vector<ZQAtomBase*> atoms;
  for (unsigned n : numbers) atoms.push_back(mol.NewAtom(n));
  return atoms;
}

// Everything an iterator yields, in order.
template <class T>
std::vector<T*> Collect(ZQSystem::ZQIterBase<T>* iter) {
  std::vector<T*> out;
  for (ZQSystem::ZQIterHolder<T> it(iter); !it.AtEnd(); ++it) out.push_back(it.Target());
  return out;
}

inline std::vector<unsigned> Indices(const std::vector<ZQAtomBase*>& atoms) {
  std::vector<unsigned> out;
  for (const ZQAtomBase* a : atoms) out.push_back(a->GetIdx());
  return out;
}

inline std::vector<unsigned> Indices(const std::vector<ZQBondBase*>& bonds) {
  std::vector<unsigned> out;
  for (const ZQBondBase* b : bonds) out.push_back(b->GetIdx());
  return out;
}

}  // namespace ROVeza::test
