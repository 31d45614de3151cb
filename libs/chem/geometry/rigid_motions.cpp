/*
 * Moves coordinates rigidly. The point kernels (Shift, Transform, RotateListed) work on flat x, y,
 * z arrays, and the whole-molecule functions feed them. For a ZQMolBase, OnFullArray reads every
 * atom index into a double work array, transforms it and writes it back. A conformer takes that
 * same path, except for Euler rotation, which works on its float CoordArray directly. A
 * multi-conformer molecule repeats the conformer form for each conformer that GetConfs yields.
 * Rotation matrices are built in double from an axis and angle, a quaternion or Euler angles, and
 * every matrix product is formed in double before it is stored in the point type.
 */
#include "chem/geometry/rigid_motions.h"

#include <cmath>

#include "chem/model/conformer.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_base.h"
#include "chem/model/work_array.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using ConfIter = ZQSystem::ZQIterHolder<ZQConfBaseT<float, 3>>;

// Work arrays of whole-molecule operations: on the stack up to 1024 points.
constexpr std::size_t kStackPoints = 1024;
using DoublePoints = ZQWorkArray<double, 3 * kStackPoints>;
using FloatPoints = ZQWorkArray<float, 3 * kStackPoints>;

// p += v for n points, four at a time: each block loads its twelve values,
// adds and stores, with the same arithmetic per point as the tail.
template <class P, class V>
void Shift(P* p, unsigned n, const V* v) {
  // v is converted to the point type once, so every point is moved by the same vector; a float v
  // added to double points is widened exactly.
  const P vx = static_cast<P>(v[0]), vy = static_cast<P>(v[1]), vz = static_cast<P>(v[2]);
  unsigned i = 0;
  // Blocks run while four whole points remain: for n = 10 the blocks start at points 0 and 4, and
  // the tail handles points 8 and 9. p advances 12 values per block, so the tail starts at point
  // i.
  for (; i + 4 <= n; i += 4, p += 12) {
    const P x0 = p[0] + vx, y0 = p[1] + vy, z0 = p[2] + vz;
    const P x1 = p[3] + vx, y1 = p[4] + vy, z1 = p[5] + vz;
    const P x2 = p[6] + vx, y2 = p[7] + vy, z2 = p[8] + vz;
    const P x3 = p[9] + vx, y3 = p[10] + vy, z3 = p[11] + vz;
    p[0] = x0, p[1] = y0, p[2] = z0, p[3] = x1, p[4] = y1, p[5] = z1;
    p[6] = x2, p[7] = y2, p[8] = z2, p[9] = x3, p[10] = y3, p[11] = z3;
  }
  for (; i < n; ++i, p += 3) {
    p[0] += vx;
    p[1] += vy;
    p[2] += vz;
  }
}

// One point times the matrix, computed in double and stored in P.
template <class P>
inline void MulPoint(const double* m, const P* in, P* out) {
  const double x = in[0], y = in[1], z = in[2];
  out[0] = static_cast<P>(m[0] * x + m[1] * y + m[2] * z);
  out[1] = static_cast<P>(m[3] * x + m[4] * y + m[5] * z);
  out[2] = static_cast<P>(m[6] * x + m[7] * y + m[8] * z);
}

// p = M.p for n points with the matrix held in locals; points are
// independent, so each is worked as alone.
template <class P>
void Transform(P* p, unsigned n, const double* m) {
  const double m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], m4 = m[4], m5 = m[5];
  const double m6 = m[6], m7 = m[7], m8 = m[8];
  // The lambda captures the nine entries by value and reads each point into doubles before
  // writing, so all three outputs of a point use its original coordinates.
  const auto one = [=](P* q) {
    const double x = q[0], y = q[1], z = q[2];
    q[0] = static_cast<P>(m0 * x + m1 * y + m2 * z);
    q[1] = static_cast<P>(m3 * x + m4 * y + m5 * z);
    q[2] = static_cast<P>(m6 * x + m7 * y + m8 * z);
  };
  // One loop over the points, which the compiler vectorises across points
  // (several points a step with a scalar tail). A hand-written block of four
  // points defeats its loop vectoriser and ran 15% slower than this loop,
  // with the same bits either way.
  for (unsigned i = 0; i < n; ++i, p += 3) one(p);
}

