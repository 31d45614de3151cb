#pragma once
// Ring perception: the in-ring marks of atoms and bonds (a ring bond is a
// bond that is not a bridge; a ring atom has a ring bond), the ring-size
// queries over exact simple cycles, and the labelling of connected
// components, ring systems and aromatic ring systems.
//
// The queries and labellings read the marks as they are: run
// ZQPerceiveRingMembership first.

namespace ROVeza {

class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;

// Sets every atom's and bond's in-ring mark and the molecule's ring flag;
// does nothing while the flag is set.
void ZQPerceiveRingMembership(ZQMolBase& mol);

// Whether the atom (bond) lies on a simple cycle of exactly n atoms made of
// ring bonds. False for n < 3 and for chain atoms and bonds.
bool ZQRingOfSizeThroughAtom(const ZQAtomBase* atom, unsigned n);
bool ZQRingOfSizeThroughBond(const ZQBondBase* bond, unsigned n);
// As above over aromatic atoms and bonds only.
bool ZQAromaticRingOfSizeThroughAtom(const ZQAtomBase* atom, unsigned n);
bool ZQAromaticRingOfSizeThroughBond(const ZQBondBase* bond, unsigned n);

// Size of the smallest ring through the atom (bond); 0 when not in a ring.
unsigned ZQMinRingThroughAtom(const ZQAtomBase* atom);
unsigned ZQMinRingThroughBond(const ZQBondBase* bond);

// Each fills labels[0 .. AtomIdxLimit) (zeroed first) and returns the number
// of labels given; labels run from 1 in the order of each group's first atom.
// Every atom by connected component:
int ZQLabelConnectedComponents(const ZQMolBase& mol, int* labels);
// Ring atoms by ring system (joined through ring bonds); chain atoms 0:
int ZQLabelRingSystems(const ZQMolBase& mol, int* labels);
// Aromatic ring atoms through aromatic ring bonds; all others 0:
int ZQLabelAromaticRingSystems(const ZQMolBase& mol, int* labels);

}  // namespace ROVeza
