/*
 * Measures distances, bond angles and torsions in double precision. Points are subtracted into a
 * local double vector type. Every public form reduces to the angle core or the torsion core, and
 * both clamp the cosine before calling acos. Atom forms either copy an atom's coordinates from the
 * molecule into a zeroed local array or point straight into a conformer's float array by atom
 * index, so the conformer forms read coordinates without copying.
 */
#include "chem/geometry/coordinate_measures.h"

#include <cmath>

#include "chem/model/conformer.h"
#include "chem/model/mol_base.h"

namespace ROVeza {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
  double x, y, z;
};

// Each coordinate is widened to double before the subtraction, so the difference adds no float
// rounding beyond what the inputs already carry.
Vec Diff(const float* to, const float* from) {
  return {static_cast<double>(to[0]) - from[0], static_cast<double>(to[1]) - from[1],
          static_cast<double>(to[2]) - from[2]};
}
double Dot(const Vec& u, const Vec& v) { return u.x * v.x + u.y * v.y + u.z * v.z; }
Vec Cross(const Vec& u, const Vec& v) {
  return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

// The angle between two vectors from their dot product; 0 for a zero vector.
double AngleOf(const Vec& u, const Vec& v) {
  const double m = std::sqrt(Dot(u, u) * Dot(v, v));
  if (m == 0.0) return 0.0;
  // Rounding can push the quotient slightly past plus or minus 1, where acos is undefined, so
  // those ends are clamped to 0 and pi.
  const double k = Dot(u, v) / m;
  if (k >= 1.0) return 0.0;
  if (k <= -1.0) return kPi;
  return std::acos(k);
}

// With sign false only the magnitude 0..pi is returned. Example: p1 (1,0,0), p2 at the origin, p3
// (0,0,1) and p4 (0,1,1) give N1 = (0,1,0) and N2 = (-1,0,0), so k is 0 and the angle is pi/2; b1
// . N2 = 1, so the result stays positive.
double Torsion(const float* p1, const float* p2, const float* p3, const float* p4, bool sign) {
  const Vec b1 = Diff(p2, p1), b2 = Diff(p3, p2), b3 = Diff(p4, p3);
  const Vec n1 = Cross(b1, b2), n2 = Cross(b2, b3);
  const double m = std::sqrt(Dot(n1, n1) * Dot(n2, n2));
  // m is 0 when either normal is the zero vector, that is, when an arm has zero length or lies
  // along b2.
  if (m == 0.0) return 0.0;
  const double k = Dot(n1, n2) / m;
  if (k >= 1.0) return 0.0;
  if (k <= -1.0) return kPi;
  const double angle = std::acos(k);
  return sign && Dot(b1, n2) < 0.0 ? -angle : angle;
}

// One atom's coordinates from a molecule.
struct MolPoint {
  float p[3];
  MolPoint(const ZQMolBase& mol, const ZQAtomBase* atom) {
    // The array is zeroed first, so any coordinate that GetCoords leaves unwritten reads as 0.
    p[0] = p[1] = p[2] = 0.0f;
    mol.GetCoords(atom, p);
  }
};

// One atom's coordinates from a conformer's array.
const float* ConfPoint(const ZQConf3& conf, const ZQAtomBase* atom) {
  // The index is widened to size_t before the multiply. The caller must ensure that the atom's
  // index lies within the conformer's coordinate array.
  return conf.CoordArray() + 3 * static_cast<std::size_t>(atom->GetIdx());
}

}  // namespace

double ZQSquaredDistanceOfPoints(const float* a, const float* b) {
  // The direction of the difference does not matter for its squared length.
  const Vec d = Diff(b, a);
  return Dot(d, d);
}

double ZQDistanceOfPoints(const float* a, const float* b) {
  return std::sqrt(ZQSquaredDistanceOfPoints(a, b));
}

double ZQAngleOfPoints(const float* a, const float* b, const float* c) {
  return AngleOf(Diff(a, b), Diff(c, b));
}

double ZQSignedTorsionOfPoints(const float* p1, const float* p2, const float* p3, const float* p4) {
  return Torsion(p1, p2, p3, p4, true);
}

double ZQUnsignedTorsionOfPoints(const float* p1, const float* p2, const float* p3,
                                 const float* p4) {
  return Torsion(p1, p2, p3, p4, false);
}

double ZQAngleOfVectors(const double* u, const double* v) {
  // The double components go straight into Vec, so, unlike the point forms, nothing passes through
  // float.
  return AngleOf({u[0], u[1], u[2]}, {v[0], v[1], v[2]});
}

