#pragma once
// MOPAC input decks: a keyword line, the comment and title lines, one line
// per atom in Cartesian or internal coordinates, and an empty line.

namespace ROVeza {

class ZQMolBase;
class zqmolostream;

// Options: 0x1 Cartesian coordinates (otherwise internal coordinates
// against the three previous atoms); 0x2 a partial-charge column when some
// atom has a non-zero partial charge. A molecule without coordinates is
// reported and not written (ZQCanWriteCoordinatesOnly): false.
bool ZQWriteMOPACMol(zqmolostream& out, const ZQMolBase& mol, unsigned options);

}  // namespace ROVeza
