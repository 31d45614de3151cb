/*
 * Finds the atoms and bonds of an MDL molecule that may be aromatic. These are the ones already
 * flagged aromatic, plus, when the molecule has query atoms or query bond types, those of six- and
 * five-membered rings whose bond types allow an aromatic pattern. Rings of one size come from a
 * step-bounded depth-first search over a compact table of ring bonds. Each ring is then crossed
 * bond by bond with ZQRingWalker, which moves over its first bond when built and one more bond on
 * each Step. Bond types are tested against bit masks, and marks are byte vectors indexed by atom
 * and bond index.
 */
#include "chem/formats/mdl_aromatic_candidates.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

#include "chem/formats/mdl_tags.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/ring_perception.h"
#include "system/error_handler.h"
#include "system/iterator.h"

namespace ROVeza {

using ZQSystem::ZQIterHolder;

bool ZQAtomIsInRing::operator()(const ZQAtomBase& atom) const { return atom.IsInRing(); }
bool ZQBondIsInRing::operator()(const ZQBondBase& bond) const { return bond.IsInRing(); }

// The walk starts at the first atom of the set that is bonded to another member, and moves over
// one such bond at once. A set of two atoms or fewer, or one with no bonded pair, leaves no
// current atom, and every Step then returns null.
ZQRingWalker::ZQRingWalker(const ZQRingAtomSet& ring) : m_atoms(ring) {
  if (m_atoms.size() <= 2) return;
  for (ZQAtomBase* atom : m_atoms) {
    bool bonded = false;
    for (ZQIterHolder<ZQBondBase> b(atom->IterBonds()); !b.AtEnd() && !bonded; ++b)
      bonded = std::find(m_atoms.begin(), m_atoms.end(), b->OtherEnd(atom)) != m_atoms.end();
    if (bonded) {
      m_current = atom;
      break;
    }
  }
  if (m_current == nullptr) return;
  if (ZQBondBase* first = NextBond(true)) MoveOver(first);
}

// Every Step first removes the atom it stands on from the set, so that atom is not entered again.
// The start atom stays in the set until the walk comes back to it, which is how the closing bond
// is found. For six atoms the constructor crosses one bond and Step crosses five more; the next
// Step, at the start with the set empty, returns null.
ZQBondBase* ZQRingWalker::NextBond(bool first) {
  if (m_current == nullptr || m_atoms.empty()) return nullptr;
  if (!first) {
    auto it = std::find(m_atoms.begin(), m_atoms.end(), m_current);
    if (it != m_atoms.end()) m_atoms.erase(it);
  }
  for (ZQIterHolder<ZQBondBase> b(m_current->IterBonds()); !b.AtEnd(); ++b) {
    // The bond just crossed is skipped so the walk does not turn straight back.
    if (b.Target() == m_last) continue;
    if (std::find(m_atoms.begin(), m_atoms.end(), b->OtherEnd(m_current)) != m_atoms.end())
      return b.Target();
  }
  return nullptr;
}

void ZQRingWalker::MoveOver(ZQBondBase* bond) {
  m_last = bond;
  m_current = bond->OtherEnd(m_current);
}

ZQBondBase* ZQRingWalker::Step() {
  ZQBondBase* bond = NextBond(false);
  if (bond != nullptr) MoveOver(bond);
  return bond;
}

namespace {

// A found ring's atom indices, sorted, as a hash-set key.
struct RingKeyHash {
  // Each index is folded in by xor and then multiply, so order matters; keys are sorted before
  // they are hashed.
  std::size_t operator()(const std::vector<unsigned>& key) const {
    std::size_t h = 1469598103934665603ull;
    for (unsigned v : key) h = (h ^ v) * 1099511628211ull;
    return h;
  }
};

// The ring bonds of every atom, by atom index, as (bond, other end).
struct RingAdjacency {
  struct Edge {
    const ZQBondBase* bond;
    ZQAtomBase* other;
  };
  // start has one entry per atom index plus one, and atom i's edges run from edges[start[i]] up to
  // edges[start[i+1]]. Each ring bond is stored twice, once from each end.
  std::vector<std::size_t> start;
  std::vector<Edge> edges;

