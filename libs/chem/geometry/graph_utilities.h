#pragma once
// Small graph algorithms over one molecule: the atoms on one side of a bond
// (what a change of bond length, angle or torsion moves), topological
// distances and paths, the largest fragment, and a random reordering.
//
// Atom sets come back as new iterators owned by the caller, in the
// molecule's atom order; paths in path order. Walks use explicit work
// stacks, so their depth is not bounded by the call stack.

#include "system/function.h"
#include "system/iterator.h"

namespace ROVeza {

class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;

using ZQAtomPredicate = ZQSystem::ZQUnaryFunction<ZQAtomBase, bool>;

// Marks (by atom index) every atom reachable from the atom through unmarked
// atoms, depth first in bond-list order; the atom itself is not marked.
void ZQMarkReachableAtoms(const ZQAtomBase* atom, unsigned char* marks);
// b and every atom reachable from b without passing a.
ZQSystem::ZQIterBase<ZQAtomBase>* ZQAtomsBeyondBond(const ZQAtomBase* a, const ZQAtomBase* b);
// The side with fewer atoms; the end side on a tie.
ZQSystem::ZQIterBase<ZQAtomBase>* ZQSmallerSideOfBond(const ZQBondBase* bond);
// A side (the end side first) holding no atom that matches the predicate,
// or an empty set.
ZQSystem::ZQIterBase<ZQAtomBase>* ZQPredFreeSideOfBond(const ZQBondBase* bond,
                                                       const ZQAtomPredicate& pred);
// The smaller of the predicate-free sides (a side that is not free counts as
// empty), the end side on a tie, or an empty set.
ZQSystem::ZQIterBase<ZQAtomBase>* ZQSmallerPredFreeSideOfBond(const ZQBondBase* bond,
                                                              const ZQAtomPredicate& pred);
// Bonds on a shortest path; 0 for the same atom, atoms of different
// molecules, no path, or no path within maxDepth bonds (0: no limit).
unsigned ZQTopologicalDistance(const ZQAtomBase* a, const ZQAtomBase* b, unsigned maxDepth);
// The atoms of a shortest path from a to b, both included; empty when none.
ZQSystem::ZQIterBase<ZQAtomBase>* ZQShortestPathAtoms(const ZQAtomBase* a, const ZQAtomBase* b);
// The shortest path from a to b over bonds not in a ring; empty when none.
ZQSystem::ZQIterBase<ZQAtomBase>* ZQChainPathAtoms(const ZQAtomBase* a, const ZQAtomBase* b);
// Deletes the atoms outside the fragment with the most heavy atoms (the
// first on a tie); false, nothing changed, when every atom is a heavy atom
// of that fragment.
bool ZQKeepLargestComponent(ZQMolBase& mol);
// Random order of atoms, bonds and each atom's bond list (rand()), with atom
// and bond stereo kept; true.
bool ZQScrambleMolecule(ZQMolBase& mol);

}  // namespace ROVeza
