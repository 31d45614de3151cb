/*
 * Turns implicit hydrogen counts into hydrogen atoms and gives them coordinates. Each new hydrogen
 * is first put exactly on its parent's position. ZQPlaceHydrogens then treats every hydrogen that
 * shares its parent's coordinates as unplaced and builds its position from the parent's placed
 * neighbours, their count and the parent's hybridization, with lengths and angles from
 * ZQHydrogenBondLength and ZQHydrogenBondAngle. Hydroxyl and thiol hydrogens may point at a nearby
 * terminal oxygen or sulfur, whose positions are read once per run. A process-wide hook, when set,
 * renames the hydrogens of residue atoms, and the carboxyl functions turn an acid hydrogen syn to
 * its carbonyl oxygen.
 */
#include "chem/perceive/explicit_hydrogens.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "chem/geometry/rigid_motions.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/conformer.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/hybridization.h"
#include "chem/perceive/neighbour_queries.h"
#include "chem/perceive/residue_seam.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;
using ConfIter = ZQSystem::ZQIterHolder<ZQConfBaseT<float, 3>>;

// Equal to sin 60 degrees; weights the out-of-plane part of the directions in
// ZQPointsTetrahedralPair.
constexpr double kHalfRoot3 = 0.8660254037844386;

// Atomic, so setting the hook and reading it from different threads do not race; null means
// hydrogens are not renamed.
std::atomic<ZQPDBHydrogenNamer> g_namer{nullptr};

struct Point {
  double v[3] = {0.0, 0.0, 0.0};
};

Point PositionOf(const ZQMolBase& mol, const ZQAtomBase* atom) {
  Point p;
  mol.GetCoords(atom, p.v);
  return p;
}

// Exact bitwise equality: a hydrogen created on its parent's coordinates compares equal to it, and
// this is how unplaced hydrogens are told apart.
bool SamePosition(const Point& a, const Point& b) { return std::memcmp(a.v, b.v, sizeof a.v) == 0; }

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Sub(double* out, const double* a, const double* b) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}

// v divided by its length, v itself when the length is 0.
void Unit(double* v) {
  const double len = std::sqrt(Dot(v, v));
  if (len != 0.0)
    for (int k = 0; k < 3; ++k) v[k] /= len;
}

// out = c + length * unit(dir).
void Along(double* out, const double* c, double* dir, double length) {
  Unit(dir);
  for (int k = 0; k < 3; ++k) out[k] = c[k] + length * dir[k];
}

// Atoms that steer a hydrogen's orientation: a ring nitrogen with two neighbours and no positive
// charge, or an oxygen, sulfur, selenium or tellurium that is terminal or neutral in a ring.
bool IsReferenceAtom(const ZQAtomBase* atom) {
  const unsigned z = atom->GetAtomicNumber();
  if (z == 7)
    return atom->IsInRing() && atom->GetConnectivity() == 2 && atom->GetFormalCharge() <= 0;
  if (z == 8 || z == 16 || z == 34 || z == 52)
    return atom->GetConnectivity() == 1 || (atom->IsInRing() && atom->GetFormalCharge() == 0);
  return false;
}

// A stored hybridization of 0 means none was set, so it is perceived instead.
unsigned HybridizationOf(const ZQAtomBase* atom) {
  const unsigned h = atom->GetHybridization();
  return h != 0 ? h : ZQAtomHybridization(atom);
}

struct Acceptor {
  const ZQAtomBase* atom;
  Point pos;
};

// Terminal oxygens and sulfurs in atom order, read before anything moves.
std::vector<Acceptor> AcceptorList(const ZQMolBase& mol) {
  // Read once per placement run and reused for every atom placed in that run.
  std::vector<Acceptor> list;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (ZQIsTerminalOxygen(a.Target()) || ZQIsTerminalSulfur(a.Target()))
      list.push_back({a.Target(), PositionOf(mol, a.Target())});
  return list;
}

