#pragma once
// A 2D drawing of a 3D molecule for readers that take configurations from a
// drawing only: the coordinates as seen along one direction, with wedges and
// hashes at the stereo centres, and double bonds whose substituents keep
// their sides. The configurations drawn are those of the 3D coordinates.
// The direction is chosen from a fixed set on the half sphere so that every
// configuration reads back from the drawing as from the coordinates, with
// the neighbours of each stereo centre and double bond clearly apart.

#include <vector>

namespace ROVeza {

class ZQMolBase;

struct ZQStereoProjection {
  // Two per atom index: x and y, in the units of the coordinates.
  std::vector<double> xy;
  // Per bond index: the wedge drawn (0 none, 1 hash, 2 wedge), and 1 when
  // it starts at the bond's end atom instead of its begin atom.
  std::vector<unsigned char> wedge;
  std::vector<unsigned char> fromEnd;
  // The configurations of the coordinates (stereo centres and double
  // bonds), and how many of them the drawing shows as they are. A centre
  // that no direction draws right gets no wedge at all.
  unsigned configurations = 0;
  unsigned shown = 0;
};

// False, with the projection emptied, unless the molecule has 3D coordinates
// (not all at one point) that give it a configuration. Runs ring and
// chirality perception on a copy; the molecule is left as it is.
bool ZQProjectStereo(const ZQMolBase& mol, ZQStereoProjection& out);

}  // namespace ROVeza
