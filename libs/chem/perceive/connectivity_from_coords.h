#pragma once
// Bonds from 3D coordinates: single bonds between atoms whose distance fits
// their covalent radii (plus 0.45 A), then removal of implausible bonds
// (between residues meeting at an over-connected atom, surplus bonds of
// hydrogen, fluorine and heavier halogens, S-S, Fe-Fe and long S-Fe
// contacts of iron-sulfur clusters). Two atoms that both have bonds when the
// call starts (bonds their file lists, as PDB CONECT records do) are not
// bonded to each other by distance, and an atom without bonds in a residue
// (other than a standard amino acid) whose file lists bonds between its
// own atoms gets none. Pairs are found by all pairs (up to 12
// atoms), a z-sorted sweep (up to 100) or a spatial hash; every method gives
// the same bond set.

namespace ROVeza {

class ZQMolBase;

// Coordinates in angstrom. With the alternate-location check, atoms of one
// residue at different alternate locations are never bonded.
void ZQBondsFromCoordinates(ZQMolBase& mol, bool alternateLocationCheck);

}  // namespace ROVeza