// Each listed index addresses the point at 3 * index of a full array, so every index must be below
// that array's point count. The point is copied to `in` before MulPoint overwrites it, and an
// index listed twice is rotated twice.
template <class P>
void RotateListed(P* coords, const unsigned* indices, unsigned count, const double* m) {
  for (unsigned i = 0; i < count; ++i) {
    // The index is widened to size_t before the multiply, so 3 * index does not wrap in unsigned
    // arithmetic for large indices.
    P* p = coords + 3 * static_cast<std::size_t>(indices[i]);
    const P in[3] = {p[0], p[1], p[2]};
    MulPoint(m, in, p);
  }
}

// The whole-molecule form: all AtomIdxLimit entries in double, transformed
// by `apply` and stored back.
template <class F>
void OnFullArray(ZQMolBase& mol, F apply) {
  // A molecule without atoms returns before any array is made, so its coordinates are neither read
  // nor written. Otherwise the work array spans AtomIdxLimit points, which can exceed AtomCount,
  // and `apply` runs over all of them.
  if (mol.AtomCount() == 0) return;
  const unsigned n = mol.AtomIdxLimit();
  DoublePoints work(3 * static_cast<std::size_t>(n));
  mol.GetCoords(work.data());
  apply(work.data(), n);
  mol.SetCoords(work.data());
}

// Applies `apply` to each conformer in the order the iterator yields them.
template <class F>
void OnEveryConf(ZQMCMolBaseT<float, 3>& mcmol, F apply) {
  for (ConfIter c(mcmol.GetConfs()); !c.AtEnd(); ++c) apply(*c.Target());
}

// Builds the rotation about the unit direction from p1 to p2, worked in double even for float
// points. Trace angle = pi/2, p1 = origin, p2 = (0, 0, 1): c = 0 and s = 1, so m[1] = 1 and m[3] =
// -1, and (1, 0, 0) goes to (0, -1, 0). A zero-length axis returns before m or t is touched, so
// both keep whatever the caller had in them.
template <class P>
void AxisRotation(double* m, double* t, const P* p1, const P* p2, double angle) {
  double u[3] = {static_cast<double>(p2[0]) - p1[0], static_cast<double>(p2[1]) - p1[1],
                 static_cast<double>(p2[2]) - p1[2]};
  const double len = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  if (len == 0.0) return;
  u[0] /= len, u[1] /= len, u[2] /= len;
  const double c = std::cos(angle), s = std::sin(angle), r = 1.0 - c;
  m[0] = c + u[0] * u[0] * r;
  m[1] = u[0] * u[1] * r + u[2] * s;
  m[2] = u[0] * u[2] * r - u[1] * s;
  m[3] = u[0] * u[1] * r - u[2] * s;
  m[4] = c + u[1] * u[1] * r;
  m[5] = u[1] * u[2] * r + u[0] * s;
  m[6] = u[0] * u[2] * r + u[1] * s;
  m[7] = u[1] * u[2] * r - u[0] * s;
  m[8] = c + u[2] * u[2] * r;
  // t = p1 - M.p1, so p' = M.p + t leaves p1, and every point on the axis, in place. Example: p1 =
  // (1, 0, 0), axis along z, angle pi/2 gives M.p1 = (0, -1, 0) and t = (1, 1, 0), so p1 maps back
  // to (1, 0, 0).
  const double x = p1[0], y = p1[1], z = p1[2];
  t[0] = x - (m[0] * x + m[1] * y + m[2] * z);
  t[1] = y - (m[3] * x + m[4] * y + m[5] * z);
  t[2] = z - (m[6] * x + m[7] * y + m[8] * z);
}

