#include "chem/notation/chirality.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "chem/geometry/coordinate_measures.h"
#include "chem/geometry/null_geometry.h"
#include "chem/model/cumulated_stereo.h"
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

// Path lengths in bonds from one atom to every other, walking around one
// atom that is never entered. The arrays are kept between calls.
class PathsAround {
 public:
  explicit PathsAround(const ZQMolBase& mol) : m_mol(mol) {}

  // Lengths from `from`, never through `avoid`; unreached atoms keep kFar.
  void From(const ZQAtomBase* from, const ZQAtomBase* avoid) {
    m_length.assign(static_cast<std::size_t>(m_mol.AtomIdxLimit()) + 1, kFar);
    m_queue.clear();
    m_length[from->GetIdx()] = 0;
    m_queue.push_back(from);
    for (std::size_t head = 0; head < m_queue.size(); ++head) {
      const ZQAtomBase* atom = m_queue[head];
      const unsigned next = m_length[atom->GetIdx()] + 1;
      for (ZQSystem::ZQIterHolder<ZQAtomBase> n(atom->IterNbrs()); !n.AtEnd(); ++n) {
        const ZQAtomBase* other = n.Target();
        if (other == avoid || other->GetIdx() >= m_length.size() || m_length[other->GetIdx()] != kFar) continue;
        m_length[other->GetIdx()] = next;
        m_queue.push_back(other);
      }
    }
  }
  unsigned To(const ZQAtomBase* atom) const { return m_length[atom->GetIdx()]; }

  static constexpr unsigned kFar = ~0u >> 2;

 private:
  const ZQMolBase& m_mol;
  std::vector<unsigned> m_length;
  std::vector<const ZQAtomBase*> m_queue;
};

// Whether the atom, with its three neighbours all in rings through it, is a
// bridgehead: its neighbours lie on three separate bridges to another
// bridgehead, so no one of them is on the shortest way between the other
// two. At a ring fusion one neighbour is the other fusion atom, which lies on
// that way.
bool IsBridgehead(const ZQAtomBase* atom, const ZQAtomBase* const (&nbrs)[3], PathsAround& paths) {
  paths.From(nbrs[0], atom);
  const unsigned d01 = paths.To(nbrs[1]), d02 = paths.To(nbrs[2]);
  paths.From(nbrs[1], atom);
  const unsigned d12 = paths.To(nbrs[2]);
  if (d01 >= PathsAround::kFar || d02 >= PathsAround::kFar || d12 >= PathsAround::kFar) return false;
  return d01 < d02 + d12 && d02 < d01 + d12 && d12 < d01 + d02;
}

// An amine nitrogen (single bonds only, a lone pair or, protonated, a
// hydrogen in its place) inverts in solution and is no stereocentre, as
// coordinates may show it; held in an aziridine ring or at a bridgehead it
// cannot invert. A nitrogen with four other atoms and no hydrogen (a
// quaternary ammonium, an N-oxide) keeps its configuration.
bool IsInvertingAmine(const ZQAtomBase* atom, PathsAround& paths) {
  if (atom->GetAtomicNumber() != 7 || atom->IsAromatic()) return false;
  const ZQAtomBase* heavy[3] = {nullptr, nullptr, nullptr};
  unsigned heavyCount = 0;
  bool allInRings = true;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(atom->IterBonds()); !b.AtEnd(); ++b) {
    if (b->GetOrder() != 1) return false;
    const ZQAtomBase* other = b->OtherEnd(atom);
    if (other == nullptr || other->IsElementH()) continue;
    if (b->IsInRing() && ZQRingOfSizeThroughBond(b.Target(), 3)) return false;
    if (heavyCount < 3) heavy[heavyCount] = other;
    ++heavyCount;
    allInRings = allInRings && b->IsInRing();
  }
  const unsigned h = atom->GetHCount();
  const int charge = atom->GetFormalCharge();
  const bool lonePair = charge == 0 && heavyCount + h == 3;
  const bool protonated = charge == 1 && h >= 1 && heavyCount + h == 4;
  if (!lonePair && !protonated) return false;
  return !(heavyCount == 3 && allInRings && IsBridgehead(atom, heavy, paths));
}