// The nearest acceptor other than a and n within 3 angstrom of c (each
// coordinate and the length); its offset from c goes to r.
bool NearestAcceptor(const std::vector<Acceptor>& acceptors, const ZQAtomBase* a,
                     const ZQAtomBase* n, const double* c, double* r) {
  bool found = false;
  double best = 0.0;
  for (const Acceptor& acc : acceptors) {
    if (acc.atom == a || acc.atom == n) continue;
    double d[3];
    Sub(d, acc.pos.v, c);
    // The per-axis box test skips most distant acceptors before the squared distance is computed,
    // and the sphere test then keeps those within 3 A. On a tie the earlier acceptor in atom order
    // is kept.
    if (std::fabs(d[0]) > 3.0 || std::fabs(d[1]) > 3.0 || std::fabs(d[2]) > 3.0) continue;
    const double d2 = Dot(d, d);
    if (d2 > 9.0) continue;
    if (!found || d2 < best) {
      found = true;
      best = d2;
      for (int k = 0; k < 3; ++k) r[k] = d[k];
    }
  }
  return found;
}

// Reference direction for a tetrahedral hydrogen next to placed neighbour n
// (at p0) of atom a.
bool TetrahedralReference(const ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* n,
                          const Point& p0, double* r) {
  // First rule: when n has fewer than four neighbours, the first other neighbour of n that is a
  // reference atom gives r, pointing from n toward it, and the hydrogen later turns to that side.
  if (n->GetConnectivity() < 4) {
    for (AtomIter y(n->IterNbrs()); !y.AtEnd(); ++y) {
      if (y.Target() == a || !IsReferenceAtom(y.Target())) continue;
      Sub(r, PositionOf(mol, y.Target()).v, p0.v);
      return true;
    }
  }
  // Second rule: for a hydrogen on a carbon bonded to an aromatic carbon n, when n has exactly two
  // other neighbours off n's position, the normal of their plane becomes r.
  if (a->IsElementC() && n->IsElementC() && n->IsAromatic()) {
    Point found[2];
    unsigned count = 0;
    for (AtomIter y(n->IterNbrs()); !y.AtEnd(); ++y) {
      if (y.Target() == a) continue;
      const Point py = PositionOf(mol, y.Target());
      if (SamePosition(py, p0)) continue;
      if (count < 2) found[count] = py;
      ++count;
    }
    if (count == 2) {
      double u[3], v[3];
      Sub(u, found[0].v, p0.v);
      Sub(v, found[1].v, p0.v);
      ZQCrossProduct(r, u, v);
      return true;
    }
  }
  // Last rule: the first heavy neighbour of n other than a, or failing that the first hydrogen
  // met, gives r pointing from it to n, which puts the hydrogen on the side away from it. False
  // when no such neighbour exists or it sits on n.
  const ZQAtomBase* heavy = nullptr;
  const ZQAtomBase* hydrogen = nullptr;
  for (AtomIter y(n->IterNbrs()); !y.AtEnd(); ++y) {
    if (y.Target() == a) continue;
    if (!y->IsElementH()) {
      heavy = y.Target();
      break;
    }
    if (hydrogen == nullptr) hydrogen = y.Target();
  }
  const ZQAtomBase* y = heavy != nullptr ? heavy : hydrogen;
  if (y == nullptr) return false;
  const Point py = PositionOf(mol, y);
  if (SamePosition(py, p0)) return false;
  Sub(r, p0.v, py.v);
  return true;
}

// A carbon with exactly two bonds, both double, as at the middle of C=C=C.
bool IsAlleneCentre(const ZQAtomBase* atom) {
  if (!atom->IsElementC() || atom->GetDegree() != 2) return false;
  for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b)
    if (b->GetOrder() != 2) return false;
  return true;
}

// Reference direction for a trigonal hydrogen next to placed neighbour n.
bool TrigonalReference(const ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* n,
                       const Point& p0, double* r) {
  // At an allene centre, r is the normal of the plane through n, the far carbon f and one
  // neighbour of f, so the hydrogen's plane is perpendicular to the far substituent's when a, n
  // and f are in line.
  if (IsAlleneCentre(n)) {
    const ZQAtomBase* f = ZQFirstOtherNbr(n, a);
    if (f == nullptr) return false;
    const Point q = PositionOf(mol, f);
    for (AtomIter y(f->IterNbrs()); !y.AtEnd(); ++y) {
      if (y.Target() == n) continue;
      const Point pr = PositionOf(mol, y.Target());
      if (SamePosition(pr, q)) continue;
      double u[3], v[3];
      Sub(u, p0.v, q.v);
      Sub(v, pr.v, q.v);
      ZQCrossProduct(r, u, v);
      return true;
    }
    return false;
  }
  // Otherwise r points from n to one of its other neighbours off n's position: the first reference
  // atom if there is one, else the last one visited. The hydrogen goes to that neighbour's side.
  bool any = false;
  for (AtomIter y(n->IterNbrs()); !y.AtEnd(); ++y) {
    if (y.Target() == a) continue;
    const Point py = PositionOf(mol, y.Target());
    if (SamePosition(py, p0)) continue;
    Sub(r, py.v, p0.v);
    any = true;
    if (IsReferenceAtom(y.Target())) return true;
  }
  return any;
}

