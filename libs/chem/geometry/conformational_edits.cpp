/*
 * Edits the coordinates of a molecule, or of a conformer's float array, by moving whole fragments:
 * stretching a bond, bending an angle, setting a torsion, randomly turning chosen bonds and
 * mirroring the substituents of a centre. Each edit finds the atoms to move with ZQAtomsBeyondBond
 * and builds one rotation (matrix and shift, or quaternion) or shift that it applies to those
 * atoms only. The stretch, bend and torsion edits refuse a bond in a ring. TorsionRotation and
 * MovingSide are shared by the molecule and conformer torsion setters, and the conformer versions
 * are registered with ZQSetConfTorsionFns while a constant is initialised.
 */
#include "chem/geometry/conformational_edits.h"

#include <cmath>
#include <vector>

#include "chem/geometry/coordinate_measures.h"
#include "chem/geometry/graph_utilities.h"
#include "chem/geometry/rigid_motions.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/conformer.h"
#include "chem/model/mol_base.h"
#include "chem/model/rotor.h"
#include "chem/model/work_array.h"
#include "platform/random.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

constexpr double kPi = 3.14159265358979323846;
constexpr std::size_t kStackPoints = 1024;

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Sub(double* out, const double* a, const double* b) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}

// The atom indices of b's side of the bond a-b, in atom order.
std::vector<unsigned> SideIndices(const ZQAtomBase* a, const ZQAtomBase* b) {
  std::vector<unsigned> side;
  for (AtomIter s(ZQAtomsBeyondBond(a, b)); !s.AtEnd(); ++s) side.push_back(s->GetIdx());
  return side;
}

// A linear scan over the side's indices, compared by atom index.
bool Contains(const std::vector<unsigned>& side, const ZQAtomBase* atom) {
  for (unsigned i : side)
    if (i == atom->GetIdx()) return true;
  return false;
}

// Steps 1-4 of setting a torsion from the four positions: the rotation of
// c's side (p' = M.p + t), or false when refused.
bool TorsionRotation(const ZQAtomBase* b, const ZQAtomBase* c, const double* pa, const double* pb,
                     const double* pc, const double* pd, double angle, double* m, double* t) {
  // A missing bond or a ring bond is refused before any geometry is computed, so both torsion
  // setters share this check.
  const ZQBondBase* bond = b->FindBond(c);
  if (bond == nullptr || bond->IsInRing()) return false;
  // b1, b2 and b3 are the bond vectors a to b, b to c and c to d. n1 and n2 are the normals of the
  // planes abc and bcd, and the torsion is the angle between them.
  double b1[3], b2[3], b3[3], n1[3], n2[3];
  Sub(b1, pb, pa);
  Sub(b2, pc, pb);
  Sub(b3, pd, pc);
  ZQCrossProduct(n1, b1, b2);
  ZQCrossProduct(n2, b2, b3);
  // The product of the normals' lengths is 0 when a, b, c or b, c, d lie on one line or two points
  // coincide; the torsion is then undefined and the call is refused.
  const double mag = std::sqrt(Dot(n1, n1) * Dot(n2, n2));
  if (mag == 0.0) return false;
  const double k = Dot(n1, n2) / mag;
  // k is the cosine of the current torsion, clamped so that rounding past ±1 gives 0 or π instead
  // of a NaN from acos.
  double current = k >= 1.0 ? 0.0 : k <= -1.0 ? kPi : std::acos(k);
  // acos gives only 0..π. The sign comes from the side of the bcd plane that b1 points to, so -60°
  // is told apart from +60°. At exactly 0 or π there is no sign to find.
  if (k > -1.0 && k < 1.0 && Dot(b1, n2) < 0.0) current = -current;
  // m starts as the 3×3 identity (indices 0, 4 and 8) and t as zero before the rotation is built
  // into them. The turn is angle - current, in radians: a torsion of 60° asked to be 180° turns by
  // 120°.
  for (int i = 0; i < 9; ++i) m[i] = i % 4 == 0 ? 1.0 : 0.0;
  t[0] = t[1] = t[2] = 0.0;
  // Points (c, b): right-handed by the change about the direction b to c.
  ZQAxisRotationDouble(m, t, pc, pb, angle - current);
  return true;
}