// The entries are quadratic in q, so dividing by the squared length n2 gives the rotation of q/|q|
// without a square root. Example q = (2, 0, 0, 0): r[0] = 4 and n2 = 4, and the division yields
// the identity. An n2 of exactly 1 skips the division; for n2 = 0 every product is already 0, and
// the fill keeps the zero matrix.
template <class M>
void QuaternionMatrix(M* m, const double* q) {
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  double r[9] = {w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y),
                 2 * (x * y + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x),
                 2 * (x * z - w * y), 2 * (y * z + w * x), w * w - x * x - y * y + z * z};
  const double n2 = w * w + x * x + y * y + z * z;
  if (n2 != 1.0 && n2 != 0.0)
    for (double& e : r) e /= n2;
  if (n2 == 0.0)
    for (double& e : r) e = 0.0;
  for (int i = 0; i < 9; ++i) m[i] = static_cast<M>(r[i]);
}

// Example e2 = 0: c2 = 1 and s2 = 0, so r[0] = cos(e1 + e3) and r[1] = -sin(e1 + e3), and the last
// row and column become (0, 0, 1). The matrix is then a single rotation about z by e1 + e3.
template <class M>
void EulerMatrix(M* m, double e1, double e2, double e3) {
  const double c1 = std::cos(e1), s1 = std::sin(e1), c2 = std::cos(e2), s2 = std::sin(e2);
  const double c3 = std::cos(e3), s3 = std::sin(e3);
  const double r[9] = {c1 * c3 - s1 * c2 * s3, -s1 * c3 - c1 * c2 * s3, s2 * s3,
                       s1 * c2 * c3 + c1 * s3, c1 * c2 * c3 - s1 * s3,  -s2 * c3,
                       s1 * s2,                c1 * s2,                 c2};
  for (int i = 0; i < 9; ++i) m[i] = static_cast<M>(r[i]);
}

// Widens a float matrix to double so the float-matrix overloads run the same double Transform
// kernel.
void MatrixToDouble(const float* m, double* out) {
  for (int i = 0; i < 9; ++i) out[i] = m[i];
}

}  // namespace

void ZQShiftPoints(double* points, unsigned n, const double* v) { Shift(points, n, v); }
void ZQShiftPoints(double* points, unsigned n, const float* v) { Shift(points, n, v); }
void ZQShiftPoints(float* points, unsigned n, const float* v) { Shift(points, n, v); }

// Points keep their three-float stride; only x and y move, in float arithmetic, and v[2] is never
// read.
void ZQShiftPoints2D(float* points, unsigned n, const float* v) {
  for (unsigned i = 0; i < n; ++i, points += 3) {
    points[0] += v[0];
    points[1] += v[1];
  }
}

void ZQTransformPoints(double* points, unsigned n, const double* m) { Transform(points, n, m); }

void ZQTransformPoints(double* points, unsigned n, const float* m) {
  double md[9];
  MatrixToDouble(m, md);
  Transform(points, n, md);
}

void ZQTransformPoints(float* points, unsigned n, const double* m) { Transform(points, n, m); }

void ZQEulerRotateCoords(double* points, unsigned n, const double* euler) {
  double m[9];
  EulerMatrix(m, euler[0], euler[1], euler[2]);
  Transform(points, n, m);
}

void ZQEulerRotateCoords(float* points, unsigned n, const double* euler) {
  double m[9];
  EulerMatrix(m, euler[0], euler[1], euler[2]);
  Transform(points, n, m);
}

// v is rounded to float once and that float vector is added to each listed point, so every listed
// point moves by exactly the same amount.
void ZQTranslateCoords(float* coords, const unsigned* indices, unsigned count, const double* v) {
  const float f[3] = {static_cast<float>(v[0]), static_cast<float>(v[1]),
                      static_cast<float>(v[2])};
  for (unsigned i = 0; i < count; ++i) {
    float* p = coords + 3 * static_cast<std::size_t>(indices[i]);
    p[0] += f[0], p[1] += f[1], p[2] += f[2];
  }
}

void ZQTranslateCoords(double* coords, const unsigned* indices, unsigned count, const double* v) {
  for (unsigned i = 0; i < count; ++i) {
    double* p = coords + 3 * static_cast<std::size_t>(indices[i]);
    p[0] += v[0], p[1] += v[1], p[2] += v[2];
  }
}

void ZQRotateCoords(float* coords, const unsigned* indices, unsigned count, const double* m) {
  RotateListed(coords, indices, count, m);
}

