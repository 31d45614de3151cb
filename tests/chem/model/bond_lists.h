#pragma once
// Checks that every atom's bond list agrees with the molecule's bonds.

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "chem/model/mol_base.h"
#include "system/iterator.h"

namespace ROVeza::test {

// "" when each live atom's IterBonds yields exactly the bonds that name it
// as an end, each once, and its degree counts them; else the atoms whose
// lists are wrong.
inline std::string BondListFaults(const ZQMolBase& mol) {
  auto collect = [](auto* iter) {
    using T = typename std::remove_pointer_t<decltype(iter)>::value_type;
    std::vector<T*> out;
    for (ZQSystem::ZQIterHolder<T> it(iter); !it.AtEnd(); ++it) out.push_back(it.Target());
    return out;
  };
  std::string faults;
  const auto bonds = collect(mol.IterBonds());
  for (ZQAtomBase* a : collect(mol.IterAtoms())) {
    std::vector<ZQBondBase*> expected;
    for (ZQBondBase* b : bonds)
      if (b->GetBeginAtom() == a || b->GetEndAtom() == a) expected.push_back(b);
    auto listed = collect(a->IterBonds());
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    if (listed != expected || a->GetDegree() != expected.size())
      faults += "bond list of atom " + std::to_string(a->GetIdx()) + "; ";
  }
  return faults;
}

}  // namespace ROVeza::test
