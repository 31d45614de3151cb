#pragma once
// Distances, bond angles and torsions of points and of atoms. Points are
// float x, y, z triples (double where noted); every result is a double, and
// angles are radians: bond angles 0..pi, torsions -pi..pi.
//
// Torsion sign: for p1, p2, p3, p4 with b1 = p2 - p1, b2 = p3 - p2,
// b3 = p4 - p3, N1 = b1 x b2 and N2 = b2 x b3 the magnitude is the angle
// between N1 and N2, negative when b1 . N2 < 0. A collinear or zero-length
// arm gives 0.
//
// The atom measures read coordinates through ZQMolBase::GetCoords (zeros for
// an atom without coordinates); the conformer forms read the conformer's
// coordinate array by atom index directly, without a virtual call per atom.

namespace ROVeza {

class ZQAtomBase;
class ZQMolBase;
template <class T, int D>
class ZQConfBaseT;
using ZQConf3 = ZQConfBaseT<float, 3>;

double ZQDistanceOfPoints(const float* a, const float* b);
double ZQSquaredDistanceOfPoints(const float* a, const float* b);
// The angle at b.
double ZQAngleOfPoints(const float* a, const float* b, const float* c);
double ZQSignedTorsionOfPoints(const float* p1, const float* p2, const float* p3, const float* p4);
double ZQUnsignedTorsionOfPoints(const float* p1, const float* p2, const float* p3,
                                 const float* p4);
// 0 when either vector has length 0.
double ZQAngleOfVectors(const double* u, const double* v);

double ZQDistanceOfAtoms(const ZQMolBase& mol1, const ZQAtomBase* a, const ZQMolBase& mol2,
                         const ZQAtomBase* b);
double ZQDistanceOfAtoms(const ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* b);
double ZQDistanceOfAtoms(const ZQConf3& conf1, const ZQAtomBase* a, const ZQConf3& conf2,
                         const ZQAtomBase* b);
double ZQDistanceOfAtoms(const ZQConf3& conf, const ZQAtomBase* a, const ZQAtomBase* b);

double ZQSquaredDistance(const ZQMolBase& mol1, const ZQAtomBase* a, const ZQMolBase& mol2,
                         const ZQAtomBase* b);
double ZQSquaredDistance(const ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* b);
double ZQSquaredDistance(const ZQConf3& conf1, const ZQAtomBase* a, const ZQConf3& conf2,
                         const ZQAtomBase* b);
double ZQSquaredDistance(const ZQConf3& conf, const ZQAtomBase* a, const ZQAtomBase* b);

// The angle at b.
double ZQAngleOfAtoms(const ZQMolBase& mol1, const ZQAtomBase* a, const ZQMolBase& mol2,
                      const ZQAtomBase* b, const ZQMolBase& mol3, const ZQAtomBase* c);
double ZQAngleOfAtoms(const ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* b,
                      const ZQAtomBase* c);
double ZQAngleOfAtoms(const ZQConf3& conf1, const ZQAtomBase* a, const ZQConf3& conf2,
                      const ZQAtomBase* b, const ZQConf3& conf3, const ZQAtomBase* c);
double ZQAngleOfAtoms(const ZQConf3& conf, const ZQAtomBase* a, const ZQAtomBase* b,
                      const ZQAtomBase* c);

double ZQTorsionOfAtoms(const ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* b,
                        const ZQAtomBase* c, const ZQAtomBase* d);
// The signed torsion from the conformer's coordinate array. This is the
// measure a conformer's own torsion operations forward to once installed
// with ZQSetConfTorsionFns (the model's ZQConfTorsionOfAtoms).
double ZQConfArrayTorsionOfAtoms(const ZQConf3& conf, const ZQAtomBase* a, const ZQAtomBase* b,
                                 const ZQAtomBase* c, const ZQAtomBase* d);
double ZQUnsignedTorsionOfAtoms(const ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* b,
                                const ZQAtomBase* c, const ZQAtomBase* d);
double ZQUnsignedTorsionOfAtoms(const ZQConf3& conf, const ZQAtomBase* a, const ZQAtomBase* b,
                                const ZQAtomBase* c, const ZQAtomBase* d);

}  // namespace ROVeza