void ZQRotateCoords(double* coords, const unsigned* indices, unsigned count, const double* m) {
  RotateListed(coords, indices, count, m);
}

// q is copied, so the caller's quaternion is left as given. After normalising, the matrix is a
// rotation, except that a zero quaternion stays zero and gives the zero matrix, which sends every
// listed point to the origin.
void ZQQuaternionRotateCoords(float* coords, const unsigned* indices, unsigned count,
                              const double* q) {
  double unit[4] = {q[0], q[1], q[2], q[3]};
  ZQNormalizeQuaternion(unit);
  double m[9];
  ZQMatrixFromQuaternion(m, unit);
  RotateListed(coords, indices, count, m);
}

// lo and hi start from the first point, so a NaN in a later coordinate fails both comparisons and
// is skipped. Example on x with lo = 1 and hi = 3: size = 2 and center = 3 - 1 = 2.
void ZQPointExtents(const float* points, unsigned n, float* center, float* size) {
  if (n == 0) {
    for (int k = 0; k < 3; ++k) center[k] = size[k] = 0.0f;
    return;
  }
  float lo[3] = {points[0], points[1], points[2]};
  float hi[3] = {points[0], points[1], points[2]};
  for (unsigned i = 1; i < n; ++i) {
    const float* p = points + 3 * static_cast<std::size_t>(i);
    for (int k = 0; k < 3; ++k) {
      if (p[k] < lo[k]) lo[k] = p[k];
      if (p[k] > hi[k]) hi[k] = p[k];
    }
  }
  for (int k = 0; k < 3; ++k) {
    size[k] = hi[k] - lo[k];
    center[k] = hi[k] - size[k] * 0.5f;
  }
}

// out is zeroed first, which is what n = 0 returns. Weights may have either sign; only a total of
// exactly 0 falls back to the plain centroid.
void ZQPointCentroid(const float* points, unsigned n, float* out, const float* weights) {
  out[0] = out[1] = out[2] = 0.0f;
  if (n == 0) return;
  float sum[3] = {0.0f, 0.0f, 0.0f};
  if (weights != nullptr) {
    float total = 0.0f;
    for (unsigned i = 0; i < n; ++i) {
      const float* p = points + 3 * static_cast<std::size_t>(i);
      for (int k = 0; k < 3; ++k) sum[k] += weights[i] * p[k];
      total += weights[i];
    }
    // All-zero weights (atoms without a known mass) fall back to the plain
    // centroid rather than dividing by zero.
    if (total != 0.0f) {
      for (int k = 0; k < 3; ++k) out[k] = sum[k] / total;
      return;
    }
    // The weighted sums are discarded here, because the plain pass below would otherwise add onto
    // them.
    sum[0] = sum[1] = sum[2] = 0.0f;
  }
  for (unsigned i = 0; i < n; ++i) {
    const float* p = points + 3 * static_cast<std::size_t>(i);
    for (int k = 0; k < 3; ++k) sum[k] += p[k];
  }
  for (int k = 0; k < 3; ++k) out[k] = sum[k] / static_cast<float>(n);
}

void ZQAxisRotationDouble(double* m, double* t, const double* p1, const double* p2,
                          double angle) {
  AxisRotation(m, t, p1, p2, angle);
}

void ZQAxisRotation(double* m, double* t, const float* p1, const float* p2, double angle) {
  AxisRotation(m, t, p1, p2, angle);
}

void ZQNormalizeVector(double* v) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (len == 0.0) return;
  v[0] /= len, v[1] /= len, v[2] /= len;
}

// The three components are held in locals before any is written, so out may be the same array as a
// or b. Example a = (1, 0, 0), b = (0, 1, 0) gives (0, 0, 1).
void ZQCrossProduct(double* out, const double* a, const double* b) {
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x, out[1] = y, out[2] = z;
}

// The result has unit length only when the axis does. An angle of 0 gives (1, 0, 0, 0) for any
// axis.
void ZQQuaternionFromAxisAngle(double* q, const double* axis, double angle) {
  const double s = std::sin(angle / 2);
  q[0] = std::cos(angle / 2);
  q[1] = s * axis[0], q[2] = s * axis[1], q[3] = s * axis[2];
}