  explicit RingAdjacency(const ZQMolBase& mol) {
    const unsigned limit = mol.AtomIdxLimit();
    start.assign(static_cast<std::size_t>(limit) + 1, 0);
    std::vector<std::vector<Edge>> lists(limit);
    const ZQBondIsInRing inRing;
    for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
      const unsigned idx = a->GetIdx();
      // An atom with an index at or past the limit gets no edges, since its list would be out of
      // range.
      if (idx >= limit) continue;
      for (ZQIterHolder<ZQBondBase> b(a->IterBonds()); !b.AtEnd(); ++b)
        if (inRing(*b.Target())) lists[idx].push_back({b.Target(), b->OtherEnd(a.Target())});
    }
    for (unsigned i = 0; i < limit; ++i) {
      start[i + 1] = start[i] + lists[i].size();
      edges.insert(edges.end(), lists[i].begin(), lists[i].end());
    }
  }
};

}  // namespace

std::vector<ZQRingAtomSet> ZQFindRingsOfSize(const ZQMolBase& mol, unsigned n) {
  std::vector<ZQRingAtomSet> rings;
  // Fewer than three atoms cannot close a ring, so the list comes back empty.
  if (n < 3) return rings;
  const RingAdjacency adjacency(mol);
  const unsigned limit = mol.AtomIdxLimit();
  std::vector<unsigned char> onPath(limit, 0);
  std::unordered_set<std::vector<unsigned>, RingKeyHash> seen;
  // The path from the start: each frame holds its atom, the bond it was
  // entered by and the position of the next edge to follow.
  struct Frame {
    ZQAtomBase* atom;
    const ZQBondBase* enter;
    std::size_t next;
  };
  std::vector<Frame> path;
  std::vector<unsigned> key;
  unsigned long steps = 0;
  bool stopped = false;
  const ZQAtomIsInRing atomInRing;

  for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd() && !stopped; ++a) {
    ZQAtomBase* startAtom = a.Target();
    const unsigned startIdx = startAtom->GetIdx();
    // Only ring atoms that ZQRingOfSizeThroughAtom accepts start a search.
    if (startIdx >= limit || !atomInRing(*startAtom) || !ZQRingOfSizeThroughAtom(startAtom, n))
      continue;
    path.clear();
    path.push_back({startAtom, nullptr, adjacency.start[startIdx]});
    onPath[startIdx] = 1;
    while (!path.empty()) {
      Frame& f = path.back();
      const unsigned idx = f.atom->GetIdx();
      if (f.next >= adjacency.start[idx + 1]) {
        onPath[idx] = 0;
        path.pop_back();
        continue;
      }
      const RingAdjacency::Edge edge = adjacency.edges[f.next++];
      // The bond a frame was entered by is skipped so a path never doubles back; the start frame
      // has none and tries all of its edges.
      if (edge.bond == f.enter) continue;
      // One budget covers the edges followed from all start atoms. When it is spent the whole
      // search ends, keeps the rings already found and issues a warning.
      if (++steps > ZQRingSearchStepBudget) {
        stopped = true;
        break;
      }
      ZQAtomBase* y = edge.other;
      const unsigned yIdx = y->GetIdx();
      if (yIdx >= limit) continue;
      // A return to the start closes a ring only when the path holds exactly n atoms.
      if (y == startAtom) {
        if (path.size() != n) continue;
        key.clear();
        for (const Frame& p : path) key.push_back(p.atom->GetIdx());
        std::sort(key.begin(), key.end());
        // A ring is met from each of its atoms in both directions, 2n times; triangle a-b-c is
        // found as a,b,c and a,c,b and again from b and c. The sorted index key keeps only the
        // first.
        if (!seen.insert(key).second) continue;
        ZQRingAtomSet ring;
        ring.reserve(n);
        for (const Frame& p : path) ring.push_back(p.atom);
        std::sort(ring.begin(), ring.end(), [](const ZQAtomBase* l, const ZQAtomBase* r) {
          return l->GetIdx() < r->GetIdx();
        });
        rings.push_back(std::move(ring));
        continue;
      }
      // Paths never repeat an atom and never grow past n atoms, so every ring found is a simple
      // cycle of n atoms.
      if (onPath[yIdx] || path.size() >= n) continue;
      onPath[yIdx] = 1;
      path.push_back({y, edge.bond, adjacency.start[yIdx]});
    }
    // Clears any marks left by a path that was broken off.
    for (const Frame& p : path) onPath[p.atom->GetIdx()] = 0;
  }
  if (stopped)
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "ZQFindRingsOfSize() stopped after %lu steps for rings of %d atoms", ZQRingSearchStepBudget,
        static_cast<int>(n));
  return rings;
}