// The position of a hydrogen on atom a (at c) with one placed neighbour n at
// p0. Acceptors are searched only when given. False when h has no rule.
bool PlaceWithOneNeighbour(const ZQMolBase& mol, const ZQAtomBase* a, const ZQAtomBase* n,
                           const Point& c, const Point& p0, unsigned h, double length,
                           const std::vector<Acceptor>* acceptors, double* out) {
  // h 3 and h 2 get an angle and a reference direction. h 1 puts the hydrogen straight opposite n,
  // and any other h fails.
  double r[3] = {0.0, 0.0, 0.0};
  bool haveRef = false;
  double theta = 0.0;
  if (h == 3) {
    theta = ZQHydrogenBondAngle(a, n, 3);
    // A hydroxyl or thiol hydrogen points to a near acceptor; without one
    // it follows the tetrahedral rules like any other (so a phenol hydrogen
    // still turns syn to a ring nitrogen).
    if ((a->IsElementO() || a->IsElementS()) && !n->IsElementH() && acceptors != nullptr)
      haveRef = NearestAcceptor(*acceptors, a, n, c.v, r);
    if (!haveRef) haveRef = TetrahedralReference(mol, a, n, p0, r);
  } else if (h == 2) {
    theta = ZQHydrogenBondAngle(a, n, 2);
    haveRef = TrigonalReference(mol, a, n, p0, r);
  } else if (h == 1) {
    // With c at the origin, n at (-1.2, 0, 0) and length 1.06, d becomes (1.06, 0, 0) and so does
    // the hydrogen.
    double d[3];
    Sub(d, c.v, p0.v);
    ZQVecSetLengthDouble(d, length);
    ZQVecAddDouble(out, c.v, d);
    return true;
  } else {
    return false;
  }
  // With a reference, the hydrogen lies in the plane of a, n and r on r's side; without one,
  // ZQPointAtAngle chooses the plane from the coordinate axes.
  if (haveRef)
    ZQPointAtAngleInPlane(out, c.v, p0.v, r, theta, length);
  else
    ZQPointAtAngle(out, c.v, p0.v, theta, length);
  return true;
}

void MoveTo(ZQMolBase& mol, ZQAtomBase* atom, const double* p) { mol.SetCoords(atom, p); }

// Places the unplaced hydrogens of one atom; false when they could not all
// be placed.
bool PlaceAtomHydrogens(ZQMolBase& mol, ZQAtomBase* a, const std::vector<Acceptor>& acceptors) {
  // An unplaced hydrogen sits exactly on a, and every other neighbour counts as placed. Up to five
  // unplaced hydrogens and four placed positions are kept; n ends as the last placed neighbour,
  // which is the only one when k is 1.
  const Point c = PositionOf(mol, a);
  ZQAtomBase* hs[5];
  unsigned nh = 0, k = 0;
  Point p[4];
  const ZQAtomBase* n = nullptr;
  for (BondIter b(a->IterBonds()); !b.AtEnd(); ++b) {
    ZQAtomBase* x = b->OtherEnd(a);
    const Point px = PositionOf(mol, x);
    if (SamePosition(px, c)) {
      if (x->IsElementH() && nh < 5) hs[nh++] = x;
      continue;
    }
    if (k < 4) p[k++] = px;
    n = x;
  }
  if (nh == 0) return true;
  // More than four substituents in all have no rule, and nothing moves.
  if (nh + k > 4) return false;
  const unsigned h = HybridizationOf(a);
  const double length = ZQHydrogenBondLength(a, h);
  // Each placed hydrogen joins p and becomes n, so the next one is built from it. For methane with
  // nothing placed, the first goes along +x and the second follows the one-neighbour rule; with
  // two left, the tetrahedral pair places both and returns.
  for (unsigned i = 0; i < nh;) {
    const unsigned left = nh - i;
    Point next;
    switch (k) {
      case 0:
        next = c;
        next.v[0] += length;
        break;
      case 1:
        if (!PlaceWithOneNeighbour(mol, a, n, c, p[0], h, length, &acceptors, next.v))
          return false;
        break;
      case 2:
        // Trigonal with two placed neighbours: the one free position is opposite both. A second
        // unplaced hydrogen has no room, so the result is false after the first has moved.
        if (h == 2) {
          ZQPointOppositeTwo(next.v, c.v, p[1].v, p[0].v, length);
          MoveTo(mol, hs[i], next.v);
          return left == 1;
        }
        if (h != 3) return false;
        // Two hydrogens on an atom with two placed neighbours go on either side of their plane in
        // one step.
        if (left == 2) {
          Point second;
          ZQPointsTetrahedralPair(next.v, second.v, c.v, p[1].v, p[0].v, length);
          MoveTo(mol, hs[i], next.v);
          MoveTo(mol, hs[i + 1], second.v);
          return true;
        }
        ZQPointTetrahedral(next.v, c.v, p[1].v, p[0].v, length);
        break;
      default:
        if (h != 3) return false;
        // Three placed neighbours leave one position, opposite all three.
        ZQPointOppositeThree(next.v, c.v, p[0].v, p[1].v, p[2].v, length);
        break;
    }
    MoveTo(mol, hs[i], next.v);
    if (k < 4) p[k++] = next;
    n = hs[i];
    ++i;
  }
  return true;
}