void ZQNormalizeQuaternion(double* q) {
  const double len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  if (len == 0.0) return;
  for (int k = 0; k < 4; ++k) q[k] /= len;
}

void ZQMatrixFromQuaternion(double* m, const double* q) { QuaternionMatrix(m, q); }
void ZQMatrixFromQuaternion(float* m, const double* q) { QuaternionMatrix(m, q); }
void ZQMatrixFromEuler(double* m, double e1, double e2, double e3) { EulerMatrix(m, e1, e2, e3); }
void ZQMatrixFromEuler(float* m, double e1, double e2, double e3) { EulerMatrix(m, e1, e2, e3); }

void ZQTranslateMol(ZQMolBase& mol, const double* v) {
  // The lambda captures the caller's pointer v, and OnFullArray calls it once over the whole
  // array.
  OnFullArray(mol, [v](double* p, unsigned n) { ZQShiftPoints(p, n, v); });
}
void ZQTranslateMol(ZQMolBase& mol, const float* v) {
  OnFullArray(mol, [v](double* p, unsigned n) { ZQShiftPoints(p, n, v); });
}
void ZQTranslateMol(ZQConfBaseT<float, 3>& conf, const double* v) {
  // The cast selects the ZQMolBase overload; without it, overload resolution would pick this
  // conformer function again and recurse.
  ZQTranslateMol(static_cast<ZQMolBase&>(conf), v);
}
void ZQTranslateMol(ZQConfBaseT<float, 3>& conf, const float* v) {
  ZQTranslateMol(static_cast<ZQMolBase&>(conf), v);
}
void ZQTranslateMol(ZQMCMolBaseT<float, 3>& mcmol, const double* v) {
  // Every conformer is moved by the same vector.
  OnEveryConf(mcmol, [v](ZQConfBaseT<float, 3>& c) { ZQTranslateMol(c, v); });
}
void ZQTranslateMol(ZQMCMolBaseT<float, 3>& mcmol, const float* v) {
  OnEveryConf(mcmol, [v](ZQConfBaseT<float, 3>& c) { ZQTranslateMol(c, v); });
}

void ZQRotateMol(ZQMolBase& mol, const double* m) {
  OnFullArray(mol, [m](double* p, unsigned n) { ZQTransformPoints(p, n, m); });
}
void ZQRotateMol(ZQMolBase& mol, const float* m) {
  OnFullArray(mol, [m](double* p, unsigned n) { ZQTransformPoints(p, n, m); });
}
void ZQRotateMol(ZQConfBaseT<float, 3>& conf, const double* m) {
  ZQRotateMol(static_cast<ZQMolBase&>(conf), m);
}
void ZQRotateMol(ZQConfBaseT<float, 3>& conf, const float* m) {
  ZQRotateMol(static_cast<ZQMolBase&>(conf), m);
}
void ZQRotateMol(ZQMCMolBaseT<float, 3>& mcmol, const double* m) {
  OnEveryConf(mcmol, [m](ZQConfBaseT<float, 3>& c) { ZQRotateMol(c, m); });
}
void ZQRotateMol(ZQMCMolBaseT<float, 3>& mcmol, const float* m) {
  OnEveryConf(mcmol, [m](ZQConfBaseT<float, 3>& c) { ZQRotateMol(c, m); });
}

void ZQEulerRotateMol(ZQMolBase& mol, const double* euler) {
  OnFullArray(mol, [euler](double* p, unsigned n) { ZQEulerRotateCoords(p, n, euler); });
}
void ZQEulerRotateMol(ZQConfBaseT<float, 3>& conf, const double* euler) {
  // Unlike the other conformer forms, this rotates the conformer's float CoordArray in place over
  // all AtomIdxLimit points, with products in double rounded straight back to float and no double
  // work array.
  if (conf.AtomCount() == 0) return;
  ZQEulerRotateCoords(conf.CoordArray(), conf.AtomIdxLimit(), euler);
}
void ZQEulerRotateMol(ZQMCMolBaseT<float, 3>& mcmol, const double* euler) {
  OnEveryConf(mcmol, [euler](ZQConfBaseT<float, 3>& c) { ZQEulerRotateMol(c, euler); });
}

