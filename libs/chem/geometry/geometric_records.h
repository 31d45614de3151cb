#pragma once
// Records naming small internal geometries of a molecule and their
// enumerations: every bond angle, the torsions around selected bonds (with
// their current angles) and one out-of-plane record per trigonal atom. The
// torsion record is the model's ZQTorsion, through which conformers read and
// set torsions. Each enumeration returns a new iterator that owns its
// records; the caller owns the iterator.

#include "chem/model/conformer.h"
#include "system/function.h"
#include "system/iterator.h"

namespace ROVeza {

class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;

// The angle end1-vertex-end2.
struct ZQBondAngle {
  ZQAtomBase* end1 = nullptr;
  ZQAtomBase* vertex = nullptr;
  ZQAtomBase* end2 = nullptr;
};

// A trigonal centre and three of its neighbours.
struct ZQOutOfPlane {
  ZQAtomBase* centre = nullptr;
  ZQAtomBase* first = nullptr;
  ZQAtomBase* second = nullptr;
  ZQAtomBase* third = nullptr;
};

// For every atom in atom order, every pair of its neighbours (P, Q) with P
// before Q in neighbour order: (P, atom, Q).
ZQSystem::ZQIterBase<ZQBondAngle>* ZQEnumerateBondAngles(const ZQMolBase& mol);
// For every bond in bond order that the predicate accepts, with begin b and
// end c: (a, b, c, d, signed torsion) for each neighbour a of b other than c
// and each neighbour d of c other than b, in neighbour order.
ZQSystem::ZQIterBase<ZQTorsion>* ZQEnumerateTorsions(
    const ZQMolBase& mol, const ZQSystem::ZQUnaryFunction<ZQBondBase, bool>& pred);
// For every atom of hybridization code 2 with three or more neighbours: the
// atom and its first three neighbours.
ZQSystem::ZQIterBase<ZQOutOfPlane>* ZQEnumerateOutOfPlanes(const ZQMolBase& mol);

}  // namespace ROVeza
