#pragma once
// Counting the atoms and bonds of a molecule that a predicate accepts.

#include "chem/model/mol_base.h"

namespace ROVeza {

// Atoms of IterAtoms(pred): not deleted and accepted.
unsigned ZQCountAtoms(const ZQMolBase& mol, const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred);
// Bonds of IterBonds(pred): not deleted and accepted.
unsigned ZQCountBonds(const ZQMolBase& mol, const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred);

}  // namespace ROVeza