// The side of c that moves, provided d is on it and a is not.
bool MovingSide(const ZQAtomBase* a, const ZQAtomBase* b, const ZQAtomBase* c,
                const ZQAtomBase* d, std::vector<unsigned>& side) {
  // d must be on the moving side and a must not be. Otherwise the rotation would move a or leave d
  // in place, and the torsion would not become the angle asked.
  side = SideIndices(b, c);
  return Contains(side, d) && !Contains(side, a);
}

// Rotation first, then shift, matching p' = M.p + t.
void MovePoint(double* p, const double* m, const double* t) {
  ZQTransformPoints(p, 1, m);
  ZQShiftPoints(p, 1, t);
}

double ConfTorsion(const ZQConfBaseT<float, 3>& conf, const ZQAtomBase* a, const ZQAtomBase* b,
                   const ZQAtomBase* c, const ZQAtomBase* d) {
  return ZQConfArrayTorsionOfAtoms(conf, a, b, c, d);
}

// Registers the conformer torsion getter and setter in one call.
void InstallConformerTorsions() { ZQSetConfTorsionFns(&ConfTorsion, &ZQConfArraySetTorsion); }

}  // namespace

// Referenced by the link options of the library, so that every program that
// links it keeps this object and its registration.
extern "C" {
extern const int vk_geometry_conf_torsion_anchor;
// The comma expression runs the registration as part of initialising the constant, then gives it
// the value 1.
const int vk_geometry_conf_torsion_anchor = (InstallConformerTorsions(), 1);
}

bool ZQStretchBond(ZQMolBase& mol, ZQAtomBase* a, ZQAtomBase* b, double length) {
  if (a == nullptr || b == nullptr) return false;
  const ZQBondBase* found = nullptr;
  for (BondIter bond(a->IterBonds()); !bond.AtEnd(); ++bond)
    if (bond->OtherEnd(a) == b) {
      found = bond.Target();
      break;
    }
  // The bond is found by scanning a's bonds for one whose other end is b. A missing bond or a ring
  // bond refuses the stretch.
  if (found == nullptr || found->IsInRing()) return false;
  double pa[3] = {0, 0, 0}, pb[3] = {0, 0, 0}, d[3];
  mol.GetCoords(a, pa);
  mol.GetCoords(b, pb);
  Sub(d, pb, pa);
  const double len = std::sqrt(Dot(d, d));
  // Coinciding atoms give no direction to stretch along.
  if (len == 0.0) return false;
  double shift[3];
  // shift is d scaled by length/len, less d. With a and b 1.5 apart and length 1.0, shift is -d/3,
  // which takes a point at b to 1.0 from a on the same line. Every atom beyond the bond gets the
  // same shift.
  for (int k = 0; k < 3; ++k) shift[k] = d[k] * (length / len) - d[k];
  for (AtomIter s(ZQAtomsBeyondBond(a, b)); !s.AtEnd(); ++s) {
    double p[3] = {0, 0, 0};
    mol.GetCoords(s.Target(), p);
    for (int k = 0; k < 3; ++k) p[k] += shift[k];
    mol.SetCoords(s.Target(), p);
  }
  return true;
}

