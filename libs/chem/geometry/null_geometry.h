#pragma once
// Coordinates that carry no geometry. A molecule made without coordinates
// (read from SMILES, built from a name) keeps every atom at the origin, and
// formats that must write coordinates write it so; read back, such a record
// has all its atoms at one point. Nothing can be measured there: stereo,
// bonds, bond orders and hydrogens taken from those coordinates would be
// made up, so every step that reads geometry asks this first.

namespace ROVeza {

class ZQMolBase;

// How far apart (angstrom, on each axis) atoms may be and still count as at
// one point; far below any bond length, above the rounding of any format.
inline constexpr double kNullGeometryTolerance = 1e-3;

// True when the molecule has more than one atom and all of them sit at one
// point within kNullGeometryTolerance: its coordinates are no geometry. A
// molecule of one atom (or none) has nothing to measure and is false here.
bool ZQHasNullGeometry(const ZQMolBase& mol);

// The molecule's dimension, or 0 when its coordinates are null geometry: the
// dimension that geometry-based perception may trust.
int ZQGeometryDimension(const ZQMolBase& mol);

}  // namespace ROVeza