double ZQSquaredDistance(const ZQMolBase& mol1, const ZQAtomBase* a, const ZQMolBase& mol2,
                         const ZQAtomBase* b) {
  // Each MolPoint is a temporary whose array lives until the end of the full expression, which is
  // long enough for the call.
  return ZQSquaredDistanceOfPoints(MolPoint(mol1, a).p, MolPoint(mol2, b).p);
}
double ZQSquaredDistance(const ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* b) {
  return ZQSquaredDistance(mol, a, mol, b);
}
double ZQSquaredDistance(const ZQConf3& conf1, const ZQAtomBase* a, const ZQConf3& conf2,
                         const ZQAtomBase* b) {
  return ZQSquaredDistanceOfPoints(ConfPoint(conf1, a), ConfPoint(conf2, b));
}
double ZQSquaredDistance(const ZQConf3& conf, const ZQAtomBase* a, const ZQAtomBase* b) {
  return ZQSquaredDistance(conf, a, conf, b);
}

double ZQDistanceOfAtoms(const ZQMolBase& mol1, const ZQAtomBase* a, const ZQMolBase& mol2,
                         const ZQAtomBase* b) {
  // Each distance form is the square root of the matching squared form.
  return std::sqrt(ZQSquaredDistance(mol1, a, mol2, b));
}
double ZQDistanceOfAtoms(const ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* b) {
  return std::sqrt(ZQSquaredDistance(mol, a, mol, b));
}
double ZQDistanceOfAtoms(const ZQConf3& conf1, const ZQAtomBase* a, const ZQConf3& conf2,
                         const ZQAtomBase* b) {
  return std::sqrt(ZQSquaredDistance(conf1, a, conf2, b));
}
double ZQDistanceOfAtoms(const ZQConf3& conf, const ZQAtomBase* a, const ZQAtomBase* b) {
  return std::sqrt(ZQSquaredDistance(conf, a, conf, b));
}

double ZQAngleOfAtoms(const ZQMolBase& mol1, const ZQAtomBase* a, const ZQMolBase& mol2,
                      const ZQAtomBase* b, const ZQMolBase& mol3, const ZQAtomBase* c) {
  return ZQAngleOfPoints(MolPoint(mol1, a).p, MolPoint(mol2, b).p, MolPoint(mol3, c).p);
}
double ZQAngleOfAtoms(const ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* b,
                      const ZQAtomBase* c) {
  return ZQAngleOfAtoms(mol, a, mol, b, mol, c);
}
double ZQAngleOfAtoms(const ZQConf3& conf1, const ZQAtomBase* a, const ZQConf3& conf2,
                      const ZQAtomBase* b, const ZQConf3& conf3, const ZQAtomBase* c) {
  return ZQAngleOfPoints(ConfPoint(conf1, a), ConfPoint(conf2, b), ConfPoint(conf3, c));
}
double ZQAngleOfAtoms(const ZQConf3& conf, const ZQAtomBase* a, const ZQAtomBase* b,
                      const ZQAtomBase* c) {
  return ZQAngleOfAtoms(conf, a, conf, b, conf, c);
}

double ZQTorsionOfAtoms(const ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* b,
                        const ZQAtomBase* c, const ZQAtomBase* d) {
  // Unlike the distance and angle forms, the torsion forms take all four atoms from one molecule
  // or one conformer.
  return Torsion(MolPoint(mol, a).p, MolPoint(mol, b).p, MolPoint(mol, c).p, MolPoint(mol, d).p,
                 true);
}
double ZQConfArrayTorsionOfAtoms(const ZQConf3& conf, const ZQAtomBase* a, const ZQAtomBase* b,
                                 const ZQAtomBase* c, const ZQAtomBase* d) {
  return Torsion(ConfPoint(conf, a), ConfPoint(conf, b), ConfPoint(conf, c), ConfPoint(conf, d),
                 true);
}
double ZQUnsignedTorsionOfAtoms(const ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* b,
                                const ZQAtomBase* c, const ZQAtomBase* d) {
  return Torsion(MolPoint(mol, a).p, MolPoint(mol, b).p, MolPoint(mol, c).p, MolPoint(mol, d).p,
                 false);
}
double ZQUnsignedTorsionOfAtoms(const ZQConf3& conf, const ZQAtomBase* a, const ZQAtomBase* b,
                                const ZQAtomBase* c, const ZQAtomBase* d) {
  return Torsion(ConfPoint(conf, a), ConfPoint(conf, b), ConfPoint(conf, c), ConfPoint(conf, d),
                 false);
}

}  // namespace ROVeza