// An atom whose four positions hold one pair of alike neighbours (one
// symmetry class) and two others unlike them and each other, a hydrogen
// counting as one; pair gets the alike two. The pair keeps the atom from
// being marked chiral, yet when the branches of the pair carry
// configurations of their own the two can differ by them, and the atom is
// then stereogenic (pseudo-asymmetric): the 3 of pentane-2,3,4-triol, the 1
// and 4 of a 1,4-disubstituted cyclohexane, the 1 and 3 of a
// 1,3-disubstituted adamantane. Its configuration reads from coordinates
// as any other does.
bool IsAlikePairCentre(const ZQAtomBase* a, const ZQAtomBase* (&pair)[2]) {
  if (a->IsChiral() || a->GetAtomicNumber() == 1 || a->IsAromatic()) return false;
  if (a->GetConnectivity() != 4 || a->GetHCount() >= 2 || ZQAtomHybridization(a) != 3) return false;
  const ZQAtomBase* nbr[4] = {nullptr, nullptr, nullptr, nullptr};
  unsigned cls[4] = {0, 0, 0, 0};
  unsigned count = 0;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(a->IterBonds()); !b.AtEnd(); ++b) {
    const ZQAtomBase* other = b->OtherEnd(a);
    if (other == nullptr || b->GetOrder() != 1 || count == 4) return false;
    nbr[count] = other;
    cls[count++] = other->GetSymmetryClass();
  }
  // An implicit hydrogen is unlike every atom.
  if (a->GetImplicitHCount() == 1 && count < 4) cls[count++] = ~0u;
  if (count != 4) return false;
  unsigned pairs = 0;
  for (unsigned i = 0; i < 4; ++i)
    for (unsigned j = i + 1; j < 4; ++j)
      if (cls[i] == cls[j]) {
        ++pairs;
        pair[0] = nbr[i];
        pair[1] = nbr[j];
      }
  return pairs == 1 && pair[0] != nullptr && pair[1] != nullptr;
}

// Marks (by atom index) the alike-pair centres whose pair's branches carry
// a configuration. A walk from one atom of the pair, never through the
// centre, meets a chiral atom or an end of a stereogenic double bond (and
// ends there), or another alike-pair centre whose own walk meets this one
// (two such centres of one ring system: the 1 and 4 of a cyclohexane). One
// met only one way (an isopropyl's carbon seen from the centre of
// 2,4-dimethylpentan-3-ol) carries nothing that could tell the pair apart.
void MarkPseudoAsymmetricCentres(const ZQMolBase& mol, std::vector<unsigned char>& centre) {
  const std::size_t limit = static_cast<std::size_t>(mol.AtomIdxLimit()) + 1;
  centre.assign(limit, 0);
  std::vector<std::pair<const ZQAtomBase*, const ZQAtomBase*>> found;
  std::vector<unsigned char> candidate(limit, 0);
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    const ZQAtomBase* pair[2] = {nullptr, nullptr};
    if (!IsAlikePairCentre(a.Target(), pair)) continue;
    found.emplace_back(a.Target(), pair[0]);
    candidate[a->GetIdx()] = 1;
  }
  if (found.empty()) return;
  const auto configured = [](const ZQAtomBase* x) {
    if (x->IsChiral()) return true;
    for (ZQSystem::ZQIterHolder<ZQBondBase> b(x->IterBonds()); !b.AtEnd(); ++b)
      if (b->GetOrder() == 2 && b->IsChiral()) return true;
    return false;
  };
  // Atoms seen by each walk carry its number, so nothing is cleared between
  // walks. The centres met, as (walk's centre, centre met) index pairs.
  std::vector<unsigned> seen(limit, 0);
  std::vector<const ZQAtomBase*> queue;
  std::vector<std::pair<unsigned, unsigned>> met;
  unsigned walk = 0;
  for (const auto& [atom, start] : found) {
    ++walk;
    const unsigned idx = atom->GetIdx();
    queue.assign(1, start);
    seen[idx] = walk;
    seen[start->GetIdx()] = walk;
    for (std::size_t head = 0; head < queue.size() && centre[idx] == 0; ++head) {
      const ZQAtomBase* x = queue[head];
      if (configured(x)) centre[idx] = 1;
      if (candidate[x->GetIdx()] != 0) met.emplace_back(idx, x->GetIdx());
      for (ZQSystem::ZQIterHolder<ZQAtomBase> n(x->IterNbrs()); !n.AtEnd(); ++n) {
        const std::size_t next = n->GetIdx();
        if (next >= limit || seen[next] == walk) continue;
        seen[next] = walk;
        queue.push_back(n.Target());
      }
    }
  }
  std::sort(met.begin(), met.end());
  for (const auto& [from, to] : met)
    if (std::binary_search(met.begin(), met.end(), std::make_pair(to, from)))
      centre[from] = centre[to] = 1;
}

