#pragma once
// The residue-name and PDB atom-name tables: canonical names of residue and
// atom codes, four-character atom-name codes and padding. The code lookups
// that perception asks through the residue seam (ZQResidueNameCode,
// ZQResidueCodeOfAtom, ZQResidueOneLetterCode, ZQPDBAtomNameCode in
// chem/perceive/residue_seam.h) are answered from these tables once this
// file is linked in: they are installed at start-up.

#include "chem/perceive/residue_seam.h"

namespace ROVeza {

// Residue codes of the groups the PDB order and the readers distinguish.
inline constexpr unsigned ZQResidueCodeUNK = 21;
inline constexpr unsigned ZQResidueCodeFOR = 75;
inline constexpr unsigned ZQResidueCodeLIG = 95;
inline constexpr unsigned ZQResidueCodeMOL = 96;
inline constexpr unsigned ZQResidueCodeUNL = 97;
inline constexpr unsigned ZQResidueCodeWater = 113;
inline constexpr unsigned ZQResidueCodeLimit = 125;
inline constexpr unsigned ZQPDBAtomCodeLimit = 100;

// The canonical name of a residue code; null for a code without one.
const char* ZQResidueCodeName(unsigned code);
// The code of a four-character PDB atom name (exactly four characters are
// compared; a shorter text has code 0).
unsigned ZQPDBAtomCode(const char* name);
// The canonical four-character name of an atom code; null when unassigned.
const char* ZQPDBAtomCodeName(unsigned code);
// Copies at most four characters of text into buffer and fills the rest of
// its four characters with blanks (no terminating NUL is written).
void ZQPadAtomName(const char* text, char buffer[4]);
// Puts the residue and atom-name code services into perception; done at
// start-up, callable again.
void ZQInstallResidueCodes();

}  // namespace ROVeza
