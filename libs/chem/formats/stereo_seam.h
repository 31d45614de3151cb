#pragma once
// Stereo perception from 3D coordinates, which the SMILES and MDL writers run
// before writing a 3D molecule with stereo. The perception library installs
// the three steps; while they are not installed, the steps do nothing and the
// first request is reported once, so that missing stereo is never silent.

namespace ROVeza {

class ZQMolBase;

struct ZQStereoFromCoordsServices {
  // Chiral marks of atoms and bonds.
  void (*markChiral)(ZQMolBase& mol) = nullptr;
  // Cis/trans stereo of stereogenic double bonds; mask null: every bond.
  void (*bondStereo)(ZQMolBase& mol, const unsigned char* mask) = nullptr;
  // Tetrahedral stereo of chiral atoms.
  void (*atomStereo)(ZQMolBase& mol) = nullptr;
};

void ZQSetStereoFromCoordsServices(const ZQStereoFromCoordsServices& services);
ZQStereoFromCoordsServices ZQGetStereoFromCoordsServices();

// Chirality, then bond stereo, then atom stereo from coordinates.
void ZQStereoFromCoordinates(ZQMolBase& mol);

}  // namespace ROVeza
