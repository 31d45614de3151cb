#pragma once
// Stereo perception from 3D coordinates, which the SMILES and MDL writers run
// before writing a 3D molecule with stereo. The notation library's steps are
// installed by default; others (a test double) can be installed in their
// place. With a step set to null the steps do nothing and the first request
// is reported once, so that missing stereo is never silent.

namespace ROVeza {

class ZQMolBase;

struct ZQStereoFromCoordsServices {
  // Chiral marks of atoms and bonds.
  bool (*markChiral)(ZQMolBase& mol) = nullptr;
  // Cis/trans stereo of stereogenic double bonds; mask null: every bond.
  bool (*bondStereo)(ZQMolBase& mol, const unsigned char* mask) = nullptr;
  // Tetrahedral stereo of chiral atoms.
  bool (*atomStereo)(ZQMolBase& mol) = nullptr;
};

void ZQSetStereoFromCoordsServices(const ZQStereoFromCoordsServices& services);
// Back to the notation library's steps.
void ZQResetStereoFromCoordsServices();
ZQStereoFromCoordsServices ZQGetStereoFromCoordsServices();

// Chirality, then bond stereo, then atom stereo from coordinates.
void ZQStereoFromCoordinates(ZQMolBase& mol);

}  // namespace ROVeza