// The largest bridge of a small bicycle, in atoms: a ring through two
// bridges holds at most eight atoms, the other bridge at least one.
constexpr unsigned kLongestCageBridge = 5;
constexpr unsigned kLargestCageRing = 8;

// The three ring neighbours of a bridgehead candidate with a configuration
// (three ring bonds, single bonds only), in bond-list order; false for any
// other atom.
bool CageNeighbours(const ZQAtomBase* atom, const ZQAtomBase* (&out)[3]) {
  if (!atom->HasStereoSpecified(ZQTagAtomStereo)) return false;
  unsigned count = 0;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(atom->IterBonds()); !b.AtEnd(); ++b) {
    if (!b->IsInRing()) continue;
    if (b->GetOrder() != 1 || count == 3) return false;
    out[count++] = b->OtherEnd(atom);
  }
  return count == 3;
}

// Shortest walks of at most kLongestCageBridge atoms from the three ring
// neighbours of a bridgehead, never through it: one breadth-first tree per
// neighbour, with the parent of every atom reached. The arrays are kept
// between calls and only the entries touched are cleared.
class BridgeWalks {
 public:
  explicit BridgeWalks(const ZQMolBase& mol)
      : m_size(static_cast<std::size_t>(mol.AtomIdxLimit()) + 1) {
    for (auto& d : m_depth) d.assign(m_size, 0);
    for (auto& p : m_parent) p.assign(m_size, nullptr);
  }

  void From(const ZQAtomBase* head, const ZQAtomBase* const (&starts)[3]) {
    for (unsigned i = 0; i < 3; ++i) {
      for (const ZQAtomBase* a : m_reached[i]) m_depth[i][a->GetIdx()] = 0;
      m_reached[i].clear();
      m_depth[i][starts[i]->GetIdx()] = 1;
      m_parent[i][starts[i]->GetIdx()] = head;
      m_reached[i].push_back(starts[i]);
      for (std::size_t at = 0; at < m_reached[i].size(); ++at) {
        const ZQAtomBase* atom = m_reached[i][at];
        const unsigned depth = m_depth[i][atom->GetIdx()];
        if (depth > kLongestCageBridge) continue;
        for (ZQSystem::ZQIterHolder<ZQBondBase> b(atom->IterBonds()); !b.AtEnd(); ++b) {
          const ZQAtomBase* next = b->OtherEnd(atom);
          if (!b->IsInRing() || next == nullptr || next == head || next->GetIdx() >= m_size ||
              m_depth[i][next->GetIdx()] != 0)
            continue;
          m_depth[i][next->GetIdx()] = depth + 1;
          m_parent[i][next->GetIdx()] = atom;
          m_reached[i].push_back(next);
        }
      }
    }
  }

  // The atoms the first tree reached, in its order (a far bridgehead must be
  // among them; SmallBicycle asks the other two trees).
  const std::vector<const ZQAtomBase*>& Reached() const { return m_reached[0]; }
  // Bridge atoms on walk i to the atom (its depth less one), 0 when unreached.
  unsigned Bridge(unsigned i, const ZQAtomBase* atom) const {
    const unsigned d = m_depth[i][atom->GetIdx()];
    return d == 0 ? 0 : d - 1;
  }
  const ZQAtomBase* Parent(unsigned i, const ZQAtomBase* atom) const { return m_parent[i][atom->GetIdx()]; }

