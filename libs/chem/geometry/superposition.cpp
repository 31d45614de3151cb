/*
 * Measures how far two equal-length point lists are apart, either as they stand or after the
 * least-squares rigid fit of b onto a. The fit centres both lists on their centroids and sums a
 * symmetric 4x4 matrix over the point pairs with ZQAccumulateFitMatrix. ZQJacobiEigen4 then
 * diagonalises it, and ZQQuaternionToMatrix turns the eigenvector of the smallest-magnitude
 * eigenvalue into a rotation. A transform is 12 doubles: a row-major 3x3 rotation followed by the
 * translation that carries b's rotated centroid onto a's.
 */
#include "chem/geometry/superposition.h"

#include <algorithm>
#include <cmath>

namespace ROVeza {

namespace {

// A null transform writes nothing; a null shift leaves the translation at 0 from the fill.
void WriteIdentity(double* transform, const double* shift) {
  if (!transform) return;
  std::fill(transform, transform + 12, 0.0);
  transform[0] = transform[4] = transform[8] = 1.0;
  if (shift) std::copy(shift, shift + 3, transform + 9);
}

template <class T>
double RootMeanSquare(const T* a, const T* b, int n) {
  // For n < 1 the result is -1, which marks no result and is never a distance. Example: one point
  // (0, 0, 0) against (3, 4, 0) gives sum 25 and sqrt(25 / 1) = 5.
  if (n < 1) return -1.0;
  double sum = 0.0;
  for (int i = 0; i < 3 * n; i += 3) {
    const double dx = static_cast<double>(a[i]) - b[i];
    const double dy = static_cast<double>(a[i + 1]) - b[i + 1];
    const double dz = static_cast<double>(a[i + 2]) - b[i + 2];
    sum += dx * dx + dy * dy + dz * dz;
  }
  return std::sqrt(sum / n);
}

template <class T>
void Centroid(const T* p, int n, double* c) {
  c[0] = c[1] = c[2] = 0.0;
  for (int i = 0; i < 3 * n; i += 3) {
    c[0] += p[i];
    c[1] += p[i + 1];
    c[2] += p[i + 2];
  }
  for (int k = 0; k < 3; ++k) c[k] /= n;
}

// One point minus the centroid: in float for float points (the centroid
// rounded to float first), in double otherwise; the result widened.
inline void Centre(const float* p, const double* c, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = static_cast<double>(p[k] - static_cast<float>(c[k]));
}
inline void Centre(const double* p, const double* c, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = p[k] - c[k];
}

template <class T>
double Superpose(const T* a, const T* b, int n, double* transform) {
  if (n < 1) {
    WriteIdentity(transform, nullptr);
    return -1.0;
  }
  double ca[3], cb[3];
  Centroid(a, n, ca);
  Centroid(b, n, cb);
  double m[16] = {};
  for (int i = 0; i < 3 * n; i += 3) {
    double pa[3], pb[3];
    Centre(a + i, ca, pa);
    Centre(b + i, cb, pb);
    ZQAccumulateFitMatrix(pa, pb, m);
  }
  // ZQAccumulateFitMatrix fills only the diagonal and upper triangle; this copies each upper entry
  // into its lower mirror.
  for (int r = 1; r < 4; ++r)
    for (int c = 0; c < r; ++c) m[4 * r + c] = m[4 * c + r];
  // m[0] sums the squared differences of the centred points, so 0 means the centred lists
  // coincide. The rotation is then the identity and the translation ca - cb alone maps b onto a,
  // with RMSD 0. Example: b = a - (1, 0, 0) gives shift (1, 0, 0).
  if (m[0] == 0.0) {
    const double shift[3] = {ca[0] - cb[0], ca[1] - cb[1], ca[2] - cb[2]};
    WriteIdentity(transform, shift);
    return 0.0;
  }
  double values[4], q[4];
  // ZQJacobiEigen4 overwrites m's upper entries, which is harmless here because m is local. The
  // smallest magnitude it returns is the least sum of squared distances over rotations, hence RMSD
  // = sqrt(lambda / n).
  const double lambda = ZQJacobiEigen4(values, m, q);
  const double rmsd = std::sqrt(lambda / n);
  if (transform) {
    double* r = transform;
    ZQQuaternionToMatrix(q, r);
    // The translation is ca - R.cb, so R.cb + t = ca.
    for (int k = 0; k < 3; ++k)
      transform[9 + k] = ca[k] - (r[3 * k] * cb[0] + r[3 * k + 1] * cb[1] + r[3 * k + 2] * cb[2]);
  }
  return rmsd;
}

template <class T>
double CoordRMSD(const T* a, const T* b, int n, bool overlay, double* rotation,
                 double* translation) {
  // Without overlay, rotation and translation are left untouched. With overlay and n < 1, they
  // receive the identity and a zero translation, and -1 is returned.
  if (!overlay) return RootMeanSquare(a, b, n);
  if (!rotation && !translation) return Superpose(a, b, n, nullptr);
  double transform[12];
  const double rmsd = Superpose(a, b, n, transform);
  if (rotation) std::copy(transform, transform + 9, rotation);
  if (translation) std::copy(transform + 9, transform + 12, translation);
  return rmsd;
}

}  // namespace

double ZQRootMeanSquare(const float* a, const float* b, int n) { return RootMeanSquare(a, b, n); }
double ZQRootMeanSquare(const double* a, const double* b, int n) { return RootMeanSquare(a, b, n); }

double ZQSuperposeCoords(const float* a, const float* b, int n, double* transform) {
  return Superpose(a, b, n, transform);
}
double ZQSuperposeCoords(const double* a, const double* b, int n, double* transform) {
  return Superpose(a, b, n, transform);
}

double ZQCoordRMSD(const float* a, const float* b, int n, bool overlay, double* rotation,
                   double* translation) {
  return CoordRMSD(a, b, n, overlay, rotation, translation);
}
double ZQCoordRMSD(const double* a, const double* b, int n, bool overlay, double* rotation,
                   double* translation) {
  return CoordRMSD(a, b, n, overlay, rotation, translation);
}

// Expects centred points. Adds one pair's terms to the diagonal and upper triangle of a row-major
// 4x4, so the caller zeroes m first and mirrors it afterwards. m[0] gains |a - b|^2.
void ZQAccumulateFitMatrix(const double* a, const double* b, double* m) {
  const double xm = a[0] - b[0], xp = a[0] + b[0];
  const double ym = a[1] - b[1], yp = a[1] + b[1];
  const double zm = a[2] - b[2], zp = a[2] + b[2];
  m[0] += xm * xm + ym * ym + zm * zm;
  m[5] += yp * yp + zp * zp + xm * xm;
  m[10] += xp * xp + zp * zp + ym * ym;
  m[15] += xp * xp + yp * yp + zm * zm;
  m[1] += yp * zm - ym * zp;
  m[2] += xm * zp - xp * zm;
  m[3] += xp * ym - xm * yp;
  m[6] += xm * ym - xp * yp;
  m[7] += xm * zm - xp * zp;
  m[11] += ym * zm - yp * zp;
}

// Cyclic Jacobi: each rotation zeroes one off-diagonal entry. Only the upper triangle is read and
// updated, and the diagonal lives in d, so m's diagonal and lower triangle are never written. v
// accumulates the rotations, and its columns become the eigenvectors.
double ZQJacobiEigen4(double* eigenvalues, double* m, double* eigenvector) {
  auto at = [m](int r, int c) -> double& { return m[4 * r + c]; };
  double v[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  double d[4], b[4], z[4] = {0, 0, 0, 0};
  for (int p = 0; p < 4; ++p) d[p] = b[p] = at(p, p);
  // Computes u' = c u - s w and w' = s u + c w through tau = s / (1 + c), since 1 - s tau = c.
  auto rotate = [](double& u, double& w, double s, double tau) {
    const double g = u, h = w;
    u = g - s * (h + g * tau);
    w = h + s * (g - h * tau);
  };
  // At most 49 sweeps. The loop stops early only when the off-diagonal sum is exactly 0; otherwise
  // the values current after the last sweep are returned.
  for (int sweep = 1; sweep <= 49; ++sweep) {
    double sm = 0.0;
    for (int p = 0; p < 3; ++p)
      for (int q = p + 1; q < 4; ++q) sm += std::fabs(at(p, q));
    if (sm == 0.0) break;
    // The first three sweeps rotate only entries above 0.0125 of the off-diagonal sum; later
    // sweeps rotate any nonzero entry.
    const double threshold = sweep < 4 ? 0.0125 * sm : 0.0;
    for (int p = 0; p < 3; ++p) {
      for (int q = p + 1; q < 4; ++q) {
        const double g = 100.0 * std::fabs(at(p, q));
        // From the fifth sweep on, an entry whose hundredfold value would not change either
        // diagonal value in double is set to 0 without a rotation.
        if (sweep > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) &&
            std::fabs(d[q]) + g == std::fabs(d[q])) {
          at(p, q) = 0.0;
          continue;
        }
        if (!(std::fabs(at(p, q)) > threshold)) continue;
        double h = d[q] - d[p];
        double t;
        // When h dwarfs the entry, t = a/h is taken directly instead of squaring a huge theta.
        if (std::fabs(h) + g == std::fabs(h)) {
          t = at(p, q) / h;
        } else {
          const double theta = 0.5 * h / at(p, q);
          t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
          if (theta < 0.0) t = -t;
        }
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        const double tau = s / (1.0 + c);
        h = t * at(p, q);
        // Diagonal changes collect in z and are added to b once per sweep, after which d is reset
        // from b. This limits rounding drift in the diagonal.
        z[p] -= h;
        z[q] += h;
        d[p] -= h;
        d[q] += h;
        at(p, q) = 0.0;
        for (int j = 0; j < p; ++j) rotate(at(j, p), at(j, q), s, tau);
        for (int j = p + 1; j < q; ++j) rotate(at(p, j), at(j, q), s, tau);
        for (int j = q + 1; j < 4; ++j) rotate(at(p, j), at(q, j), s, tau);
        for (int j = 0; j < 4; ++j) rotate(v[4 * j + p], v[4 * j + q], s, tau);
      }
    }
    for (int p = 0; p < 4; ++p) {
      b[p] += z[p];
      d[p] = b[p];
      z[p] = 0.0;
    }
  }
  // The eigenvalues are not sorted. The smallest |d| is chosen, keeping the first index on ties,
  // and that column of v and its magnitude are returned.
  int k = 0;
  for (int p = 1; p < 4; ++p)
    if (std::fabs(d[p]) < std::fabs(d[k])) k = p;
  for (int p = 0; p < 4; ++p) {
    eigenvalues[p] = d[p];
    eigenvector[p] = v[4 * p + k];
  }
  return std::fabs(d[k]);
}

// Treats q as a unit quaternion: s is the sine of the half angle and the axis is q[1..3] / s. The
// result is the rotation by -2 acos(q0) about that axis. Example: q = (cos(t/2), 0, 0, sin(t/2))
// with 0 < t < 2pi gives the rotation by -t about z, and q0 = 1 or -1 gives the identity.
void ZQQuaternionToMatrix(const double* q, double* r) {
  // A unit eigenvector can carry |q0| a rounding step above 1; that is the
  // identity as well, not a NaN axis.
  const double s2 = 1.0 - q[0] * q[0];
  const double s = s2 > 0.0 ? std::sqrt(s2) : 0.0;
  if (s == 0.0) {
    std::fill(r, r + 9, 0.0);
    r[0] = r[4] = r[8] = 1.0;
    return;
  }
  const double x = q[1] / s, y = q[2] / s, z = q[3] / s;
  const double angle = -2.0 * std::acos(q[0]);
  const double c = std::cos(angle), sn = std::sin(angle), u = 1.0 - c;
  r[0] = c + x * x * u;
  r[1] = x * y * u - z * sn;
  r[2] = x * z * u + y * sn;
  r[3] = x * y * u + z * sn;
  r[4] = c + y * y * u;
  r[5] = y * z * u - x * sn;
  r[6] = x * z * u - y * sn;
  r[7] = y * z * u + x * sn;
  r[8] = c + z * z * u;
}

}  // namespace ROVeza
