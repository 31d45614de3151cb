#include "chem/notation/chirality.h"

#include <cmath>
#include <vector>

#include "chem/geometry/coordinate_measures.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/notation/canonical_ranking.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/hybridization.h"
#include "chem/perceive/ring_perception.h"
#include "chem/model/work_array.h"

namespace ROVeza {

namespace {

constexpr double kPlanarityLimit = 0.26179938779914946;  // 15 degrees
constexpr double kHalfTurn = 3.141592653589794;
constexpr double kSmallestEndAngle = 0.08726646259971649;  // 5 degrees
constexpr double kLargestEndAngle = 3.054326190990077;     // 175 degrees
constexpr double kCisLimit = 0.5235987755982989;            // 30 degrees
constexpr double kTransLimit = 2.617993877991495;           // 150 degrees
constexpr double kCoincide = 1e-06;

bool IsPlainHydrogen(const ZQAtomBase* atom) {
  return atom->GetAtomicNumber() == 1 && atom->GetFormalCharge() == 0 && atom->GetMass() == 0 &&
         atom->GetValence() == 1;
}

bool AtomIsChiral(const ZQAtomBase* atom, ZQWorkArray<unsigned char, 1024>& marks) {
  marks.Fill(0);
  const std::size_t size = marks.size();
  bool chiral = true;
  ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    if (!chiral) return;
    if (bond->GetOrder() == 2 && atom->GetAtomicNumber() < 9) {
      chiral = false;
      return;
    }
    const ZQAtomBase* nbr = bond->OtherEnd(atom);
    if (nbr == nullptr) return;
    const unsigned cls = nbr->GetSymmetryClass();
    // A class number beyond the array can only be a stale number on a
    // folded hydrogen: it shares a class with nothing.
    if (cls >= size) return;
    if (marks[cls] != 0) {
      chiral = false;
      return;
    }
    marks[cls] = 1;
  });
  return chiral;
}

// Whether the two neighbours of the end other than the partner have
// different symmetry classes (true when the end has fewer than 3 bonds).
bool EndSubstituentsDiffer(const ZQAtomBase* end, const ZQBondBase* bond) {
  if (end->GetDegree() < 3) return true;
  const ZQAtomBase* found[2] = {nullptr, nullptr};
  int n = 0;
  ZQForEachBondOfAtom(end, [&](ZQBondBase* b) {
    if (b == bond || n == 2) return;
    found[n++] = b->OtherEnd(end);
  });
  if (n < 2 || found[0] == nullptr || found[1] == nullptr) return true;
  return found[0]->GetSymmetryClass() != found[1]->GetSymmetryClass();
}

void Position(const ZQMolBase& mol, const ZQAtomBase* atom, float* p) {
  p[0] = p[1] = p[2] = 0.0f;
  mol.GetCoords(atom, p);
}

// The first neighbour of the end, other than the partner, that lies apart
// from it and makes an angle strictly between 5 and 175 degrees with the
// double bond.
ZQAtomBase* Reference(const ZQMolBase& mol, const ZQAtomBase* end, const ZQAtomBase* partner,
                      const float* pEnd, const float* pPartner, float* pRef) {
  for (ZQSystem::ZQIterHolder<ZQAtomBase> n(end->IterNbrs()); !n.AtEnd(); ++n) {
    if (n.Target() == partner) continue;
    Position(mol, n.Target(), pRef);
    if (!(ZQSquaredDistanceOfPoints(pEnd, pRef) > kCoincide)) continue;
    const double angle = ZQAngleOfPoints(pRef, pEnd, pPartner);
    if (kSmallestEndAngle < angle && angle < kLargestEndAngle) return n.Target();
  }
  return nullptr;
}

}  // namespace

bool ZQCanBeDoubleBondStereoEnd(const ZQAtomBase* atom) {
  const unsigned k = atom->GetImplicitHCount();
  if (k >= 2) return false;
  unsigned positions = k;
  bool hydrogenSeen = k == 1;
  bool multipleSeen = false;
  bool ok = true;
  ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    if (!ok) return;
    if (positions == 3) {
      ok = false;
      return;
    }
    ++positions;
    if (bond->GetOrder() == 1) {
      const ZQAtomBase* x = bond->OtherEnd(atom);
      if (x != nullptr && IsPlainHydrogen(x)) {
        if (hydrogenSeen) ok = false;
        hydrogenSeen = true;
      }
    } else {
      if (multipleSeen) ok = false;
      multipleSeen = true;
    }
  });
  return ok && positions > 1;
}

