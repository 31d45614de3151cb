/*
 * Converts between Cartesian points and internal coordinates (distance, angle and torsion in
 * radians), either against explicit references or along a sequence. The single-point pair falls
 * back to simpler placements as references are missing. The incremental writer and reader share
 * one ZQInternalCoordState. The first three points fill slots a, b and c. Each later point is
 * measured against, or placed from, the three points just before it and then overwrites the oldest
 * of them, so a reader fed the writer's output in order walks the same slots.
 */
#include "chem/geometry/internal_coords.h"

#include <cmath>

#include "chem/geometry/coordinate_measures.h"
#include "chem/model/mol_base.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

void Store(float* out, double x, double y, double z) {
  out[0] = static_cast<float>(x);
  out[1] = static_cast<float>(y);
  out[2] = static_cast<float>(z);
}

void Copy(float* to, const float* from) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// The point at distance r from p1, angle theta at p1 towards p2 and torsion
// phi (point-p1-p2-p3).
void PlaceWithThreeReferences(const float* p1, const float* p2, const float* p3, double r,
                              double theta, double phi, float* out) {
  // d is the p1 -> p2 axis in double; with p1 and p2 closer than 0.01 there is no axis, and the
  // point falls on p1 whatever r is.
  double d[3] = {static_cast<double>(p2[0]) - p1[0], static_cast<double>(p2[1]) - p1[1],
                 static_cast<double>(p2[2]) - p1[2]};
  const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  if (dd < 0.0001) {
    Store(out, p1[0], p1[1], p1[2]);
    return;
  }
  const double dLen = std::sqrt(dd);
  const double c = std::cos(theta), s = std::sin(theta);
  // A straight or fully folded angle puts the point on the axis at signed distance r cos theta
  // from p1, where torsion has no effect; e.g. theta = 0 places it r towards p2.
  if (std::fabs(c) >= 0.999999) {
    const double k = r * c / dLen;
    Store(out, p1[0] + d[0] * k, p1[1] + d[1] * k, p1[2] + d[2] * k);
    return;
  }
  double e[3] = {static_cast<double>(p3[0]) - p1[0], static_cast<double>(p3[1]) - p1[1],
                 static_cast<double>(p3[2]) - p1[2]};
  // A reference axis close to z leaves the azimuth undefined: compute in
  // axes turned so that the old z becomes x (x' = z, y' = y, z' = -x). The
  // turn is taken only when it makes the x-y projection longer, so a short
  // axis along x never ends with no projection at all.
  double rho = std::sqrt(d[0] * d[0] + d[1] * d[1]);
  const double rhoTurned = std::sqrt(d[2] * d[2] + d[1] * d[1]);
  const bool turned = rho < 0.1 && rhoTurned > rho;
  if (turned) {
    d[0] = d[2], d[2] = -(static_cast<double>(p2[0]) - p1[0]);
    const double ex = e[0];
    e[0] = e[2], e[2] = -ex;
    rho = rhoTurned;
  }
  // dh is the unit axis in spherical form, and u1 and u2 complete an orthonormal frame across it.
  // beta is the azimuth of p3 about the axis in that frame, and is 0 when p3 lies on the axis.
  const double cosA = d[0] / rho, sinA = d[1] / rho;
  const double cosG = d[2] / dLen;
  const double sinG = std::sqrt(std::fmax(0.0, 1.0 - cosG * cosG));
  const double dh[3] = {sinG * cosA, sinG * sinA, cosG};
  const double u1[3] = {-sinA, cosA, 0.0};
  const double u2[3] = {-cosG * cosA, -cosG * sinA, sinG};
  const double e1 = e[0] * u1[0] + e[1] * u1[1] + e[2] * u1[2];
  const double e2 = e[0] * u2[0] + e[1] * u2[1] + e[2] * u2[2];
  const double beta = std::sqrt(e1 * e1 + e2 * e2) <= 1e-10 ? 0.0 : std::atan2(e2, e1);
  // The point lies r cos theta along the axis plus r sin theta across it, at azimuth beta - phi;
  // e.g. phi = 0 puts it on p3's side and phi = pi opposite.
  const double cb = std::cos(beta - phi), sb = std::sin(beta - phi);
  double v[3];
  for (int k = 0; k < 3; ++k) v[k] = r * c * dh[k] + r * s * (cb * u1[k] + sb * u2[k]);
  // Back from the turned axes: x = -z', z = x'.
  if (turned) {
    const double vx = v[0];
    v[0] = -v[2], v[2] = vx;
  }
  Store(out, p1[0] + v[0], p1[1] + v[1], p1[2] + v[2]);
}

}  // namespace

