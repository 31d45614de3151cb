#pragma once
// ISIS Sketch drawings (format 20; read only). A sketch file holds one
// drawing: its atoms and bonds become one molecule, and when the drawing has
// exactly one usable reaction arrow, the atoms are split into reactants and
// products by it. After the drawing, a further read of the same stream
// fails for want of a header.
//
// The file is a 4-byte header (1, then 3 0 for little-endian or 0 3 for
// big-endian numbers, then a byte that is not examined) and records: an
// opcode byte (255 is followed by a second byte and means 255 plus it), a
// 16-bit length counting itself and the payload, and the payload.

namespace ROVeza {

class ZQMolBase;
class zqmolistream;

// False, with no message, for a wrong header, a record of the wrong length
// for its opcode, an atom or bond record outside its object, a title or
// comment after the first object, or a bond end that names no atom.
bool ZQReadSKCMol(zqmolistream& in, ZQMolBase& mol);

}  // namespace ROVeza