bool ZQMarkChiralAtomsAndBonds(ZQMolBase& mol) {
  if (!mol.HasAtoms() || mol.TestFlags(ZQMolFlagChirality)) return true;
  mol.SetFlags(ZQMolFlagChirality, true);
  ZQAssignSymmetryClasses(mol, false, false);

  ZQWorkArray<unsigned char, 1024> marks(static_cast<std::size_t>(mol.AtomIdxLimit()) + 1);
  ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) {
    const unsigned hCount = a->GetHCount();
    const unsigned connectivity = a->GetConnectivity();
    if (a->GetAtomicNumber() == 1 || a->IsAromatic() || connectivity < 3 || hCount >= 2 ||
        ZQAtomHybridization(a) != 3) {
      a->SetChiral(false);
      return;
    }
    // A secondary amine nitrogen inverts freely; its mark is left as it is.
    if (a->GetAtomicNumber() == 7 && connectivity == 3 && hCount == 1) return;
    a->SetChiral(AtomIsChiral(a, marks));
  });

  ZQForEachBondOfMol(mol, [&](ZQBondBase* b) {
    const ZQAtomBase* begin = b->GetBeginAtom();
    const ZQAtomBase* end = b->GetEndAtom();
    if (b->GetOrder() != 2 || begin == nullptr || end == nullptr ||
        !ZQCanBeDoubleBondStereoEnd(begin) || !ZQCanBeDoubleBondStereoEnd(end) ||
        (b->IsInRing() && ZQMinRingThroughBond(b) < 8)) {
      b->SetChiral(false);
      return;
    }
    b->SetChiral(EndSubstituentsDiffer(begin, b) && EndSubstituentsDiffer(end, b));
  });
  return true;
}

bool ZQSetAtomStereoFromCoordinates(ZQMolBase& mol) {
  if (mol.GetDimension() != 3) return false;
  ZQMarkChiralAtomsAndBonds(mol);
  std::vector<ZQAtomBase*> nbrs;
  ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) {
    if (!a->IsChiral()) return;
    nbrs.clear();
    for (ZQSystem::ZQIterHolder<ZQAtomBase> n(a->IterNbrs()); !n.AtEnd(); ++n)
      nbrs.push_back(n.Target());
    if (nbrs.size() < 3) return;
    const double t = ZQTorsionOfAtoms(mol, nbrs[0], a, nbrs[1], nbrs[2]);
    if (kHalfTurn - std::fabs(t) > kPlanarityLimit)
      a->SetStereo(nbrs, ZQTagAtomStereo, t > 0 ? ZQAtomStereoA : ZQAtomStereoB);
  });
  return true;
}

bool ZQSetBondStereoFromCoordinates(ZQMolBase& mol, const unsigned char* selection) {
  ZQMarkChiralAtomsAndBonds(mol);
  ZQForEachBondOfMol(mol, [&](ZQBondBase* b) {
    if (selection != nullptr && selection[b->GetIdx()] == 0) return;
    if (!b->IsChiral()) return;
    const ZQAtomBase* begin = b->GetBeginAtom();
    const ZQAtomBase* end = b->GetEndAtom();
    float p[3], q[3], x[3], y[3];
    Position(mol, begin, p);
    Position(mol, end, q);
    if (ZQSquaredDistanceOfPoints(p, q) < kCoincide) return;
    ZQAtomBase* refBegin = Reference(mol, begin, end, p, q, x);
    if (refBegin == nullptr) return;
    ZQAtomBase* refEnd = Reference(mol, end, begin, q, p, y);
    if (refEnd == nullptr) return;
    const double t = ZQUnsignedTorsionOfPoints(x, p, q, y);
    unsigned value;
    if (t < kCisLimit)
      value = ZQBondStereoCis;
    else if (t > kTransLimit)
      value = ZQBondStereoTrans;
    else
      return;
    b->SetStereo({refBegin, refEnd}, ZQTagBondStereo, value);
  });
  return true;
}

bool ZQSetStereoFromCoordinates(ZQMolBase& mol) {
  if (!ZQSetAtomStereoFromCoordinates(mol)) return false;
  return ZQSetBondStereoFromCoordinates(mol, nullptr);
}

}  // namespace ROVeza
