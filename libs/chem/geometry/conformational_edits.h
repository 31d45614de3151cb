#pragma once
// Edits of internal geometry that move whole branches rigidly: stretching a
// bond, bending an angle, setting a torsion, perturbing the torsions of
// rotatable bonds and inverting an atom's configuration. The branch moved is
// always the side of a bond given by ZQAtomsBeyondBond (a, b); the other side
// keeps its coordinates. Angles are radians; every function returns true
// when it changed coordinates and leaves them unchanged when it refuses.
//
// The conformer torsion services of the molecule model (ZQConfTorsionOfAtoms,
// ZQConfSetTorsion) are installed from this library in every program that
// links it.

#include "system/function.h"

namespace ROVeza {

class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;
template <class T, int D>
class ZQConfBaseT;

// Moves b's side so that the distance a-b becomes the length; false for a
// missing or ring bond or a zero-length bond.
bool ZQStretchBond(ZQMolBase& mol, ZQAtomBase* a, ZQAtomBase* b, double length);
// Turns c's side about b so that the angle a-b-c becomes the angle. The axis
// (three doubles, may be null) is used as given; when null or zero one is
// computed, and a given zero axis receives it.
bool ZQBendBondAngle(ZQMolBase& mol, ZQAtomBase* a, ZQAtomBase* b, ZQAtomBase* c, double angle,
                     double* axis);
// Turns c's side of the bond b-c so that the torsion a-b-c-d becomes the
// angle; false for a missing or ring bond, collinear atoms, or when d is not
// on c's side or a is.
bool ZQMolSetTorsion(ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* b,
                     const ZQAtomBase* c, const ZQAtomBase* d, double angle);
// The same on a conformer's own coordinate array (what the model's
// ZQConfSetTorsion runs).
bool ZQConfArraySetTorsion(ZQConfBaseT<float, 3>& conf, const ZQAtomBase* a,
                           const ZQAtomBase* b, const ZQAtomBase* c, const ZQAtomBase* d,
                           double angle);
// Turns the end side of every bond the predicate accepts, in bond order, by
// a random angle in [-maxAngle, maxAngle) (a generator seeded from the time,
// one draw per accepted bond); true when some bond was accepted.
bool ZQPerturbTorsions(ZQMolBase& mol, double maxAngle,
                       const ZQSystem::ZQUnaryFunction<ZQBondBase, bool>& accept);
// The same over the rotatable bonds, hydrogens not counted.
bool ZQPerturbTorsions(ZQMolBase& mol, double maxAngle);
// Mirrors every branch of the atom other than the two references through
// the plane of the reference bonds.
bool ZQInvertAtomConfiguration(ZQMolBase& mol, ZQAtomBase* atom, ZQAtomBase* ref1,
                               ZQAtomBase* ref2);
// The same with references chosen from ring neighbours first, then chain
// neighbours, in bond order; the atom needs connectivity 3 or 4.
bool ZQInvertAtomConfiguration(ZQMolBase& mol, ZQAtomBase* atom);

}  // namespace ROVeza