void NameResidueHydrogens(ZQAtomBase* atom) {
  // Only atoms with residue data are renamed, and only when a namer has been set.
  if (!ZQAtomCarriesResidue(atom)) return;
  if (ZQPDBHydrogenNamer namer = g_namer.load()) namer(*atom);
}

// The atoms whose implicit hydrogens are to become atoms, in atom order.
std::vector<ZQAtomBase*> AtomsToExpand(const ZQMolBase& mol, bool heteroOnly) {
  // Collected before any hydrogen is added, so the iteration never runs over atoms the expansion
  // creates.
  std::vector<ZQAtomBase*> atoms;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->GetImplicitHCount() != 0 && (!heteroOnly || a->IsHeteroElement()))
      atoms.push_back(a.Target());
  return atoms;
}

}  // namespace

// Passing null switches renaming off.
void ZQSetPDBHydrogenNamer(ZQPDBHydrogenNamer namer) { g_namer.store(namer); }

double ZQHydrogenBondLength(const ZQAtomBase* heavy, unsigned h) {
  // Heavy-atom-to-hydrogen distance in angstrom by the heavy atom's element. Only carbon depends
  // on h: 1.06 for h 1, 1.08 for h 2 and 1.1 otherwise. Elements not listed get 1.5.
  switch (heavy->GetAtomicNumber()) {
    case 1: return 0.75;
    case 3: case 53: case 77: return 1.6;
    case 5: return 1.2;
    case 6: return h == 1 ? 1.06 : h == 2 ? 1.08 : 1.1;
    case 7: return 1.0;
    case 8: return 0.95;
    case 9: return 0.9;
    case 11: return 1.89;
    case 14: return 1.48;
    case 15: return 1.42;
    case 16: return 1.3;
    case 17: return 1.27;
    case 26: case 78: return 1.61;
    case 30: return 1.62;
    case 32: return 1.53;
    case 33: return 1.52;
    case 34: return 1.46;
    case 35: return 1.4;
    case 42: case 75: return 1.68;
    case 45: return 1.58;
    case 52: return 1.7;
    case 73: return 1.77;
    case 74: return 1.73;
    case 76: return 1.66;
    default: return 1.5;
  }
}

double ZQHydrogenBondAngle(const ZQAtomBase* heavy, const ZQAtomBase* neighbour, unsigned h) {
  // Special angles apply only when heavy has exactly two neighbours: nitrogen and phosphorus when
  // double-bonded to neighbour, oxygen when neighbour is a hydrogen, sulfur always. Otherwise h 3
  // gives the tetrahedral angle, about 109.47 degrees, and any other h gives 120 degrees, both in
  // radians.
  if (heavy->GetConnectivity() == 2) {
    const ZQBondBase* bond = heavy->FindBond(neighbour);
    const bool isDouble = bond != nullptr && bond->GetOrder() == 2;
    switch (heavy->GetAtomicNumber()) {
      case 7:
        if (isDouble) return 1.9547687622336496;
        break;
      case 8:
        if (neighbour->IsElementH()) return 1.8238690683340748;
        break;
      case 15:
        if (isDouble) return 1.7976891295541597;
        break;
      case 16: return 1.7802358370342164;
      default: break;
    }
  }
  return h == 3 ? 1.9111355309337912 : 2.0943951023931957;
}

