/*
 * Counts the atoms or bonds a predicate accepts by taking the molecule's filtered iterator and
 * counting its valid positions.
 */
#include "chem/model/object_count.h"

#include "chem/model/const_iter.h"

namespace ROVeza {

namespace {

template <class T>
unsigned CountSteps(ZQSystem::ZQIterBase<T>* iter) {
  ZQConstIter<T> view(iter);
  unsigned count = 0;
  // An empty molecule, or one where the predicate rejects every object, gives zero.
  for (; view.IsValid(); ++view) ++count;
  return count;
}

}  // namespace

unsigned ZQCountAtoms(const ZQMolBase& mol, const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) {
  return CountSteps(mol.IterAtoms(pred));
}

unsigned ZQCountBonds(const ZQMolBase& mol, const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) {
  return CountSteps(mol.IterBonds(pred));
}

}  // namespace ROVeza
