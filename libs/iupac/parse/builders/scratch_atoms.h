#pragma once
// Atoms made with their final hydrogen count and charge, for parents built
// from scratch: their bonds are made directly and change no count; the element locants of the chalcogens.

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"

namespace ZQIUPAC {

inline ROVeza::ZQAtomBase* NewFinalAtom(ROVeza::ZQMolBase& mol, unsigned element, unsigned hydrogens = 0,
                                        int charge = 0) {
  ROVeza::ZQAtomBase* atom = mol.NewAtom(element);
  atom->SetImplicitHCount(hydrogens);
  if (charge != 0) atom->SetFormalCharge(charge);
  return atom;
}

// A new final atom bonded from `to` with the order given.
inline ROVeza::ZQAtomBase* NewFinalAtomOn(ROVeza::ZQMolBase& mol, ROVeza::ZQAtomBase* to, unsigned element,
                                          unsigned hydrogens = 0, int charge = 0, unsigned order = 1) {
  ROVeza::ZQAtomBase* atom = NewFinalAtom(mol, element, hydrogens, charge);
  mol.NewBond(to, atom, order);
  return atom;
}

// The element locant without a number of a chalcogen (8, 16, 34, 52).
inline LocantCode ChalcogenLocant(unsigned element) {
  switch (element) {
    case 8: return MakeLocant(kLocantKindO, 0);
    case 16: return MakeLocant(kLocantKindS, 0);
    case 34: return MakeLocant(kLocantKindSe, 0);
    default: return MakeLocant(kLocantKindTe, 0);
  }
}

}  // namespace ZQIUPAC
