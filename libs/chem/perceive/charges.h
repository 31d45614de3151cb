#pragma once
// Formal charges derived from element and valence for structures read
// without charges, and the partial-charge queries of writers that carry a
// net or per-atom charge.

namespace ROVeza {

class ZQAtomBase;
class ZQMolBase;

// Gives a neutral atom the formal charge its element and valence imply
// (an atom already charged keeps its charge).
void ZQFormalChargeFromValence(ZQAtomBase* atom);
void ZQFormalChargesFromValence(ZQMolBase& mol);
// The charges of a structure read from coordinates: those of
// ZQFormalChargesFromValence, except that where the hydrogens are given as
// atoms (ZQHydrogensGivenAsAtoms) a sulfur with four single bonds stays
// neutral. Four is a neutral valence of sulfur, and with every hydrogen
// present no neighbour of it is short of one; heavy-atom files keep the
// charge of the per-atom rule.
void ZQFormalChargesFromValenceAndHydrogens(ZQMolBase& mol);
void ZQClearPartialCharges(ZQMolBase& mol);
// Every atom's partial charge becomes its formal charge.
void ZQPartialChargesFromFormal(ZQMolBase& mol);
// Some atom has a partial charge other than 0.
bool ZQAnyPartialCharge(const ZQMolBase& mol);
// The sum of the partial charges rounded half away from zero when some
// partial charge is not 0, else the sum of the formal charges.
int ZQTotalCharge(const ZQMolBase& mol);

}  // namespace ROVeza
