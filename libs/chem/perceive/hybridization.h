#pragma once
// Hybridization codes from element, formal charge, connectivity (bonds plus
// implicit hydrogens), valence (bond orders plus implicit hydrogens) and the
// aromatic mark: 0 none, 1 sp, 2 sp2, 3 sp3, 4 sp3d, 5 sp3d2.

namespace ROVeza {

class ZQAtomBase;
class ZQMolBase;

// The atom's code; changes nothing.
unsigned ZQAtomHybridization(const ZQAtomBase* atom);
// Whether a nitrogen counts as planar: next to a carbocation, to two
// aromatic or multiply bonded neighbours, to an aromatic atom beside an
// N+, or to an atom with a multiple bond to N, O or S.
bool ZQIsConjugatedNitrogen(const ZQAtomBase* atom);
// Stores every atom's code and sets ZQMolFlagHybridization; perceives
// aromaticity with the default model first when its flag is clear. Does
// nothing while the hybridization flag is set. Returns true.
bool ZQMarkHybridization(ZQMolBase& mol);

}  // namespace ROVeza
