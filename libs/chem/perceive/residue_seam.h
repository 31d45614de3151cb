#pragma once
// Residue questions asked by connectivity and bond-order perception over
// the per-atom residue record (chem/model/residue.h). The answers that need
// the residue and atom-name tables of the PDB format come from services that
// the molecule file formats install (ZQSetResidueServices); until then a
// name code is known only for the ion and solvent names below, no residue
// is an amino acid and no atom name has a code.

#include "chem/model/residue.h"

namespace ROVeza {

class ZQAtomBase;

struct ZQResidueServices {
  // Code of a three-character residue name; 0 for a name not in the table.
  unsigned (*residueNameCode)(const ZQResidue& residue) = nullptr;
  // One-letter code of an amino acid's residue code, 0 for other codes.
  char (*oneLetterCode)(unsigned residueCode) = nullptr;
  // Code of the atom's PDB atom name: 1 backbone N, 2 alpha carbon CA.
  unsigned (*pdbAtomNameCode)(const ZQAtomBase& atom) = nullptr;
};
// Replaces the services; a null member restores that default.
void ZQSetResidueServices(const ZQResidueServices& services);

// Whether the atom carries residue data (tag 35).
bool ZQAtomCarriesResidue(const ZQAtomBase* atom);
// The residue name code. Without installed services: 100 " BR", 101 " CL",
// 109 "EOH", 113 the water names, 114 "IOD", 115 "MOH", 119 "PER",
// 121 "PO4", 123 "SO4" and "SUL"; 0 otherwise.
unsigned ZQResidueNameCode(const ZQResidue& residue);
unsigned ZQResidueCodeOfAtom(const ZQAtomBase* atom);
char ZQResidueOneLetterCode(unsigned residueCode);
unsigned ZQPDBAtomNameCode(const ZQAtomBase* atom);
// Same model, chain, segment (fragment number), residue number, insertion
// character and name.
bool ZQResiduesMatch(const ZQResidue& first, const ZQResidue& second);

}  // namespace ROVeza
