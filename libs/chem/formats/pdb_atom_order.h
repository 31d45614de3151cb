#pragma once
// The PDB order of atoms (by model, chain, residue, record type, hydrogen
// state and atom name within the residue) and the PDB-style names of
// hydrogens after their heavy atom.

namespace ROVeza {

class ZQAtomBase;
class ZQMolBase;

// Puts the atoms into PDB order, a stable sort, through
// ZQMolBase::OrderAtoms; its result.
bool ZQSortAtomsPDBOrder(ZQMolBase& mol);
// Negative, 0 or positive as atom a sorts before, with or after atom b in
// PDB order (0 leaves their input order).
int ZQComparePDBOrder(const ZQAtomBase& a, const ZQAtomBase& b);
// Names the explicit hydrogens bonded to a heavy atom after it ("1HB ",
// " HA ") and gives them its residue record; nothing for a hydrogen or an
// atom whose hydrogen count is 0.
void ZQNamePDBHydrogens(ZQAtomBase& heavy);
// Names, for every heavy atom, the hydrogens whose first neighbour it is,
// their number standing for its hydrogen count.
void ZQNameAllPDBHydrogens(ZQMolBase& mol);
// The atom names of a residue's order list as consecutive four-character
// entries, null for a residue code without a list.
const char* ZQPDBOrderList(unsigned residueCode);

}  // namespace ROVeza