bool ZQBendBondAngle(ZQMolBase& mol, ZQAtomBase* a, ZQAtomBase* b, ZQAtomBase* c, double angle,
                     double* axis) {
  // a == c would make u and v the same vector. Both bonds must exist, and b-c must not be in a
  // ring, since c's side is what turns.
  if (a == nullptr || b == nullptr || c == nullptr || a == c) return false;
  if (!a->HasNeighbour(b) || !b->HasNeighbour(c)) return false;
  const ZQBondBase* bc = b->FindBond(c);
  if (bc == nullptr || bc->IsInRing()) return false;
  double pa[3] = {0, 0, 0}, pb[3] = {0, 0, 0}, pc[3] = {0, 0, 0}, u[3], v[3];
  mol.GetCoords(a, pa);
  mol.GetCoords(b, pb);
  mol.GetCoords(c, pc);
  Sub(u, pa, pb);
  Sub(v, pc, pb);
  if (Dot(u, u) == 0.0 || Dot(v, v) == 0.0) return false;
  double l = ZQAngleOfVectors(u, v);
  // A target above π asks for the reflex angle, so the current angle is measured the same way.
  // With l = 100° and 260° asked, l becomes 260° and the turn is 0.
  if (angle > kPi) l = 2 * kPi - l;
  double computed[3];
  double* use = axis;
  // A nonzero axis from the caller is used as given. Otherwise the axis is the unit normal u × v,
  // and a zero axis from the caller receives it.
  if (axis == nullptr || (axis[0] == 0.0 && axis[1] == 0.0 && axis[2] == 0.0)) {
    // With u and v on one line the cross product would be zero, so v is replaced by the unit
    // vector along its smallest component: v = (0, 0, 2) gives (1, 0, 0).
    if (l == 0.0 || l == kPi) {
      const double ax = std::fabs(v[0]), ay = std::fabs(v[1]), az = std::fabs(v[2]);
      const int k = ax <= ay && ax <= az ? 0 : ay <= ax && ay <= az ? 1 : 2;
      v[0] = v[1] = v[2] = 0.0;
      v[k] = 1.0;
    }
    ZQCrossProduct(computed, u, v);
    ZQNormalizeVector(computed);
    if (axis != nullptr)
      for (int k = 0; k < 3; ++k) axis[k] = computed[k];
    use = computed;
  }
  double q[4];
  // The quaternion turns by angle - l: going from 90° to 120° is a turn of 30° about the axis.
  ZQQuaternionFromAxisAngle(q, use, angle - l);
  const unsigned n = mol.AtomIdxLimit();
  // All coordinates are fetched as floats indexed by atom index, spanning AtomIdxLimit points. A
  // failed fetch refuses the bend before anything changes.
  ZQWorkArray<float, 3 * kStackPoints> coords(3 * static_cast<std::size_t>(n));
  if (!mol.GetCoords(coords.data())) return false;
  const std::vector<unsigned> side = SideIndices(b, c);
  const float* fb = coords.data() + 3 * static_cast<std::size_t>(b->GetIdx());
  // The side is moved so that b sits at the origin, rotated, then moved back, which makes the axis
  // pass through b.
  const double to[3] = {-static_cast<double>(fb[0]), -static_cast<double>(fb[1]),
                        -static_cast<double>(fb[2])};
  const double back[3] = {-to[0], -to[1], -to[2]};
  const auto count = static_cast<unsigned>(side.size());
  ZQTranslateCoords(coords.data(), side.data(), count, to);
  ZQQuaternionRotateCoords(coords.data(), side.data(), count, q);
  ZQTranslateCoords(coords.data(), side.data(), count, back);
  return mol.SetCoords(coords.data());
}

// The rotation is built and the side checked before any atom moves, so a refused call leaves the
// coordinates unchanged.
bool ZQMolSetTorsion(ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* b,
                     const ZQAtomBase* c, const ZQAtomBase* d, double angle) {
  if (a == nullptr || b == nullptr || c == nullptr || d == nullptr) return false;
  double pa[3] = {0, 0, 0}, pb[3] = {0, 0, 0}, pc[3] = {0, 0, 0}, pd[3] = {0, 0, 0};
  mol.GetCoords(a, pa);
  mol.GetCoords(b, pb);
  mol.GetCoords(c, pc);
  mol.GetCoords(d, pd);
  double m[9], t[3];
  if (!TorsionRotation(b, c, pa, pb, pc, pd, angle, m, t)) return false;
  std::vector<unsigned> side;
  if (!MovingSide(a, b, c, d, side)) return false;
  // ZQAtomsBeyondBond(b, c) yields again the atoms MovingSide checked. Each is read, turned and
  // written back one at a time.
  for (AtomIter s(ZQAtomsBeyondBond(b, c)); !s.AtEnd(); ++s) {
    double p[3] = {0, 0, 0};
    mol.GetCoords(s.Target(), p);
    MovePoint(p, m, t);
    mol.SetCoords(s.Target(), p);
  }
  return true;
}

