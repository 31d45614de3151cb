#pragma once
// The older fixed-layout binary format ("ZQBinary v1", extension "bin"),
// read only. A file is a sequence of records, each one multi-conformer
// molecule: a 4-byte big-endian body length, then the body: title, atom
// and bond counts, elements, bonds, a per-molecule origin and scale, the
// coordinate-set and generated-conformer counts, coordinates packed into 32
// bits each (x signed 12 bits, y and z unsigned 10 bits, in steps of
// scale / 1023 from the origin), and optional aromatic bitmaps of the atoms
// and bonds. Conformers may also be given as base sets and one angle byte
// per torsion (360/255 degrees a step). Every 32-bit field is big-endian.

#include <cstdint>

#include "chem/model/mc_mol.h"

namespace ZQPlatform {
class zqistream;
}

namespace ROVeza {

// Limits of one record.
inline constexpr unsigned ZQV1MaxBonds = 1000;
inline constexpr unsigned ZQV1MaxCoordSets = 10000;
inline constexpr unsigned ZQV1MaxGenerated = 20000;

// Reads one record into the molecule (reset first; on success it holds one
// conformer per coordinate set or per generated conformer, dimension 3 and
// implicit hydrogens filled). False when no record could be read; the
// molecule is then partly filled. A record whose coordinates run past its
// body gives the Error "Read beyond record length in old ZQBINARY format".
bool ZQReadZQBinaryV1(ZQPlatform::zqistream& in, ZQMCMolBase& mol);

}  // namespace ROVeza