// Makes two passes over the atoms. The first sums positions in double and divides by AtomCount, so
// the iterator must visit exactly AtomCount atoms. The second, after ToFirst, subtracts the
// centroid from each atom. Example: atoms at x = 1 and x = 3 give centroid 2 and move to -1 and 1.
// Without atoms, out is not written.
void ZQCenterMol(ZQMolBase& mol, double* out) {
  const unsigned count = mol.AtomCount();
  if (count == 0) return;
  double sum[3] = {0.0, 0.0, 0.0};
  AtomIter a(mol.IterAtoms());
  for (; !a.AtEnd(); ++a) {
    double p[3] = {0.0, 0.0, 0.0};
    mol.GetCoords(a.Target(), p);
    for (int k = 0; k < 3; ++k) sum[k] += p[k];
  }
  for (double& s : sum) s /= count;
  for (a.ToFirst(); !a.AtEnd(); ++a) {
    double p[3] = {0.0, 0.0, 0.0};
    mol.GetCoords(a.Target(), p);
    for (int k = 0; k < 3; ++k) p[k] -= sum[k];
    mol.SetCoords(a.Target(), p);
  }
  if (out != nullptr)
    for (int k = 0; k < 3; ++k) out[k] = sum[k];
}

void ZQCenterMol(ZQConfBaseT<float, 3>& conf, double* out) {
  const unsigned count = conf.AtomCount();
  if (count == 0) return;
  float* coords = conf.CoordArray();
  double sum[3] = {0.0, 0.0, 0.0};
  AtomIter a(conf.IterAtoms());
  for (; !a.AtEnd(); ++a) {
    const float* p = coords + 3 * static_cast<std::size_t>(a->GetIdx());
    for (int k = 0; k < 3; ++k) sum[k] += p[k];
  }
  for (double& s : sum) s /= count;
  for (a.ToFirst(); !a.AtEnd(); ++a) {
    float* p = coords + 3 * static_cast<std::size_t>(a->GetIdx());
    // The subtraction is done in double and each coordinate is rounded back to float.
    for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(p[k] - sum[k]);
  }
  if (out != nullptr)
    for (int k = 0; k < 3; ++k) out[k] = sum[k];
}

// Each conformer is centred on its own centroid, so conformers can move by different vectors, and
// no centroid is reported.
void ZQCenterMol(ZQMCMolBaseT<float, 3>& mcmol) {
  OnEveryConf(mcmol, [](ZQConfBaseT<float, 3>& c) { ZQCenterMol(c, nullptr); });
}

// Gathers AtomCount packed points, so the iterator must yield that many atoms. With no atoms it
// returns before ZQPointExtents, leaving center and size as the caller had them instead of writing
// zeros.
void ZQMolExtents(const ZQMolBase& mol, float* center, float* size) {
  const unsigned n = mol.AtomCount();
  if (n == 0) return;
  FloatPoints packed(3 * static_cast<std::size_t>(n));
  ZQGatherCoords(mol, packed.data());
  ZQPointExtents(packed.data(), n, center, size);
}

// packed must hold three values per atom. Each slot is zeroed first, so any coordinate that
// GetCoords does not write reads as 0.
void ZQGatherCoords(const ZQMolBase& mol, float* packed) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a, packed += 3) {
    packed[0] = packed[1] = packed[2] = 0.0f;
    mol.GetCoords(a.Target(), packed);
  }
}

void ZQGatherCoords(const ZQMolBase& mol, double* packed) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a, packed += 3) {
    packed[0] = packed[1] = packed[2] = 0.0;
    mol.GetCoords(a.Target(), packed);
  }
}

// Reads triples in the same atom order that ZQGatherCoords writes them, so gather, edit and
// scatter round-trip.
void ZQScatterCoords(ZQMolBase& mol, const float* packed) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a, packed += 3) mol.SetCoords(a.Target(), packed);
}

void ZQScatterCoords(ZQMolBase& mol, const double* packed) {
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a, packed += 3) mol.SetCoords(a.Target(), packed);
}

}  // namespace ROVeza