// The same torsion edit, made on the conformer's own float array indexed by atom index. The
// molecule's coordinates are not read here.
bool ZQConfArraySetTorsion(ZQConfBaseT<float, 3>& conf, const ZQAtomBase* a,
                           const ZQAtomBase* b, const ZQAtomBase* c, const ZQAtomBase* d,
                           double angle) {
  if (a == nullptr || b == nullptr || c == nullptr || d == nullptr) return false;
  float* coords = conf.CoordArray();
  if (coords == nullptr) return false;
  const auto point = [coords](const ZQAtomBase* atom, double* out) {
    const float* p = coords + 3 * static_cast<std::size_t>(atom->GetIdx());
    for (int k = 0; k < 3; ++k) out[k] = p[k];
  };
  double pa[3], pb[3], pc[3], pd[3];
  point(a, pa);
  point(b, pb);
  point(c, pc);
  point(d, pd);
  double m[9], t[3];
  if (!TorsionRotation(b, c, pa, pb, pc, pd, angle, m, t)) return false;
  std::vector<unsigned> side;
  if (!MovingSide(a, b, c, d, side)) return false;
  for (unsigned i : side) {
    float* f = coords + 3 * static_cast<std::size_t>(i);
    double p[3] = {f[0], f[1], f[2]};
    MovePoint(p, m, t);
    // Each point is turned in double precision and rounded back to float.
    for (int k = 0; k < 3; ++k) f[k] = static_cast<float>(p[k]);
  }
  return true;
}

// Turns each bond that accept passes, with no ring check of its own. All turns are made on one
// double copy of the coordinates, so a later turn starts from positions the earlier ones left. The
// copy is written back once at the end.
bool ZQPerturbTorsions(ZQMolBase& mol, double maxAngle,
                       const ZQSystem::ZQUnaryFunction<ZQBondBase, bool>& accept) {
  const unsigned n = mol.AtomIdxLimit();
  if (n == 0) return false;
  ZQWorkArray<double, 3 * kStackPoints> coords(3 * static_cast<std::size_t>(n));
  mol.GetCoords(coords.data());
  ZQPlatform::ZQRandom random(false);
  // Seeded from the clock, so repeated calls give different turns.
  random.ReseedFromTime();
  bool any = false;
  for (BondIter bond(mol.IterBonds()); !bond.AtEnd(); ++bond) {
    if (!accept(*bond.Target())) continue;
    // any is set before the coinciding-atom skip, so an accepted but skipped bond still makes the
    // result true.
    any = true;
    // The draw r is mapped to (2r - 1) times maxAngle: r = 0.75 gives half of maxAngle.
    const double turn = (2 * random.NextDouble() - 1) * maxAngle;
    const double* p1 = coords.data() + 3 * static_cast<std::size_t>(bond->GetBeginAtom()->GetIdx());
    const double* p2 = coords.data() + 3 * static_cast<std::size_t>(bond->GetEndAtom()->GetIdx());
    // Coinciding atoms give no axis: the bond is skipped, its draw taken.
    if (p1[0] == p2[0] && p1[1] == p2[1] && p1[2] == p2[2]) continue;
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, t[3] = {0, 0, 0};
    ZQAxisRotationDouble(m, t, p1, p2, turn);
    // The end atom's side turns about the axis from the begin atom to the end atom.
    const std::vector<unsigned> side = SideIndices(bond->GetBeginAtom(), bond->GetEndAtom());
    const auto count = static_cast<unsigned>(side.size());
    ZQRotateCoords(coords.data(), side.data(), count, m);
    ZQTranslateCoords(coords.data(), side.data(), count, t);
  }
  mol.SetCoords(coords.data());
  // The copy is written back even when no bond was accepted.
  return any;
}

bool ZQPerturbTorsions(ZQMolBase& mol, double maxAngle) {
  return ZQPerturbTorsions(mol, maxAngle, ZQIsRotor(false));
}