bool ZQMakeAtomHydrogensExplicit(ZQMolBase& mol, ZQAtomBase* atom) {
  // Each new hydrogen starts on the parent's coordinates, which marks it unplaced for the
  // placement functions. Zeroing the implicit count keeps a second call from adding more. The
  // result is always true.
  float c[3] = {0.0f, 0.0f, 0.0f};
  mol.GetCoords(atom, c);
  const unsigned count = atom->GetImplicitHCount();
  for (unsigned i = 0; i < count; ++i) {
    ZQAtomBase* h = mol.NewAtom(1u);
    mol.SetCoords(h, c);
    mol.NewBond(atom, h, 1);
  }
  atom->SetImplicitHCount(0);
  NameResidueHydrogens(atom);
  return true;
}

bool ZQAddExplicitHydrogens(ZQMolBase& mol, bool heteroOnly, bool place) {
  const std::vector<ZQAtomBase*> atoms = AtomsToExpand(mol, heteroOnly);
  if (atoms.empty()) return true;
  for (ZQAtomBase* atom : atoms) ZQMakeAtomHydrogensExplicit(mol, atom);
  // Placement needs 3D coordinates; in fewer dimensions the hydrogens stay on their parents.
  if (place && mol.GetDimension() >= 3) return ZQPlaceHydrogens(mol);
  return true;
}

bool ZQAddExplicitHydrogens(ZQMCMolBaseT<float, 3>& mcmol, bool heteroOnly, bool place) {
  // Hydrogens are created once, and each conformer gets them at its own parent position; placement
  // then runs per conformer, and the result is false when any conformer fails. Unlike the
  // single-structure overload there is no early return, so placement runs even when nothing was
  // expanded.
  const std::vector<ZQAtomBase*> atoms = AtomsToExpand(mcmol, heteroOnly);
  std::vector<ZQAtomBase*> made;
  for (ZQAtomBase* atom : atoms) {
    made.clear();
    const unsigned count = atom->GetImplicitHCount();
    for (unsigned i = 0; i < count; ++i) {
      ZQAtomBase* h = mcmol.NewAtom(1u);
      mcmol.NewBond(atom, h, 1);
      made.push_back(h);
    }
    for (ConfIter conf(mcmol.GetConfs()); !conf.AtEnd(); ++conf) {
      float c[3] = {0.0f, 0.0f, 0.0f};
      conf->GetCoords(atom, c);
      for (ZQAtomBase* h : made) conf->SetCoords(h, c);
    }
    atom->SetImplicitHCount(0);
    NameResidueHydrogens(atom);
  }
  bool ok = true;
  if (place && mcmol.GetDimension() >= 3)
    for (ConfIter conf(mcmol.GetConfs()); !conf.AtEnd(); ++conf)
      if (!ZQPlaceHydrogens(*conf.Target())) ok = false;
  return ok;
}

bool ZQPlaceHydrogens(ZQMolBase& mol) {
  // The acceptors are read once for the whole run. An atom that fails does not stop the rest; it
  // only makes the result false.
  const std::vector<Acceptor> acceptors = AcceptorList(mol);
  bool ok = true;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (!PlaceAtomHydrogens(mol, a.Target(), acceptors)) ok = false;
  return ok;
}