 private:
  std::size_t m_size;
  std::vector<unsigned> m_depth[3];
  std::vector<const ZQAtomBase*> m_parent[3];
  std::vector<const ZQAtomBase*> m_reached[3];
};

// Whether the three walks to far from the bridgehead head are bridges of a
// small bicycle: each holds an atom, no two share one, no ring of two of
// them exceeds kLargestCageRing atoms. Then ends holds far's neighbour on
// each walk.
bool SmallBicycle(const BridgeWalks& walks, const ZQAtomBase* head, const ZQAtomBase* far,
                  std::vector<unsigned char>& onBridge, const ZQAtomBase* (&ends)[3]) {
  unsigned length[3];
  for (unsigned i = 0; i < 3; ++i) {
    length[i] = walks.Bridge(i, far);
    if (length[i] == 0) return false;
  }
  for (unsigned i = 0; i < 3; ++i)
    for (unsigned j = i + 1; j < 3; ++j)
      if (length[i] + length[j] + 2 > kLargestCageRing) return false;
  bool apart = true;
  for (unsigned i = 0; i < 3; ++i) {
    ends[i] = walks.Parent(i, far);
    for (const ZQAtomBase* a = ends[i]; a != head; a = walks.Parent(i, a)) {
      if (onBridge[a->GetIdx()] != 0) apart = false;
      onBridge[a->GetIdx()] = 1;
    }
  }
  for (unsigned i = 0; i < 3; ++i)
    for (const ZQAtomBase* a = ends[i]; a != head; a = walks.Parent(i, a)) onBridge[a->GetIdx()] = 0;
  return apart;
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
    // The ends of the bond, or of the odd cumulated chain whose middle
    // bond it is.
    const ZQStereoEnds ends = ZQDoubleBondStereoEnds(*b);
    const ZQAtomBase* begin = ends.begin;
    const ZQAtomBase* end = ends.end;
    if (b->GetOrder() != 2 || begin == nullptr || end == nullptr ||
        !ZQCanBeDoubleBondStereoEnd(begin) || !ZQCanBeDoubleBondStereoEnd(end) ||
        (b->IsInRing() && ZQMinRingThroughBond(b) < 8)) {
      b->SetChiral(false);
      return;
    }
    b->SetChiral(EndSubstituentsDiffer(begin, begin->FindBond(ends.beginInner)) &&
                 EndSubstituentsDiffer(end, end->FindBond(ends.endInner)));
  });
  return true;
}

