#pragma once
// Bond orders from 3D geometry for structures that carry only connectivity
// (PDB and XYZ records): ten fixed steps raise bonds to double and triple,
// set a few formal charges and implicit hydrogen counts and mark aromatic
// rings, from bond angles, ring planarity, bond lengths and element rules
// for common groups. Needs the ring marks; coordinates in angstrom. The
// molecule's atom, bond and bond-list orders decide ties.

namespace ROVeza {

class ZQMolBase;

// Changes bond orders, aromatic marks, some formal charges and implicit
// hydrogen counts; never adds or removes atoms or bonds. The aromaticity
// model and flag are not set: perceive aromaticity afterwards when needed.
void ZQBondOrdersFromGeometry(ZQMolBase& mol);

}  // namespace ROVeza