bool ZQPlaceHydrogen(ZQMolBase& mol, ZQAtomBase* hydrogen) {
  // Places one bonded hydrogen, whatever its current position. Neighbours of the parent that sit
  // on the parent's position are ignored, and more than three placed neighbours make the call
  // fail.
  if (hydrogen == nullptr || !hydrogen->IsElementH() || hydrogen->GetDegree() != 1) return false;
  ZQAtomBase* a = ZQFirstOtherNbr(hydrogen, nullptr);
  if (a == nullptr) return false;
  const Point c = PositionOf(mol, a);
  Point p[3];
  unsigned k = 0;
  const ZQAtomBase* n = nullptr;
  for (AtomIter x(a->IterNbrs()); !x.AtEnd(); ++x) {
    if (x.Target() == hydrogen) continue;
    const Point px = PositionOf(mol, x.Target());
    if (SamePosition(px, c)) continue;
    if (k == 3) return false;
    p[k++] = px;
    n = x.Target();
  }
  const unsigned h = HybridizationOf(a);
  const double length = ZQHydrogenBondLength(a, h);
  Point out;
  if (k == 0) {
    out = c;
    out.v[0] += length;
  } else if (k == 1) {
    std::vector<Acceptor> acceptors;
    // Acceptors are used only by the tetrahedral rule, so other hybridizations pass an empty list.
    if (h == 3) acceptors = AcceptorList(mol);
    if (!PlaceWithOneNeighbour(mol, a, n, c, p[0], h, length, &acceptors, out.v)) return false;
  } else if (k == 2 && h == 2) {
    ZQPointOppositeTwo(out.v, c.v, p[1].v, p[0].v, length);
  } else if (k == 2 && h == 3) {
    ZQPointTetrahedral(out.v, c.v, p[1].v, p[0].v, length);
  } else if (k == 3 && h == 3) {
    ZQPointOppositeThree(out.v, c.v, p[0].v, p[1].v, p[2].v, length);
  } else {
    return false;
  }
  MoveTo(mol, hydrogen, out.v);
  return true;
}

bool ZQOrientCarboxylHydrogen(ZQMolBase& mol, ZQAtomBase* hydrogen) {
  // Uses only the first single bond from the oxygen to a carbon that carries a double-bonded
  // oxygen. It measures the H-O-C=O torsion t and turns the hydrogen about the O-C axis by -t,
  // which brings the torsion to 0. Returns true even when nothing applies.
  ZQAtomBase* o = ZQFirstOtherNbr(hydrogen, nullptr);
  if (o == nullptr || !o->IsElementO()) return true;
  for (BondIter b(o->IterBonds()); !b.AtEnd(); ++b) {
    if (b->GetOrder() != 1) continue;
    const ZQAtomBase* x = b->OtherEnd(o);
    if (!x->IsElementC()) continue;
    const ZQAtomBase* carbonyl = nullptr;
    for (BondIter xb(x->IterBonds()); !xb.AtEnd(); ++xb) {
      const ZQAtomBase* y = xb->OtherEnd(x);
      if (xb->GetOrder() == 2 && y->IsElementO()) {
        carbonyl = y;
        break;
      }
    }
    if (carbonyl == nullptr) continue;
    Point ph = PositionOf(mol, hydrogen);
    const Point po = PositionOf(mol, o), px = PositionOf(mol, x), pc = PositionOf(mol, carbonyl);
    const double t = ZQSignedTorsionDouble(ph.v, po.v, px.v, pc.v);
    // Identity and zero translation: an axis of coinciding points turns
    // nothing.
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, shift[3] = {0, 0, 0};
    ZQAxisRotationDouble(m, shift, po.v, px.v, -t);
    ZQTransformPoints(ph.v, 1, m);
    ZQShiftPoints(ph.v, 1, shift);
    mol.SetCoords(hydrogen, ph.v);
    break;
  }
  return true;
}

bool ZQOrientCarboxylHydrogens(ZQMolBase& mol) {
  // Hydrogens are collected first and each is handled on its own; the result is always true.
  std::vector<ZQAtomBase*> hydrogens;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->IsElementH()) hydrogens.push_back(a.Target());
  for (ZQAtomBase* h : hydrogens) ZQOrientCarboxylHydrogen(mol, h);
  return true;
}

void ZQPointAtAngle(double* out, const double* c, const double* p, double theta, double length) {
  // d points from c toward p. s is a unit perpendicular taken from crossing d with the y or x
  // axis, whichever product is longer, so a d along either axis still gets a nonzero
  // perpendicular. The result makes angle theta with d at the given length.
  double d[3];
  Sub(d, p, c);
  Unit(d);
  const double ey[3] = {0, 1, 0}, ex[3] = {1, 0, 0};
  double sy[3], sx[3];
  ZQCrossProduct(sy, d, ey);
  ZQCrossProduct(sx, d, ex);
  double* s = Dot(sy, sy) > Dot(sx, sx) ? sy : sx;
  Unit(s);
  const double st = std::sin(theta), ct = std::cos(theta);
  double dir[3];
  for (int k = 0; k < 3; ++k) dir[k] = s[k] * st + d[k] * ct;
  Along(out, c, dir, length);
}