bool ZQSetAtomStereoFromCoordinates(ZQMolBase& mol) {
  if (ZQGeometryDimension(mol) != 3) return false;
  ZQMarkChiralAtomsAndBonds(mol);
  ZQPerceiveRingMembership(mol);
  std::vector<ZQAtomBase*> nbrs;
  PathsAround paths(mol);
  std::vector<unsigned char> pseudoCentre;
  MarkPseudoAsymmetricCentres(mol, pseudoCentre);
  ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) {
    const bool candidate = a->IsChiral() || pseudoCentre[a->GetIdx()];
    const bool stored = a->HasStereoSpecified(ZQTagAtomStereo);
    if (!candidate && !stored) return;
    // An amine nitrogen, protonated or not, inverts freely: coordinates give
    // it no configuration, and one that came with them (a parity stored
    // beside the coordinates) is dropped.
    if (IsInvertingAmine(a, paths)) {
      if (stored) a->SetStereo(nbrs, ZQTagAtomStereo, ZQAtomStereoNone);
      return;
    }
    if (!candidate) return;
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
  // Atoms all at one point: no configuration can be read, none is set.
  if (ZQHasNullGeometry(mol)) return true;
  ZQForEachBondOfMol(mol, [&](ZQBondBase* b) {
    if (selection != nullptr && selection[b->GetIdx()] == 0) return;
    if (!b->IsChiral()) return;
    // A double bond drawn as "either" has no configuration, whatever shape
    // its coordinates happen to give it.
    if (*b->GetData<unsigned int>(ZQTagWedgeStereo) == ZQWedgeStereoEither) return;
    // A cumulated chain is read between its end atoms, across the chain.
    const ZQStereoEnds ends = ZQDoubleBondStereoEnds(*b);
    float p[3], q[3], x[3], y[3];
    Position(mol, ends.begin, p);
    Position(mol, ends.end, q);
    if (ZQSquaredDistanceOfPoints(p, q) < kCoincide) return;
    ZQAtomBase* refBegin = Reference(mol, ends.begin, ends.beginInner, p, q, x);
    if (refBegin == nullptr) return;
    ZQAtomBase* refEnd = Reference(mol, ends.end, ends.endInner, q, p, y);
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

unsigned ZQAlignCageBridgeheads(ZQMolBase& mol) {
  const ZQAtomBase* cage[3];
  bool any = false;
  ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) { any = any || a->HasStereoSpecified(ZQTagAtomStereo); });
  if (!any) return 0;
  ZQPerceiveRingMembership(mol);
  std::vector<ZQAtomBase*> heads;
  ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) {
    if (CageNeighbours(a, cage)) heads.push_back(a);
  });
  if (heads.size() < 2) return 0;
  BridgeWalks walks(mol);
  std::vector<unsigned char> isHead(static_cast<std::size_t>(mol.AtomIdxLimit()) + 1, 0);
  std::vector<unsigned char> onBridge(isHead.size(), 0);
  for (const ZQAtomBase* a : heads) isHead[a->GetIdx()] = 1;
  bool classesSet = false;
  unsigned turned = 0;
  std::vector<ZQAtomBase*> order(3);
  for (ZQAtomBase* head : heads) {
    const ZQAtomBase* starts[3];
    CageNeighbours(head, starts);
    walks.From(head, starts);
    for (const ZQAtomBase* reached : walks.Reached()) {
      // Each pair once, from its bridgehead of the lower index.
      if (isHead[reached->GetIdx()] == 0 || reached->GetIdx() < head->GetIdx()) continue;
      ZQAtomBase* far = const_cast<ZQAtomBase*>(reached);
      const ZQAtomBase* ends[3];
      if (!SmallBicycle(walks, head, far, onBridge, ends)) continue;
      for (unsigned i = 0; i < 3; ++i) order[i] = const_cast<ZQAtomBase*>(starts[i]);
      const unsigned here = head->GetStereo(order, ZQTagAtomStereo);
      for (unsigned i = 0; i < 3; ++i) order[i] = const_cast<ZQAtomBase*>(ends[i]);
      const unsigned there = far->GetStereo(order, ZQTagAtomStereo);
      // Mirror images of each other through the plane between them, the
      // two see their bridges in opposite senses.
      if (here == 0 || there == 0 || here != there) continue;
      const bool headLonePair = head->GetConnectivity() == 3;
      const bool farLonePair = far->GetConnectivity() == 3;
      ZQAtomBase* yields = far;
      if (headLonePair != farLonePair) {
        yields = headLonePair ? head : far;
      } else {
        if (!classesSet) {
          ZQAssignSymmetryClasses(mol, false, false);
          classesSet = true;
        }
        if (head->GetSymmetryClass() > far->GetSymmetryClass()) yields = head;
      }
      std::vector<ZQAtomBase*> nbrs;
      for (ZQSystem::ZQIterHolder<ZQAtomBase> n(yields->IterNbrs()); !n.AtEnd(); ++n) nbrs.push_back(n.Target());
      const unsigned value = yields->GetStereo(nbrs, ZQTagAtomStereo);
      yields->SetStereo(nbrs, ZQTagAtomStereo, value == ZQAtomStereoA ? ZQAtomStereoB : ZQAtomStereoA);
      ++turned;
    }
  }
  return turned;
}

}  // namespace ROVeza