unsigned ZQMDLQueryBondType(const ZQBondBase* bond) {
  const int tag = ZQMDLQueryBondTypeTag();
  // A stored query bond type, when present, takes precedence over the bond order.
  if (bond->HasData(tag)) return *bond->GetData<unsigned int>(tag);
  return bond->GetOrder();
}

bool ZQQueryBondTypeIn(const ZQBondBase* bond, unsigned set) {
  const unsigned type = ZQMDLQueryBondType(bond);
  // set is a bit mask in which type t is a member when bit t is set; set 6 holds types 1 and 2.
  // Types of 32 or more are never members, which also keeps the shift in range.
  return type < 32 && (set & (1u << type)) != 0;
}

bool ZQIsPlainMDLAtom(const ZQAtomBase* atom) {
  const unsigned type = *atom->GetData<unsigned int>(ZQMDLQueryAtomTypeTag());
  // Query atom types 1 to 3 make a query atom; 0 and anything above 3 count as plain.
  return type < 1 || type > 3;
}

bool ZQHasMDLQueryFeatures(const ZQMolBase& mol) {
  // True at the first query atom, or at the first bond whose type lies outside
  // ZQMDLPlainBondTypes.
  for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (!ZQIsPlainMDLAtom(a.Target())) return true;
  for (ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    if (!ZQQueryBondTypeIn(b.Target(), ZQMDLPlainBondTypes)) return true;
  return false;
}

bool ZQRingHasMDLQueryFeatures(const ZQRingAtomSet& ring) {
  // The same test as ZQHasMDLQueryFeatures, limited to the bonds the walk crosses and the atoms at
  // their ends.
  ZQRingWalker walk(ring);
  for (ZQBondBase* b = walk.LastBond(); b != nullptr; b = walk.Step())
    if (!ZQQueryBondTypeIn(b, ZQMDLPlainBondTypes) || !ZQIsPlainMDLAtom(b->GetBeginAtom()) ||
        !ZQIsPlainMDLAtom(b->GetEndAtom()))
      return true;
  return false;
}

namespace {

void Mark(std::vector<unsigned char>& marks, unsigned idx) {
  // Grows the marks with zeros when the index lies past their end.
  if (idx >= marks.size()) marks.resize(static_cast<std::size_t>(idx) + 1, 0);
  marks[idx] = 1;
}

// Six-membered rings: alternating single- and double-capable bonds, with the
// phase taken from the first bond of the walk.
bool SixRingMayBeAromatic(const ZQRingAtomSet& ring) {
  ZQRingWalker walk(ring);
  ZQBondBase* b = walk.LastBond();
  if (b == nullptr) return false;
  // If the first bond is single-capable, bonds two to six must be double, single, double, single,
  // double. If it is not single-capable, the second bond must be single. Because six is even, the
  // alternation closes back at the first bond.
  bool expectedSingle = ZQQueryBondTypeIn(b, ZQMDLSingleCapable);
  while ((b = walk.Step()) != nullptr) {
    const bool wantSingle = !expectedSingle;
    if (!ZQQueryBondTypeIn(b, wantSingle ? ZQMDLSingleCapable : ZQMDLDoubleCapable)) return false;
    expectedSingle = wantSingle;
  }
  return true;
}

// Five-membered rings: all drawn aromatic, or three single and two double
// bonds with a heteroatom (or query atom) to give the sextet.
bool FiveRingMayBeAromatic(const ZQRingAtomSet& ring) {
  const int typeTag = ZQMDLQueryBondTypeTag();
  unsigned nd = 0, ns = 0, nh = 0;
  bool allAromatic = true;
  ZQRingWalker walk(ring);
  for (ZQBondBase* b = walk.LastBond(); b != nullptr; b = walk.Step()) {
    const bool doubleCapable = ZQQueryBondTypeIn(b, ZQMDLDoubleCapable);
    // A bond that is both double- and single-capable counts only as double.
    if (doubleCapable)
      ++nd;
    else if (ZQQueryBondTypeIn(b, ZQMDLSingleCapable))
      ++ns;
    // Each atom ends two ring bonds and is counted twice, so nh only shows whether any end is not
    // carbon.
    if (b->GetBeginAtom()->GetAtomicNumber() != 6) ++nh;
    if (b->GetEndAtom()->GetAtomicNumber() != 6) ++nh;
    // All-aromatic needs every bond to carry the query bond type tag with value 4; bond order
    // alone does not count.
    if (!b->HasData(typeTag) || *b->GetData<unsigned int>(typeTag) != 4) allAromatic = false;
  }
  return allAromatic || (ns == 3 && nd == 2 && nh > 0);
}

}  // namespace

void ZQMarkAromaticCandidateRing(const ZQRingAtomSet& ring, std::vector<unsigned char>& atomMarks,
                                 std::vector<unsigned char>& bondMarks) {
  ZQRingWalker walk(ring);
  // Every bond the walk crosses is marked, together with both its end atoms.
  for (ZQBondBase* b = walk.LastBond(); b != nullptr; b = walk.Step()) {
    Mark(bondMarks, b->GetIdx());
    Mark(atomMarks, b->GetBeginAtom()->GetIdx());
    Mark(atomMarks, b->GetEndAtom()->GetIdx());
  }
}

void ZQFindAromaticCandidates(const ZQMolBase& mol, std::vector<unsigned char>& atomMarks,
                              std::vector<unsigned char>& bondMarks) {
  // Marks are reset and sized to the index limits, then seeded with the atoms and bonds already
  // flagged aromatic.
  atomMarks.assign(mol.AtomIdxLimit(), 0);
  bondMarks.assign(mol.BondIdxLimit(), 0);
  for (ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a->IsAromatic()) Mark(atomMarks, a->GetIdx());
  for (ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    if (b->IsAromatic()) Mark(bondMarks, b->GetIdx());
  // With no query atoms or query bond types, no ring search runs and only flagged aromaticity is
  // marked.
  if (!ZQHasMDLQueryFeatures(mol)) return;
  // Six-membered rings are tested whatever their own features, but five-membered rings only when
  // the ring itself has a query atom or query bond type.
  for (const ZQRingAtomSet& ring : ZQFindRingsOfSize(mol, 6))
    if (SixRingMayBeAromatic(ring)) ZQMarkAromaticCandidateRing(ring, atomMarks, bondMarks);
  for (const ZQRingAtomSet& ring : ZQFindRingsOfSize(mol, 5))
    if (ZQRingHasMDLQueryFeatures(ring) && FiveRingMayBeAromatic(ring))
      ZQMarkAromaticCandidateRing(ring, atomMarks, bondMarks);
}

}  // namespace ROVeza
