#pragma once
// Bond orders from 3D geometry for structures that carry only connectivity
// (PDB and XYZ records): ten fixed steps raise bonds to double and triple,
// set a few formal charges and implicit hydrogen counts and mark aromatic
// rings, from bond angles, ring planarity, bond lengths and element rules
// for common groups. When the hydrogens are given as atoms, they decide
// last: where the steps leave an atom charged or off its neutral valence,
// a neutral assignment of double and triple bonds that gives every atom its
// valence is taken when one exists, the bond lengths choosing among them.
// Needs the ring marks; coordinates in angstrom. The molecule's atom, bond
// and bond-list orders decide ties.

namespace ROVeza {

class ZQMolBase;

// Changes bond orders, aromatic marks, some formal charges and implicit
// hydrogen counts; never adds or removes atoms or bonds. The aromaticity
// model and flag are not set: perceive aromaticity afterwards when needed.
void ZQBondOrdersFromGeometry(ZQMolBase& mol);

}  // namespace ROVeza
