#pragma once
// The shared pieces beside the MDL molfile code: the process-wide numbers of
// the MDL parity and query tags, the neighbour order of the MDL parity code
// and two plane-geometry routines of its wedge code.

namespace ROVeza {

class ZQAtomBase;

// Each returns the tag number of its name, registering it on first use.
int ZQMDLQueryAtomSetTag();                // "MDLQueryAtomSet": character array
int ZQMDLQueryAtomChargeTag();             // "MDLQueryAtomCharge": int
int ZQMDLQueryAtomNrRingBondsTag();        // "MDLQueryAtomNrRingBonds": int
int ZQMDLQueryAtomNrSubstitutionsTag();    // "MDLQueryAtomNrSubstitutions": int
int ZQMDLQueryAtomUnsaturatedTag();        // "MDLQueryAtomUnsaturated": int
int ZQMDLAtomParityTag();                  // "MDLAtomParity": unsigned
int ZQMDLQueryAtomTypeTag();               // "MDLQueryAtomType": unsigned
int ZQMDLQueryAtomHCountTag();             // "MDLQueryAtomHCount": int
int ZQMDLQueryAtomStereoCareTag();         // "MDLQueryAtomStereoCare": int
int ZQMDLQueryBondTypeTag();               // "MDLQueryBondType": unsigned
int ZQMDLQueryBondTopologyTag();           // "MDLQueryBondTopology": int

// Whether a comes before b: non-hydrogen atoms before hydrogens, otherwise
// the smaller rank (indexed by atom index) first.
bool ZQMDLParityNeighbourOrder(const ZQAtomBase* a, const ZQAtomBase* b, const unsigned* ranks);

// The angle at centre between the directions to p1 and p2 on (x, y), in
// radians from 0 to pi; 0 when either direction has length 0.
double ZQPlaneAngle(const float* p1, const float* centre, const float* p2);
// Scales an (x, y) vector to length 1; a zero vector stays unchanged.
void ZQPlaneNormalize(float* vector);

}  // namespace ROVeza