// Turns each substituent other than ref1 and ref2; the references stay fixed. A ring bond to any
// other neighbour refuses the call, since that substituent could not be turned alone.
bool ZQInvertAtomConfiguration(ZQMolBase& mol, ZQAtomBase* atom, ZQAtomBase* ref1,
                               ZQAtomBase* ref2) {
  if (atom == nullptr || ref1 == nullptr || ref2 == nullptr) return false;
  for (BondIter bond(atom->IterBonds()); !bond.AtEnd(); ++bond) {
    const ZQAtomBase* other = bond->OtherEnd(atom);
    if (bond->IsInRing() && other != ref1 && other != ref2) return false;
  }
  const unsigned n = mol.AtomIdxLimit();
  ZQWorkArray<double, 3 * kStackPoints> coords(3 * static_cast<std::size_t>(n));
  mol.GetCoords(coords.data());
  const auto at = [&coords](const ZQAtomBase* a) {
    return coords.data() + 3 * static_cast<std::size_t>(a->GetIdx());
  };
  double x[3], u[3], v[3], s[3], normal[3];
  for (int k = 0; k < 3; ++k) x[k] = at(atom)[k];
  Sub(u, at(ref1), x);
  Sub(v, at(ref2), x);
  ZQNormalizeVector(u);
  ZQNormalizeVector(v);
  for (int k = 0; k < 3; ++k) s[k] = u[k] + v[k];
  // s is the sum of the two unit reference directions. It vanishes when the references lie
  // opposite each other, and normal vanishes when they lie on one line; either leaves the
  // references' plane undefined.
  if (std::sqrt(Dot(s, s)) < 1e-6) return false;
  ZQCrossProduct(normal, u, v);
  if (std::sqrt(Dot(normal, normal)) < 1e-6) return false;
  double axisEnd[3];
  // The axis runs through the atom along s × normal, which lies in the references' plane at right
  // angles to s.
  ZQCrossProduct(axisEnd, s, normal);
  for (int k = 0; k < 3; ++k) axisEnd[k] += x[k];
  for (BondIter bond(atom->IterBonds()); !bond.AtEnd(); ++bond) {
    const ZQAtomBase* w = bond->OtherEnd(atom);
    if (bond->IsInRing() || w == ref1 || w == ref2) continue;
    double xw[3];
    Sub(xw, at(w), x);
    // A substituent at θ from the normal turns by 2θ - π. θ = 60° gives -60°, and θ = 90° (in the
    // references' plane) gives no turn.
    const double theta = ZQAngleOfVectors(xw, normal);
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, t[3] = {0, 0, 0};
    ZQAxisRotationDouble(m, t, x, axisEnd, 2 * theta - kPi);
    const std::vector<unsigned> side = SideIndices(atom, w);
    const auto count = static_cast<unsigned>(side.size());
    ZQRotateCoords(coords.data(), side.data(), count, m);
    ZQTranslateCoords(coords.data(), side.data(), count, t);
  }
  mol.SetCoords(coords.data());
  return true;
}

bool ZQInvertAtomConfiguration(ZQMolBase& mol, ZQAtomBase* atom) {
  if (atom == nullptr) return false;
  const unsigned connectivity = atom->GetConnectivity();
  // Only centres of connectivity 3 or 4 are inverted.
  if (connectivity != 3 && connectivity != 4) return false;
  ZQAtomBase* refs[2] = {nullptr, nullptr};
  unsigned found = 0;
  // Pass 0 takes neighbours over ring bonds, pass 1 fills from the rest, so ring neighbours become
  // the fixed references. A third ring bond then makes the other overload refuse the call.
  for (int pass = 0; pass < 2 && found < 2; ++pass)
    for (BondIter bond(atom->IterBonds()); !bond.AtEnd() && found < 2; ++bond)
      if (bond->IsInRing() == (pass == 0)) refs[found++] = bond->OtherEnd(atom);
  return ZQInvertAtomConfiguration(mol, atom, refs[0], refs[1]);
}

}  // namespace ROVeza