void ZQPointAtAngleInPlane(double* out, const double* c, const double* p, const double* r,
                           double theta, double length) {
  // u points from p to c, and w is the part of r perpendicular to u, normalised. The result makes
  // angle theta with the direction from c to p and lies on r's side; if r is parallel to u, w
  // stays zero and the point falls on the line through p and c.
  double u[3];
  Sub(u, c, p);
  Unit(u);
  const double ru = Dot(r, u);
  double w[3];
  for (int k = 0; k < 3; ++k) w[k] = r[k] - u[k] * ru;
  Unit(w);
  const double st = std::sin(theta), ct = std::cos(theta);
  for (int k = 0; k < 3; ++k) out[k] = c[k] + length * (w[k] * st - u[k] * ct);
}

void ZQPointOppositeTwo(double* out, const double* c, const double* p1, const double* p2,
                        double length) {
  // Adds the unit vectors from each neighbour to c, which gives the outward bisector; two
  // neighbours 120 degrees apart yield a point 120 degrees from each. Opposite neighbours sum to
  // zero, and out is c itself.
  double a[3], b[3];
  Sub(a, c, p1);
  Sub(b, c, p2);
  Unit(a);
  Unit(b);
  double dir[3];
  for (int k = 0; k < 3; ++k) dir[k] = a[k] + b[k];
  Along(out, c, dir, length);
}

void ZQPointsTetrahedralPair(double* first, double* second, const double* c, const double* p1,
                             const double* p0, double length) {
  // u1 and u0 point to the two neighbours, and n is their cross product, left unnormalised. The
  // two directions mirror each other across the neighbours' plane, each leaning away from the
  // neighbours' mean direction; second may be null.
  double u1[3], u0[3], n[3];
  Sub(u1, p1, c);
  Sub(u0, p0, c);
  Unit(u1);
  Unit(u0);
  ZQCrossProduct(n, u1, u0);
  double d1[3], d2[3];
  for (int k = 0; k < 3; ++k) {
    const double half = (u1[k] + u0[k]) / 2;
    d1[k] = kHalfRoot3 * n[k] - half;
    d2[k] = -kHalfRoot3 * n[k] - half;
  }
  Along(first, c, d1, length);
  if (second != nullptr) Along(second, c, d2, length);
}

void ZQPointTetrahedral(double* out, const double* c, const double* p1, const double* p0,
                        double length) {
  ZQPointsTetrahedralPair(out, nullptr, c, p1, p0, length);
}

void ZQPointOppositeThree(double* out, const double* c, const double* p0, const double* p1,
                          const double* p2, double length) {
  // Adds the unit vectors from the three neighbours to c, so the point lies opposite their average
  // direction.
  double a[3], b[3], e[3];
  Sub(a, c, p0);
  Sub(b, c, p1);
  Sub(e, c, p2);
  Unit(a);
  Unit(b);
  Unit(e);
  double dir[3];
  for (int k = 0; k < 3; ++k) dir[k] = a[k] + b[k] + e[k];
  Along(out, c, dir, length);
}

void ZQVecAddDouble(double* out, const double* a, const double* b) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] + b[k];
}

void ZQVecSetLengthDouble(double* v, double length) {
  // A zero vector is left as it is; otherwise (3, 4, 0) with length 10 becomes (6, 8, 0).
  const double len = std::sqrt(Dot(v, v));
  if (len == 0.0) return;
  for (int k = 0; k < 3; ++k) v[k] = v[k] * length / len;
}

double ZQSignedTorsionDouble(const double* p1, const double* p2, const double* p3,
                             const double* p4) {
  // Torsion about p2-p3 in radians, from -pi to pi. It is 0 when collinear points leave either
  // plane undefined, and cosines at or beyond ±1 return 0 or pi directly. The sign comes from b1
  // against n2.
  double b1[3], b2[3], b3[3], n1[3], n2[3];
  Sub(b1, p2, p1);
  Sub(b2, p3, p2);
  Sub(b3, p4, p3);
  ZQCrossProduct(n1, b1, b2);
  ZQCrossProduct(n2, b2, b3);
  const double m = std::sqrt(Dot(n1, n1) * Dot(n2, n2));
  if (m == 0.0) return 0.0;
  const double k = Dot(n1, n2) / m;
  if (k >= 1.0) return 0.0;
  if (k <= -1.0) return 3.14159265358979323846;
  const double angle = std::acos(k);
  return Dot(b1, n2) < 0.0 ? -angle : angle;
}

}  // namespace ROVeza
