/*
 * Implements the four rigid transforms declared in the header on top of ZQTransBase. Each class
 * keeps only its parameters: the rotations turn them into a 3x3 matrix through the rigid-motion
 * helpers whenever Transform or GetMatrix is called, and the translation shifts points directly.
 * In the (matrix, translation) form that GetMatrix fills, every rotation reports a zero
 * translation and the translation reports the identity matrix. Inverse builds a new object with
 * new and hands it to the caller, or returns null where no inverse exists.
 */
#include "chem/geometry/transforms.h"

#include <cmath>

#include "chem/geometry/rigid_motions.h"
#include "system/error_handler.h"

namespace ROVeza {

namespace {

// Converts element by element with static_cast, so double to float rounds each value and float to
// double widens it exactly.
template <class S, class D, int N>
void Copy(const S* from, D* to) {
  for (int i = 0; i < N; ++i) to[i] = static_cast<D>(from[i]);
}

template <class T>
void ZeroVector(T* t) {
  t[0] = t[1] = t[2] = T(0);
}

// i % 4 == 0 selects indices 0, 4 and 8, which are the diagonal of a row-major 3x3.
template <class M>
void Identity(M* m) {
  for (int i = 0; i < 9; ++i) m[i] = i % 4 == 0 ? M(1) : M(0);
}

// Swaps the argument order into the one ZQTransformPoints takes; n counts points (x, y, z
// triples), not scalars.
template <class P>
void MatrixTimes(const double* m, P* coords, unsigned n) {
  ZQTransformPoints(coords, n, m);
}

}  // namespace

// Quaternion.

ZQQuaternion::ZQQuaternion(const double* axis, double angle) {
  ZQQuaternionFromAxisAngle(m_q, axis, angle);
}

// The float axis is widened into a double array, and the angle is widened in the call, so the
// stored quaternion is always double.
ZQQuaternion::ZQQuaternion(const float* axis, float angle) {
  const double a[3] = {axis[0], axis[1], axis[2]};
  ZQQuaternionFromAxisAngle(m_q, a, angle);
}

void ZQQuaternion::Set(const double* q) { Copy<double, double, 4>(q, m_q); }
void ZQQuaternion::Set(const float* q) { Copy<float, double, 4>(q, m_q); }
void ZQQuaternion::Get(double* q) const { Copy<double, double, 4>(m_q, q); }
void ZQQuaternion::Get(float* q) const { Copy<double, float, 4>(m_q, q); }

// The matrix is rebuilt from m_q on every call, so later Set calls take effect without any cached
// state.
void ZQQuaternion::Transform(float* coords, unsigned n) const {
  double m[9];
  ZQMatrixFromQuaternion(m, m_q);
  MatrixTimes(m, coords, n);
}

void ZQQuaternion::Transform(double* coords, unsigned n) const {
  double m[9];
  ZQMatrixFromQuaternion(m, m_q);
  MatrixTimes(m, coords, n);
}

// Reports an error and leaves coords unchanged.
void ZQQuaternion::Transform2D(float*, unsigned) const {
  ZQSystem::ZQGlobalErrorHandler.Error("No 2D Quaternions.");
}

ZQTransBase* ZQQuaternion::Inverse() const {
  // The conjugate divided by the squared norm. Example: q = (2, 0, 0, 0) gives n2 = 4 and an
  // inverse of (0.5, 0, 0, 0). Only an exact zero norm gives null.
  const double n2 = m_q[0] * m_q[0] + m_q[1] * m_q[1] + m_q[2] * m_q[2] + m_q[3] * m_q[3];
  if (n2 == 0.0) return nullptr;
  const double q[4] = {m_q[0] / n2, -m_q[1] / n2, -m_q[2] / n2, -m_q[3] / n2};
  return new ZQQuaternion(q);
}

// A quaternion carries no translation, so t is zeroed after the matrix is written.
void ZQQuaternion::GetMatrix(double* m, double* t) const {
  ZQMatrixFromQuaternion(m, m_q);
  ZeroVector(t);
}
void ZQQuaternion::GetMatrix(double* m, float* t) const {
  ZQMatrixFromQuaternion(m, m_q);
  ZeroVector(t);
}
void ZQQuaternion::GetMatrix(float* m, double* t) const {
  ZQMatrixFromQuaternion(m, m_q);
  ZeroVector(t);
}
void ZQQuaternion::GetMatrix(float* m, float* t) const {
  ZQMatrixFromQuaternion(m, m_q);
  ZeroVector(t);
}

// Euler angles.

void ZQEuler::Set(const double* e) { Copy<double, double, 3>(e, m_e); }
void ZQEuler::Set(const float* e) { Copy<float, double, 3>(e, m_e); }
void ZQEuler::Get(double* e) const { Copy<double, double, 3>(m_e, e); }
void ZQEuler::Get(float* e) const { Copy<double, float, 3>(m_e, e); }

void ZQEuler::Transform(float* coords, unsigned n) const { ZQEulerRotateCoords(coords, n, m_e); }
void ZQEuler::Transform(double* coords, unsigned n) const { ZQEulerRotateCoords(coords, n, m_e); }

// Rotates x and y by e1 alone, stepping 3 values per point, so z is never read or written.
// Example: e1 = pi/2 turns (1, 0) into (0, 1). The arithmetic is done in double and stored back as
// float.
void ZQEuler::Transform2D(float* coords, unsigned n) const {
  const double c = std::cos(m_e[0]), s = std::sin(m_e[0]);
  for (unsigned i = 0; i < n; ++i, coords += 3) {
    const double x = coords[0], y = coords[1];
    coords[0] = static_cast<float>(c * x - s * y);
    coords[1] = static_cast<float>(s * x + c * y);
  }
}

// With the header's order Rz(e3).Rx(e2).Rz(e1), the inverse is Rz(-e1).Rx(-e2).Rz(-e3), which has
// the same form with the angles reversed and negated.
ZQTransBase* ZQEuler::Inverse() const { return new ZQEuler(-m_e[2], -m_e[1], -m_e[0]); }

void ZQEuler::GetMatrix(double* m, double* t) const {
  ZQMatrixFromEuler(m, m_e[0], m_e[1], m_e[2]);
  ZeroVector(t);
}
void ZQEuler::GetMatrix(double* m, float* t) const {
  ZQMatrixFromEuler(m, m_e[0], m_e[1], m_e[2]);
  ZeroVector(t);
}
void ZQEuler::GetMatrix(float* m, double* t) const {
  ZQMatrixFromEuler(m, m_e[0], m_e[1], m_e[2]);
  ZeroVector(t);
}
void ZQEuler::GetMatrix(float* m, float* t) const {
  ZQMatrixFromEuler(m, m_e[0], m_e[1], m_e[2]);
  ZeroVector(t);
}

// Matrix.

void ZQRotMatrix::Set(const double* m) { Copy<double, double, 9>(m, m_m); }
void ZQRotMatrix::Set(const float* m) { Copy<float, double, 9>(m, m_m); }
void ZQRotMatrix::Get(double* m) const { Copy<double, double, 9>(m_m, m); }
void ZQRotMatrix::Get(float* m) const { Copy<double, float, 9>(m_m, m); }

void ZQRotMatrix::Transform(float* coords, unsigned n) const { MatrixTimes(m_m, coords, n); }
void ZQRotMatrix::Transform(double* coords, unsigned n) const { MatrixTimes(m_m, coords, n); }

// Uses only m[0], m[1], m[3] and m[4], the upper-left 2x2 block; z and the third row and column
// are ignored.
void ZQRotMatrix::Transform2D(float* coords, unsigned n) const {
  for (unsigned i = 0; i < n; ++i, coords += 3) {
    const double x = coords[0], y = coords[1];
    coords[0] = static_cast<float>(m_m[0] * x + m_m[1] * y);
    coords[1] = static_cast<float>(m_m[3] * x + m_m[4] * y);
  }
}

ZQTransBase* ZQRotMatrix::Inverse() const {
  const double* a = m_m;
  // The cofactors are laid out transposed, so adj is already the adjugate in row-major order, and
  // dividing it by det gives the inverse.
  const double adj[9] = {a[4] * a[8] - a[5] * a[7], a[2] * a[7] - a[1] * a[8],
                         a[1] * a[5] - a[2] * a[4], a[5] * a[6] - a[3] * a[8],
                         a[0] * a[8] - a[2] * a[6], a[2] * a[3] - a[0] * a[5],
                         a[3] * a[7] - a[4] * a[6], a[1] * a[6] - a[0] * a[7],
                         a[0] * a[4] - a[1] * a[3]};
  // Expands along the first row, using adj[0], adj[3] and adj[6] as the cofactors of a[0], a[1]
  // and a[2].
  const double det = a[0] * adj[0] + a[1] * adj[3] + a[2] * adj[6];
  // Only an exact zero counts as singular; a nearly singular matrix gives very large entries
  // rather than null.
  if (det == 0.0) return nullptr;
  double inv[9];
  for (int i = 0; i < 9; ++i) inv[i] = adj[i] / det;
  return new ZQRotMatrix(inv);
}

void ZQRotMatrix::GetMatrix(double* m, double* t) const {
  Copy<double, double, 9>(m_m, m);
  ZeroVector(t);
}
void ZQRotMatrix::GetMatrix(double* m, float* t) const {
  Copy<double, double, 9>(m_m, m);
  ZeroVector(t);
}
void ZQRotMatrix::GetMatrix(float* m, double* t) const {
  Copy<double, float, 9>(m_m, m);
  ZeroVector(t);
}
void ZQRotMatrix::GetMatrix(float* m, float* t) const {
  Copy<double, float, 9>(m_m, m);
  ZeroVector(t);
}

// Translation.

void ZQTranslation::Set(const double* v) { Copy<double, float, 3>(v, m_v); }
// The vector is stored as float, so the double overload above rounds each component and
// Get(double*) returns those rounded values.
void ZQTranslation::Set(const float* v) { Copy<float, float, 3>(v, m_v); }
void ZQTranslation::Get(double* v) const { Copy<float, double, 3>(m_v, v); }
void ZQTranslation::Get(float* v) const { Copy<float, float, 3>(m_v, v); }

// Adds component by component in float.
ZQTranslation& ZQTranslation::operator+=(const ZQTranslation& other) {
  for (int k = 0; k < 3; ++k) m_v[k] += other.m_v[k];
  return *this;
}

void ZQTranslation::Transform(float* coords, unsigned n) const { ZQShiftPoints(coords, n, m_v); }
void ZQTranslation::Transform(double* coords, unsigned n) const { ZQShiftPoints(coords, n, m_v); }
void ZQTranslation::Transform2D(float* coords, unsigned n) const {
  ZQShiftPoints2D(coords, n, m_v);
}

// Negating a float is exact, so composing a translation with its inverse cancels exactly.
ZQTransBase* ZQTranslation::Inverse() const {
  return new ZQTranslation(-m_v[0], -m_v[1], -m_v[2]);
}

// The identity rotation plus the stored vector, so the (M, t) pair reproduces p' = p + v.
void ZQTranslation::GetMatrix(double* m, double* t) const {
  Identity(m);
  Copy<float, double, 3>(m_v, t);
}
void ZQTranslation::GetMatrix(double* m, float* t) const {
  Identity(m);
  Copy<float, float, 3>(m_v, t);
}
void ZQTranslation::GetMatrix(float* m, double* t) const {
  Identity(m);
  Copy<float, double, 3>(m_v, t);
}
void ZQTranslation::GetMatrix(float* m, float* t) const {
  Identity(m);
  Copy<float, float, 3>(m_v, t);
}

}  // namespace ROVeza
