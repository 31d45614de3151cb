#pragma once
// Implicit hydrogens made into atoms, and hydrogen atoms placed from
// standard bond lengths, bond angles and the positions of their neighbours.
//
// New hydrogens start on their heavy atom's coordinates; placement moves
// every hydrogen that still sits exactly (bit for bit) on its heavy atom.
// Positions are computed in double precision; lengths in angstrom, angles in
// radians.

namespace ROVeza {

class ZQAtomBase;
class ZQMolBase;
template <class T, int D>
class ZQMCMolBaseT;

// Names the hydrogens bonded to a heavy atom that carries residue data; the
// molecule file formats install the PDB naming (ZQSetPDBHydrogenNamer).
// Without one installed nothing is named.
using ZQPDBHydrogenNamer = void (*)(ZQAtomBase& heavy);
void ZQSetPDBHydrogenNamer(ZQPDBHydrogenNamer namer);

// Standard X-H length by the heavy atom's element (carbon by hybridization
// h: 1.06 for 1, 1.08 for 2, 1.1 otherwise); 1.5 for unlisted elements.
double ZQHydrogenBondLength(const ZQAtomBase* heavy, unsigned h);
// Standard H-X-Y angle at heavy atom X with its placed neighbour Y.
double ZQHydrogenBondAngle(const ZQAtomBase* heavy, const ZQAtomBase* neighbour, unsigned h);

// Turns the atom's implicit hydrogens into hydrogen atoms on its
// coordinates, bonded with order 1; true.
bool ZQMakeAtomHydrogensExplicit(ZQMolBase& mol, ZQAtomBase* atom);
// Every atom with implicit hydrogens (only atoms other than H and C when
// heteroOnly); with place and a dimension of 3 or more the new hydrogens are
// placed. True unless placement failed.
bool ZQAddExplicitHydrogens(ZQMolBase& mol, bool heteroOnly, bool place);
// The same on a multi-conformer molecule: every conformer gets the new
// hydrogens on its own heavy-atom coordinates, and with place (dimension 3
// or more) every conformer is placed, also when nothing was added.
bool ZQAddExplicitHydrogens(ZQMCMolBaseT<float, 3>& mcmol, bool heteroOnly, bool place);

// Places every unplaced hydrogen of a molecule or conformer; false when some
// atom's hydrogens could not all be placed (the others are still placed).
bool ZQPlaceHydrogens(ZQMolBase& mol);
// Places one hydrogen (with exactly one bond) whether or not it sits on its
// atom; true when placed.
bool ZQPlaceHydrogen(ZQMolBase& mol, ZQAtomBase* hydrogen);
// Turns a carboxyl hydrogen about its O-C bond so that the torsion H-O-C=O
// becomes 0; true.
bool ZQOrientCarboxylHydrogen(ZQMolBase& mol, ZQAtomBase* hydrogen);
bool ZQOrientCarboxylHydrogens(ZQMolBase& mol);

// Constructions: C centre, L distance, theta angle; every vector is three
// doubles and the point is written to out.
void ZQPointAtAngle(double* out, const double* c, const double* p, double theta, double length);
void ZQPointAtAngleInPlane(double* out, const double* c, const double* p, const double* r,
                           double theta, double length);
void ZQPointOppositeTwo(double* out, const double* c, const double* p1, const double* p2,
                        double length);
void ZQPointTetrahedral(double* out, const double* c, const double* p1, const double* p0,
                        double length);
void ZQPointsTetrahedralPair(double* first, double* second, const double* c, const double* p1,
                             const double* p0, double length);
void ZQPointOppositeThree(double* out, const double* c, const double* p0, const double* p1,
                          const double* p2, double length);
void ZQVecAddDouble(double* out, const double* a, const double* b);
// Scales v to the length in place; the zero vector stays.
void ZQVecSetLengthDouble(double* v, double length);
// The signed torsion of four double points, with the sign and guards of the
// float form.
double ZQSignedTorsionDouble(const double* p1, const double* p2, const double* p3,
                             const double* p4);

}  // namespace ROVeza
