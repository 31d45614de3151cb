/*
 * Graph walks over a molecule's bonds. A bond's side is found by flooding from one end while the
 * other end is held marked. Breadth-first searches give topological distance, shortest paths and
 * connected components, a pruned depth-first search finds the shortest path along non-ring bonds,
 * and a random reordering scrambles atoms and bonds. Per-walk marks live in work arrays sized by
 * the owner molecule's atom index limit and indexed by GetIdx. Functions that return atoms build a
 * list and hand it to a new cache iterator, or return an empty iterator.
 */
#include "chem/geometry/graph_utilities.h"

#include <cstdlib>
#include <deque>
#include <vector>

#include "chem/geometry/cache_iters.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/cumulated_stereo.h"
#include "chem/model/mol_base.h"
#include "chem/model/work_array.h"

namespace ROVeza {

namespace {

using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;
using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;
using Marks = ZQWorkArray<unsigned char, 1024>;
using AtomList = std::vector<ZQAtomBase*>;

constexpr unsigned kAtomStereo = 57;
constexpr unsigned kBondStereo = 64;

unsigned Limit(const ZQAtomBase* atom) {
  const ZQMolBase* mol = atom->OwnerMol();
  return mol != nullptr ? mol->AtomIdxLimit() : 0u;
}

ZQSystem::ZQIterBase<ZQAtomBase>* Empty() { return new ZQSystem::ZQEmptyIter<ZQAtomBase>(); }

ZQSystem::ZQIterBase<ZQAtomBase>* Listed(AtomList atoms) {
  return new ZQVectorPtrCacheIter<ZQAtomBase>(std::move(atoms));
}

// Depth-first flood from the atom in bond-list order, marking each unmarked
// neighbour before descending into it: the visiting order of the recursive
// walk, on an explicit stack of neighbour iterators. With a predicate, an
// unmarked neighbour that matches it ends the walk: false (the side is not
// free).
bool Flood(const ZQAtomBase* start, unsigned char* marks, const ZQAtomPredicate* pred) {
  // The start atom is neither tested nor marked here. Callers mark it first; otherwise it is
  // marked only when a neighbour's walk reaches back to it. Exhausted iterators are popped and
  // deleted, and on an early stop the remaining ones are deleted below.
  std::vector<ZQSystem::ZQIterBase<ZQAtomBase>*> stack;
  stack.push_back(start->IterNbrs());
  bool free = true;
  while (!stack.empty()) {
    ZQSystem::ZQIterBase<ZQAtomBase>* top = stack.back();
    if (top == nullptr || !top->IsValid()) {
      delete top;
      stack.pop_back();
      continue;
    }
    ZQAtomBase* next = top->Target();
    ++*top;
    if (marks[next->GetIdx()] != 0) continue;
    // The test runs before the mark, so one matching atom anywhere on the side rejects the whole
    // side.
    if (pred != nullptr && (*pred)(*next)) {
      free = false;
      break;
    }
    marks[next->GetIdx()] = 1;
    stack.push_back(next->IterNbrs());
  }
  for (ZQSystem::ZQIterBase<ZQAtomBase>* it : stack) delete it;
  return free;
}

// The marked atoms of the molecule in atom order, the one skipped excepted.
AtomList MarkedAtoms(const ZQMolBase& mol, const Marks& marks, const ZQAtomBase* skip) {
  AtomList atoms;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (a.Target() != skip && marks[a->GetIdx()] != 0) atoms.push_back(a.Target());
  return atoms;
}

// One side of a bond: `from` and what the flood from it reaches while
// `barrier` is marked. `free` reports whether the predicate was never met.
AtomList Side(const ZQAtomBase* from, const ZQAtomBase* barrier, const ZQAtomPredicate* pred,
              bool* free) {
  // Marking barrier first keeps the flood from crossing the bond. For a chain A-B-C, Side(B, A)
  // marks A and B, reaches C, and yields {B, C} in atom order.
  Marks marks(Limit(from));
  marks[from->GetIdx()] = 1;
  marks[barrier->GetIdx()] = 1;
  const bool isFree = Flood(from, marks.data(), pred);
  if (free != nullptr) *free = isFree;
  // A side that met the predicate comes back empty, while a free side always holds `from`, so
  // callers can read an empty list as not free.
  if (!isFree) return {};
  return MarkedAtoms(*from->OwnerMol(), marks, barrier);
}

// Fisher-Yates over the process-wide generator.
template <class T>
void Shuffle(std::vector<T*>& items) {
  for (std::size_t i = items.size(); i > 1; --i) {
    const std::size_t j = static_cast<std::size_t>(std::rand()) % i;
    std::swap(items[i - 1], items[j]);
  }
}

AtomList Neighbours(const ZQAtomBase* atom) {
  AtomList list;
  for (AtomIter n(atom->IterNbrs()); !n.AtEnd(); ++n) list.push_back(n.Target());
  return list;
}

}  // namespace

void ZQMarkReachableAtoms(const ZQAtomBase* atom, unsigned char* marks) {
  if (atom != nullptr) Flood(atom, marks, nullptr);
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQAtomsBeyondBond(const ZQAtomBase* a, const ZQAtomBase* b) {
  if (a == nullptr || b == nullptr || b->OwnerMol() == nullptr) return Empty();
  return Listed(Side(b, a, nullptr, nullptr));
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQSmallerSideOfBond(const ZQBondBase* bond) {
  if (bond == nullptr) return Empty();
  const ZQAtomBase* begin = bond->GetBeginAtom();
  const ZQAtomBase* end = bond->GetEndAtom();
  AtomList endSide = Side(end, begin, nullptr, nullptr);
  AtomList beginSide = Side(begin, end, nullptr, nullptr);
  // When the sizes are equal, the end side is returned.
  return Listed(beginSide.size() < endSide.size() ? std::move(beginSide) : std::move(endSide));
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQPredFreeSideOfBond(const ZQBondBase* bond,
                                                       const ZQAtomPredicate& pred) {
  if (bond == nullptr) return Empty();
  const ZQAtomBase* begin = bond->GetBeginAtom();
  const ZQAtomBase* end = bond->GetEndAtom();
  bool free = false;
  // The end side is tried first; the begin side is tried only when the end side meets the
  // predicate.
  AtomList side = Side(end, begin, &pred, &free);
  if (free) return Listed(std::move(side));
  side = Side(begin, end, &pred, &free);
  if (free) return Listed(std::move(side));
  return Empty();
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQSmallerPredFreeSideOfBond(const ZQBondBase* bond,
                                                              const ZQAtomPredicate& pred) {
  if (bond == nullptr) return Empty();
  const ZQAtomBase* begin = bond->GetBeginAtom();
  const ZQAtomBase* end = bond->GetEndAtom();
  AtomList endSide = Side(end, begin, &pred, nullptr);
  AtomList beginSide = Side(begin, end, &pred, nullptr);
  // An empty list means that side met the predicate. The begin side wins only when it is strictly
  // smaller or is the only free side, so a tie goes to the end side.
  if (!beginSide.empty() && (beginSide.size() < endSide.size() || endSide.empty()))
    return Listed(std::move(beginSide));
  if (!endSide.empty()) return Listed(std::move(endSide));
  return Empty();
}

unsigned ZQTopologicalDistance(const ZQAtomBase* a, const ZQAtomBase* b, unsigned maxDepth) {
  // 0 also stands for no path, for atoms of different molecules, and for a path longer than
  // maxDepth.
  if (a == nullptr || b == nullptr || a == b || a->OwnerMol() != b->OwnerMol()) return 0;
  Marks marks(Limit(a));
  marks[a->GetIdx()] = 1;
  std::vector<const ZQAtomBase*> level{a}, next;
  for (unsigned depth = 1;; ++depth) {
    next.clear();
    for (const ZQAtomBase* atom : level)
      for (AtomIter n(atom->IterNbrs()); !n.AtEnd(); ++n) {
        if (marks[n->GetIdx()] != 0) continue;
        if (n.Target() == b) return depth;
        marks[n->GetIdx()] = 1;
        next.push_back(n.Target());
      }
    // depth starts at 1, so maxDepth 0 is never reached and means no limit. For a-x-b, depth 1
    // finds x and depth 2 finds b, giving 2; with maxDepth 1 the result is 0.
    if (depth == maxDepth || next.empty()) return 0;
    level.swap(next);
  }
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQShortestPathAtoms(const ZQAtomBase* a, const ZQAtomBase* b) {
  if (a == nullptr || b == nullptr) return Empty();
  ZQWorkArray<const ZQAtomBase*, 1024> parent(Limit(a), nullptr);
  // a is its own parent, which marks it visited and stops the walk back at p == a. When a == b,
  // the path is just {a}, built from b backwards with push_front.
  parent[a->GetIdx()] = a;
  std::deque<const ZQAtomBase*> queue{a};
  while (!queue.empty()) {
    const ZQAtomBase* atom = queue.front();
    queue.pop_front();
    if (atom == b) {
      auto* path = new std::deque<ZQAtomBase*>;
      for (const ZQAtomBase* p = b;; p = parent[p->GetIdx()]) {
        path->push_front(const_cast<ZQAtomBase*>(p));
        if (p == a) break;
      }
      return new ZQDequePtrCacheIter<ZQAtomBase>(path, true);
    }
    for (AtomIter n(atom->IterNbrs()); !n.AtEnd(); ++n) {
      // Atoms of another molecule (never the case in a sound graph) have no
      // slot in the table.
      if (n->GetIdx() >= parent.size() || parent[n->GetIdx()] != nullptr) continue;
      parent[n->GetIdx()] = atom;
      queue.push_back(n.Target());
    }
  }
  // An empty iterator is returned when b cannot be reached from a.
  return Empty();
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQChainPathAtoms(const ZQAtomBase* a, const ZQAtomBase* b) {
  if (a == nullptr || b == nullptr) return Empty();
  Marks onPath(Limit(a));
  AtomList path{const_cast<ZQAtomBase*>(a)}, best;
  bool haveBest = false;
  // One frame per atom of the current path: its bond iterator, null while
  // the atom ended its branch on entry.
  std::vector<ZQSystem::ZQIterBase<ZQBondBase>*> frames;
  onPath[a->GetIdx()] = 1;
  // Entering the atom at the end of the path: a frame to walk its bonds, or
  // none when the branch stops there.
  const auto enter = [&](const ZQAtomBase* atom) -> ZQSystem::ZQIterBase<ZQBondBase>* {
    if (atom == b) {
      if (!haveBest || path.size() < best.size()) best = path, haveBest = true;
      return nullptr;
    }
    if (haveBest && path.size() >= best.size()) return nullptr;
    return atom->IterBonds();
  };
  frames.push_back(enter(a));
  while (!frames.empty()) {
    ZQSystem::ZQIterBase<ZQBondBase>* top = frames.back();
    const ZQAtomBase* atom = path.back();
    ZQAtomBase* next = nullptr;
    while (top != nullptr && top->IsValid()) {
      const ZQBondBase* bond = top->Target();
      ++*top;
      ZQAtomBase* other = bond->OtherEnd(atom);
      // Ring bonds are never followed, and atoms already on the path are skipped, so the path
      // stays simple.
      if (!bond->IsInRing() && onPath[other->GetIdx()] == 0) {
        next = other;
        break;
      }
    }
    if (next != nullptr) {
      path.push_back(next);
      onPath[next->GetIdx()] = 1;
      frames.push_back(enter(next));
      continue;
    }
    // Backtracking clears the atom's mark so that other branches may pass through it; deleting a
    // null frame does nothing.
    delete top;
    frames.pop_back();
    onPath[atom->GetIdx()] = 0;
    path.pop_back();
  }
  // The result holds a through b inclusive, is {a} when a == b, and is empty when no ring-free
  // path exists.
  return Listed(std::move(best));
}

bool ZQKeepLargestComponent(ZQMolBase& mol) {
  const unsigned limit = mol.AtomIdxLimit();
  ZQWorkArray<unsigned, 1024> fragment(limit, 0u);
  unsigned fragments = 0, bestFragment = 0, bestCount = 0;
  std::vector<const ZQAtomBase*> queue;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    if (fragment[a->GetIdx()] != 0) continue;
    // Fragment ids start at 1, so 0 can mean unvisited.
    const unsigned id = ++fragments;
    unsigned heavy = 0;
    queue.assign(1, a.Target());
    fragment[a->GetIdx()] = id;
    for (std::size_t i = 0; i < queue.size(); ++i) {
      if (!queue[i]->IsElementH()) ++heavy;
      for (AtomIter n(queue[i]->IterNbrs()); !n.AtEnd(); ++n) {
        if (fragment[n->GetIdx()] != 0) continue;
        fragment[n->GetIdx()] = id;
        queue.push_back(n.Target());
      }
    }
    // Size is counted in non-hydrogen atoms; on a tie, the earliest fragment in atom order is
    // kept.
    if (bestFragment == 0 || heavy > bestCount) bestFragment = id, bestCount = heavy;
  }
  // An empty molecule has 0 atoms and a bestCount of 0, so it returns false with nothing deleted.
  if (mol.AtomCount() == bestCount) return false;
  // All doomed atoms are gathered before any deletion, so the atom iteration never runs while
  // atoms are being removed.
  AtomList doomed;
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a)
    if (fragment[a->GetIdx()] != bestFragment) doomed.push_back(a.Target());
  for (ZQAtomBase* atom : doomed) mol.DeleteAtom(atom);
  return true;
}

bool ZQScrambleMolecule(ZQMolBase& mol) {
  if (mol.AtomCount() != 0) {
    AtomList atoms;
    for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(a.Target());
    // std::rand makes the order repeatable for a given srand seed.
    Shuffle(atoms);
    mol.OrderAtoms(atoms);
  }
  std::vector<ZQBondBase*> bonds;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) bonds.push_back(b.Target());
  if (!bonds.empty()) {
    Shuffle(bonds);
    mol.OrderBonds(bonds);
  }
  struct SavedBond {
    ZQBondBase* bond;
    AtomList refs;
    unsigned value;
  };
  // Double-bond stereo is read after the atom and bond reordering but before each atom's bond list
  // is shuffled. It is written back last with the same reference atoms, so the value stays tied to
  // those atoms rather than to list positions.
  std::vector<SavedBond> savedBonds;
  for (BondIter b(mol.IterBonds()); !b.AtEnd(); ++b) {
    if (!b->HasStereoSpecified(kBondStereo)) continue;
    ZQAtomBase* r1 = nullptr;
    ZQAtomBase* r2 = nullptr;
    if (!ZQDoubleBondStereoReferences(*b.Target(), r1, r2)) continue;
    AtomList refs{r1, r2};
    const unsigned value = b->GetStereo(refs, kBondStereo);
    savedBonds.push_back({b.Target(), std::move(refs), value});
  }
  for (AtomIter a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    ZQAtomBase* atom = a.Target();
    // The neighbour list is taken before the atom's bonds are reordered and is reused to write the
    // stereo back, so the value is restored against the same atoms in the same order.
    const AtomList nbrs = Neighbours(atom);
    const bool keep = atom->HasStereoSpecified(kAtomStereo) && nbrs.size() >= 3;
    const unsigned value = keep ? atom->GetStereo(nbrs, kAtomStereo) : 0;
    std::vector<ZQBondBase*> list;
    for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b) list.push_back(b.Target());
    Shuffle(list);
    atom->OrderBonds(list);
    if (keep) atom->SetStereo(nbrs, kAtomStereo, value);
  }
  for (const SavedBond& s : savedBonds) s.bond->SetStereo(s.refs, kBondStereo, s.value);
  // Always returns true, even for a molecule with no atoms or bonds.
  return true;
}

}  // namespace ROVeza