void ZQInternalCoordsOfPoint(const float* p1, const float* p2, const float* p3,
                             const float* point, float* out) {
  double r = 0.0, theta = 0.0, phi = 0.0;
  if (p1 != nullptr) {
    r = ZQDistanceOfPoints(p1, point);
    if (p2 != nullptr) {
      theta = ZQAngleOfPoints(point, p1, p2);
      if (p3 != nullptr) phi = ZQSignedTorsionOfPoints(point, p1, p2, p3);
    }
  }
  Store(out, r, theta, phi);
}

void ZQPlaceFromInternalCoords(const float* p1, const float* p2, const float* p3,
                               const float* ic, float* out) {
  const double r = ic[0], theta = ic[1], phi = ic[2];
  if (p1 == nullptr) {
    Copy(out, ic);
  } else if (p2 == nullptr) {
    Store(out, p1[0] + r, p1[1], p1[2]);
  } else if (p3 == nullptr) {
    // With two references the point stays in p1's z plane, cos theta is taken towards p2's side
    // along x, and y is always raised; e.g. p1 = (0,0,0), p2 = (-1,0,0), r = 1, theta = pi/2 gives
    // (0,1,0).
    const double x = p1[0] <= p2[0] ? p1[0] + r * std::cos(theta) : p1[0] - r * std::cos(theta);
    Store(out, x, p1[1] + r * std::sin(theta), p1[2]);
  } else {
    PlaceWithThreeReferences(p1, p2, p3, r, theta, phi, out);
  }
}

namespace {

// The slots by state for the fourth point on: distance, angle and torsion
// reference, and the slot the new point overwrites (the torsion reference).
struct Roles {
  float* distance;
  float* angle;
  float* torsion;
};

// Distance uses the newest point, angle the one before and torsion the oldest, which is then
// replaced: state 3 reads c, b, a; state 4 a, c, b; state 5 b, a, c.
Roles RolesOf(ZQInternalCoordState& s) {
  switch (s.state) {
    case 3: return {s.c, s.b, s.a};
    case 4: return {s.a, s.c, s.b};
    default: return {s.b, s.a, s.c};
  }
}

int NextState(int state) { return state == 5 ? 3 : state + 1; }

}  // namespace

void ZQInternalCoordWriter(ZQInternalCoordState& s, float* point) {
  switch (s.state) {
    case 0:
      // Each early state saves the Cartesian point in its slot before the point is overwritten.
      Copy(s.a, point);
      Store(point, 0.0, 0.0, 0.0);
      break;
    case 1:
      Copy(s.b, point);
      Store(point, ZQDistanceOfPoints(point, s.a), 0.0, 0.0);
      break;
    case 2:
      Copy(s.c, point);
      Store(point, ZQDistanceOfPoints(point, s.b), ZQAngleOfPoints(point, s.b, s.a), 0.0);
      break;
    case 3:
    case 4:
    case 5: {
      const Roles r = RolesOf(s);
      float cart[3];
      // cart keeps the Cartesian point, because point receives internal coordinates while the
      // torsion slot needs the Cartesian value.
      Copy(cart, point);
      Store(point, ZQDistanceOfPoints(cart, r.distance), ZQAngleOfPoints(cart, r.distance, r.angle),
            ZQSignedTorsionOfPoints(cart, r.distance, r.angle, r.torsion));
      Copy(r.torsion, cart);
      break;
    }
    default:
      return;
  }
  s.state = NextState(s.state);
}

void ZQInternalCoordReader(ZQInternalCoordState& s, float* point) {
  switch (s.state) {
    case 0:
      Copy(s.a, point);
      break;
    case 1:
      // The second point goes r along +x from the first; the third gets its angle at the second
      // from the -x direction, with positive y.
      Store(point, static_cast<double>(s.a[0]) + point[0], s.a[1], s.a[2]);
      Copy(s.b, point);
      break;
    case 2: {
      const double r = point[0], theta = point[1];
      Store(point, s.b[0] - r * std::cos(theta), s.b[1] + r * std::sin(theta), s.b[2]);
      Copy(s.c, point);
      break;
    }
    case 3:
    case 4:
    case 5: {
      const Roles r = RolesOf(s);
      float cart[3];
      ZQPlaceFromInternalCoords(r.distance, r.angle, r.torsion, point, cart);
      Copy(point, cart);
      Copy(r.torsion, cart);
      break;
    }
    default:
      return;
  }
  s.state = NextState(s.state);
}

void ZQDimensionFromCoordinates(ZQMolBase& mol) {
  bool seen[3] = {false, false, false};
  int count = 0;
  // Stops once all three axes are seen; only the count is kept, so atoms spread along z alone
  // still give 1.
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd() && count < 3; ++a) {
    float p[3] = {0, 0, 0};
    mol.GetCoords(a.Target(), p);
    for (int k = 0; k < 3; ++k) {
      if (!seen[k] && !(p[k] == 0.0f)) {
        seen[k] = true;
        ++count;
      }
    }
  }
  mol.SetDimension(count);
}

}  // namespace ROVeza
