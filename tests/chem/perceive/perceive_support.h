#pragma once
// Helpers of the perception tests: molecules read from SMILES and atoms and
// bonds picked by index.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "system/iterator.h"

namespace perceive_test {

// A default molecule read from SMILES (the read must succeed).
inline std::unique_ptr<ROVeza::ZQDefaultMol> Read(const std::string& smiles,
                                                  bool keepAromatic = false) {
  auto mol = std::make_unique<ROVeza::ZQDefaultMol>();
  EXPECT_TRUE(ROVeza::ZQReadSmilesString(*mol, smiles, keepAromatic)) << smiles;
  return mol;
}

inline ROVeza::ZQAtomBase* AtomAt(const ROVeza::ZQMolBase& mol, unsigned idx) {
  for (ZQSystem::ZQIterHolder<ROVeza::ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetIdx() == idx) return a.Target();
  return nullptr;
}

inline ROVeza::ZQBondBase* BondAt(const ROVeza::ZQMolBase& mol, unsigned idx) {
  for (ZQSystem::ZQIterHolder<ROVeza::ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    if (b->GetIdx() == idx) return b.Target();
  return nullptr;
}

}  // namespace perceive_test
