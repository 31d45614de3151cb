#pragma once
// Rigid motions of coordinates: translation, rotation by a matrix, by Euler
// angles or by a quaternion, centring and extents, for whole molecules,
// conformers and multi-conformer molecules, and the coordinate-array kernels
// they are built from.
//
// Conventions: points are x, y, z triples; matrices are 3x3 row-major and
// applied as p' = M.p; quaternions are (w, x, y, z); Euler angles (e1, e2,
// e3) in radians rotate about z by e1, then about x by e2, then about z by
// e3 (fixed axes), that is M = Rz(e3).Rx(e2).Rz(e1).
//
// A full array holds one point per atom index (ZQMolBase::AtomIdxLimit); a
// packed array one point per atom in atom order. Listed kernels take a full
// array and a list of atom indices. The array kernels work four points at a
// time with a scalar tail and give the bits of a one-point-at-a-time loop.

namespace ROVeza {

class ZQMolBase;
template <class T, int D>
class ZQConfBaseT;
template <class T, int D>
class ZQMCMolBaseT;

// Kernels over n points.
void ZQShiftPoints(double* points, unsigned n, const double* v);
void ZQShiftPoints(double* points, unsigned n, const float* v);
void ZQShiftPoints(float* points, unsigned n, const float* v);
// x += vx, y += vy of n float x, y, z points; z unchanged.
void ZQShiftPoints2D(float* points, unsigned n, const float* v);
void ZQTransformPoints(double* points, unsigned n, const double* m);
void ZQTransformPoints(double* points, unsigned n, const float* m);
void ZQTransformPoints(float* points, unsigned n, const double* m);
void ZQEulerRotateCoords(double* points, unsigned n, const double* euler);
void ZQEulerRotateCoords(float* points, unsigned n, const double* euler);

// Listed kernels: the points of the listed atom indices of a full array.
void ZQTranslateCoords(float* coords, const unsigned* indices, unsigned count, const double* v);
void ZQTranslateCoords(double* coords, const unsigned* indices, unsigned count, const double* v);
void ZQRotateCoords(float* coords, const unsigned* indices, unsigned count, const double* m);
void ZQRotateCoords(double* coords, const unsigned* indices, unsigned count, const double* m);
// Rotation by the normalised copy of the quaternion.
void ZQQuaternionRotateCoords(float* coords, const unsigned* indices, unsigned count,
                              const double* q);

// Box of n points: size = max - min per axis, center = max - size/2; n = 0
// writes zeros to both.
void ZQPointExtents(const float* points, unsigned n, float* center, float* size);
// Sum(w p) / Sum(w), or the plain centroid without weights or when the
// weights sum to 0; n = 0 writes (0, 0, 0). Sums in float.
void ZQPointCentroid(const float* points, unsigned n, float* out, const float* weights);

// The rotation by `angle` about the line through p1 and p2, as p' = M.p + t
// with p1 fixed: counter-clockwise seen from p1 towards p2 (-angle about the
// unit direction under the right-hand rule). When p1 and p2 coincide nothing
// is written.
void ZQAxisRotationDouble(double* m, double* t, const double* p1, const double* p2, double angle);
void ZQAxisRotation(double* m, double* t, const float* p1, const float* p2, double angle);

// Scales to unit length in place; the zero vector stays.
void ZQNormalizeVector(double* v);
void ZQCrossProduct(double* out, const double* a, const double* b);

// (cos(angle/2), sin(angle/2) axis); the axis is used as given.
void ZQQuaternionFromAxisAngle(double* q, const double* axis, double angle);
// Scales to unit length in place; the zero quaternion stays.
void ZQNormalizeQuaternion(double* q);
// The rotation matrix of the quaternion, divided by its squared length when
// that is neither 1 nor 0 (the zero quaternion gives the zero matrix).
void ZQMatrixFromQuaternion(double* m, const double* q);
void ZQMatrixFromQuaternion(float* m, const double* q);
// Rz(e3).Rx(e2).Rz(e1).
void ZQMatrixFromEuler(double* m, double e1, double e2, double e3);
void ZQMatrixFromEuler(float* m, double e1, double e2, double e3);

// Whole molecules, conformers and multi-conformer molecules. A molecule or
// conformer without atoms is left untouched and nothing is written; the
// multi-conformer forms apply the conformer form to every conformer.
void ZQTranslateMol(ZQMolBase& mol, const double* v);
void ZQTranslateMol(ZQMolBase& mol, const float* v);
void ZQTranslateMol(ZQConfBaseT<float, 3>& conf, const double* v);
void ZQTranslateMol(ZQConfBaseT<float, 3>& conf, const float* v);
void ZQTranslateMol(ZQMCMolBaseT<float, 3>& mcmol, const double* v);
void ZQTranslateMol(ZQMCMolBaseT<float, 3>& mcmol, const float* v);
void ZQRotateMol(ZQMolBase& mol, const double* m);
void ZQRotateMol(ZQMolBase& mol, const float* m);
void ZQRotateMol(ZQConfBaseT<float, 3>& conf, const double* m);
void ZQRotateMol(ZQConfBaseT<float, 3>& conf, const float* m);
void ZQRotateMol(ZQMCMolBaseT<float, 3>& mcmol, const double* m);
void ZQRotateMol(ZQMCMolBaseT<float, 3>& mcmol, const float* m);
void ZQEulerRotateMol(ZQMolBase& mol, const double* euler);
void ZQEulerRotateMol(ZQConfBaseT<float, 3>& conf, const double* euler);
void ZQEulerRotateMol(ZQMCMolBaseT<float, 3>& mcmol, const double* euler);
// Moves the centroid of the atoms to the origin; writes it to out when given.
void ZQCenterMol(ZQMolBase& mol, double* out);
void ZQCenterMol(ZQConfBaseT<float, 3>& conf, double* out);
void ZQCenterMol(ZQMCMolBaseT<float, 3>& mcmol);
// Box of the atoms, as ZQPointExtents; nothing written without atoms.
void ZQMolExtents(const ZQMolBase& mol, float* center, float* size);
// The atoms' coordinates in atom order, and back.
void ZQGatherCoords(const ZQMolBase& mol, float* packed);
void ZQGatherCoords(const ZQMolBase& mol, double* packed);
void ZQScatterCoords(ZQMolBase& mol, const float* packed);
void ZQScatterCoords(ZQMolBase& mol, const double* packed);

}  // namespace ROVeza
