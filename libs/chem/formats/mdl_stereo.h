#pragma once
// Tetrahedral stereo of MDL files: atom parities (1 odd, 2 even, 3 either)
// and wedge/hash bonds of 2D drawings, turned into atom stereo after reading
// and atom stereo turned back into parities before writing.
//
// Bond tag 55 ("ZQBondStereo"): 0 none, 1 hash, 2 wedge, 5 either; a hash
// or wedge starts at its bond's begin atom, the stereo centre. Either on a
// double bond (MDL bond stereo 3) says its configuration is unknown: bond
// stereo from coordinates leaves it without one.

#include <vector>

#include "chem/model/property_tags.h"

namespace ROVeza {

class ZQAtomBase;
class ZQMolBase;

// "MDLParity": the molecule's chiral flag (bool).
const char* ZQMDLParityTagName();
int ZQMDLParityTag();
// "MDLAtomParity" (unsigned, atom).
const char* ZQMDLAtomParityTagName();

// Atom stereo from parities 1 and 2 of atoms with three or four neighbours,
// relative to the neighbours in index order with explicit hydrogens last.
void ZQAtomStereoFromMDLParity(ZQMolBase& mol);
// Clears the parity of every atom that is no stereocentre, as writers that
// give every sp3 atom a parity write them: a hydrogen, an atom with fewer
// than three neighbours (implicit hydrogens counted) or two plain
// hydrogens, and an atom two of whose neighbours are alike (one symmetry
// class) where the branch beyond them holds no atom whose parity stays. A
// centre whose alike branches hold such atoms may be pseudo-asymmetric or a
// ring cis/trans centre, and keeps its parity. Sets symmetry classes when
// some atom has a parity.
void ZQClearParitiesOffStereocentres(ZQMolBase& mol);
// Atom stereo from wedge and hash bonds at their begin atoms (2D drawings);
// atoms that already have stereo are left alone. True; false, with nothing
// set, when the atoms all sit at one point.
bool ZQAtomStereoFromWedges(ZQMolBase& mol);
void ZQAtomStereoFromWedges3(ZQMolBase& mol, ZQAtomBase* atom);
void ZQAtomStereoFromWedges4(ZQMolBase& mol, ZQAtomBase* atom);
// The configuration that the wedges and hashes starting at an atom of three
// or four neighbours show in a 2D drawing, read as ZQAtomStereoFromWedges
// reads it, relative to the neighbour order left in nbrs; 0 when they show
// none, or one only after a correction. Stores nothing and warns of nothing.
unsigned ZQAtomStereoShownByWedges(const ZQMolBase& mol, ZQAtomBase* atom, std::vector<ZQAtomBase*>& nbrs);

// Chirality perception, then every atom gets "MDLAtomParity": 1 or 2 from
// its atom stereo, 3 for a chiral atom without stereo, else 0; the molecule's
// "MDLParity" tells whether any atom got a parity.
void ZQSetMDLParityFromStereo(ZQMolBase& mol);
bool ZQHasMDLParity(const ZQMolBase& mol);
// When the molecule carries "MDLParity" data: deletes it and every atom's
// "MDLAtomParity".
void ZQClearMDLParity(ZQMolBase& mol);
void ZQSetMDLAtomParity(ZQAtomBase* atom, unsigned value);
unsigned ZQGetMDLAtomParity(const ZQAtomBase* atom);

// Wedge drawing for 2D output (the molfile writer does not call these).
//
// Perceives rings, clears every bond's wedge, then draws wedges and hashes
// from every atom with atom stereo and three or four neighbours onto the
// neighbours best suited to carry them (single bonds, chain before ring,
// atoms without stereo first). True when any atom got wedges.
bool ZQAssignWedgesFromAtomStereo(ZQMolBase& mol);
// For 2D molecules: true when a wedge or hash starts at an atom with one
// neighbour, or the wedges of a four-connected atom have to be corrected
// or are invalid.
bool ZQHasBadWedges(ZQMolBase& mol);
// Moves wedges that start at terminal atoms to the other end, and rewrites
// the wedge patterns of four-connected atoms that read back only with a
// correction into patterns that read the same stereo without one. True when
// anything changed.
bool ZQCorrectWedges(ZQMolBase& mol);

}  // namespace ROVeza
