#pragma once
// Residue questions asked by connectivity and bond-order perception over
// the per-atom residue record (chem/model/residue.h). The answers need the
// residue and atom-name tables of the PDB format, which the molecule file
// formats install (ZQSetResidueServices) when they are linked in; without
// them a name code is known only for the ion and solvent names below (with
// the codes the full table gives them), no residue is an amino acid and no
// atom name has a code.

#include <cstddef>
#include <string>

#include "chem/model/residue.h"

namespace ROVeza {

class ZQAtomBase;

struct ZQResidueServices {
  // Code of a residue name from its first three characters (length bytes at
  // name); 0 for a name not in the table.
  unsigned (*residueNameCode)(const char* name, size_t length) = nullptr;
  // One-letter code of an amino acid's residue code, 0 for other codes.
  char (*oneLetterCode)(unsigned residueCode) = nullptr;
  // Code of the atom's PDB atom name: 1 backbone N, 2 alpha carbon CA.
  unsigned (*pdbAtomNameCode)(const ZQAtomBase& atom) = nullptr;
};
// Replaces the services; a null member restores that default.
void ZQSetResidueServices(const ZQResidueServices& services);

// Whether the atom carries residue data (tag 35).
bool ZQAtomCarriesResidue(const ZQAtomBase* atom);
// The residue name code: only the first three characters count, exactly
// (case and blanks), and a shorter name has code 0. Without installed
// services: 100 " BR", 101 " CL", 109 "EOH", 113 the water names,
// 114 "IOD", 115 "MOH", 119 "PER", 121 "PO4", 123 "SO4" and "SUL"; 0
// otherwise.
unsigned ZQResidueNameCode(const ZQResidue& residue);
unsigned ZQResidueNameCode(const std::string& name);
unsigned ZQResidueNameCode(const char* name);
unsigned ZQResidueCodeOfAtom(const ZQAtomBase* atom);
char ZQResidueOneLetterCode(unsigned residueCode);
unsigned ZQPDBAtomNameCode(const ZQAtomBase* atom);
// Same model, chain, segment (fragment number), residue number, insertion
// character and name.
bool ZQResiduesMatch(const ZQResidue& first, const ZQResidue& second);

}  // namespace ROVeza
