/*
 * Stores, reads and removes the residue record kept as generic data on an atom under ZQTagResidue,
 * and scans a molecule's atoms for it.
 */
#include "chem/model/residue.h"

#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"

namespace ROVeza {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;

const ZQResidue& ZQResidueOfAtom(const ZQSystem::ZQBase& atom) {
  // Dereferenced without a check; this relies on GetData returning the shared default record when
  // the atom has none.
  return *atom.GetData<ZQResidue>(ZQTagResidue);
}

bool ZQStoreAtomResidue(ZQSystem::ZQBase& atom, const ZQResidue& residue) {
  return atom.SetData<ZQResidue>(ZQTagResidue, residue);
}

bool ZQDeleteAtomResidue(ZQSystem::ZQBase& atom) { return atom.DeleteData(ZQTagResidue); }

bool ZQHasResidueData(const ZQMolBase& mol) {
  // Stops at the first atom that carries a record.
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->HasData(ZQTagResidue)) return true;
  return false;
}

void ZQClearResidueData(ZQMolBase& mol) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) a->DeleteData(ZQTagResidue);
}

bool ZQSameChain(const ZQResidue& a, const ZQResidue& b) {
  // The model number is compared too, because the same chain letter in two models names different
  // chains.
  return a.modelNumber == b.modelNumber && a.chain == b.chain;
}

}  // namespace ROVeza
