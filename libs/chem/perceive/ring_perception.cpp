#include "chem/perceive/ring_perception.h"

#include <cstdint>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/mol_graph.h"
#include "chem/model/work_array.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

// Arrays of up to this many bytes (plus an 8-byte header) live on the stack.
template <class T>
constexpr std::size_t StackEntries() {
  return (4096 - 8) / sizeof(T);
}

using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

// Which bonds a path may follow.
enum class Follow { Ring, Aromatic };

bool Usable(const ZQBondBase* bond, Follow follow) {
  return follow == Follow::Ring ? bond->IsInRing() : bond->IsAromatic();
}

// One level of a depth-first path search over an atom's bonds.
struct PathFrame {
  ZQAtomBase* atom;
  const ZQBondBase* enter;
  ZQSystem::ZQIterBase<ZQBondBase>* bonds;
  unsigned value;  // remaining steps, or depth for the bounded search
  unsigned bound;  // bounded search only
};

// Frees the iterators of the frames still on the stack.
class FrameStack {
 public:
  ~FrameStack() {
    for (PathFrame& f : m_frames) delete f.bonds;
  }
  std::vector<PathFrame>& Frames() { return m_frames; }
  void Pop() {
    delete m_frames.back().bonds;
    m_frames.pop_back();
  }

 private:
  std::vector<PathFrame> m_frames;
};

// Path search from `from` (entered by `enter`) with `remaining` steps left:
// succeeds when a path of exactly that many further bonds along usable bonds
// and through free atoms (mark 0) returns to the start atom (mark 2). Atoms
// on the current path carry mark 1 and are reset on the way back.
bool PathSearch(ZQAtomBase* from, const ZQBondBase* enter, unsigned remaining,
                ZQWorkArray<unsigned char, StackEntries<unsigned char>()>& marks, Follow follow) {
  // The outcome of the frame just finished, handed to its parent.
  auto enterAtom = [&](ZQAtomBase* a, unsigned r, int& verdict) -> bool {
    const unsigned idx = a->GetIdx();
    if (r == 0) {
      verdict = marks[idx] == 2 ? 1 : 0;
      return false;
    }
    if (marks[idx] != 0) {
      verdict = 0;
      return false;
    }
    marks[idx] = 1;
    return true;
  };
  int verdict = 0;
  if (!enterAtom(from, remaining, verdict)) return verdict == 1;
  FrameStack stack;
  auto& frames = stack.Frames();
  frames.push_back({from, enter, from->IterBonds(), remaining, 0});
  while (!frames.empty()) {
    PathFrame& f = frames.back();
    bool pushed = false;
    while (f.bonds->IsValid()) {
      ZQBondBase* bond = f.bonds->Target();
      ++*f.bonds;
      if (bond == f.enter || !Usable(bond, follow)) continue;
      ZQAtomBase* next = bond->OtherEnd(f.atom);
      if (next == nullptr) continue;
      if (enterAtom(next, f.value - 1, verdict)) {
        frames.push_back({next, bond, next->IterBonds(), f.value - 1, 0});
        pushed = true;
        break;
      }
      if (verdict == 1) return true;
    }
    if (pushed) continue;
    marks[f.atom->GetIdx()] = 0;
    stack.Pop();
  }
  return false;
}

// Runs the path search from every ring bond of the atom except the last
// one of its bond list, as the first step of a cycle of n atoms.
bool RingOfSizeThroughAtom(const ZQAtomBase* atom, unsigned n, Follow follow) {
  const ZQMolBase* mol = atom->OwnerMol();
  if (mol == nullptr) return false;
  ZQWorkArray<unsigned char, StackEntries<unsigned char>()> marks(mol->AtomIdxLimit());
  marks[atom->GetIdx()] = 2;
  const ZQBondBase* previous = nullptr;
  for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b) {
    if (!Usable(b.Target(), follow)) continue;
    if (previous != nullptr) {
      ZQAtomBase* next = previous->OtherEnd(atom);
      if (next != nullptr && PathSearch(next, previous, n - 1, marks, follow)) return true;
    }
    previous = b.Target();
  }
  return false;
}

bool RingOfSizeThroughBond(const ZQBondBase* bond, unsigned n, Follow follow) {
  ZQAtomBase* begin = bond->GetBeginAtom();
  ZQAtomBase* end = bond->GetEndAtom();
  const ZQMolBase* mol = bond->OwnerMol();
  if (begin == nullptr || end == nullptr || mol == nullptr) return false;
  ZQWorkArray<unsigned char, StackEntries<unsigned char>()> marks(mol->AtomIdxLimit());
  marks[begin->GetIdx()] = 2;
  return PathSearch(end, bond, n - 1, marks, follow);
}

using BestDepth = ZQWorkArray<std::uint32_t, StackEntries<std::uint32_t>()>;

// Bounded smallest-ring search from `from` at depth `depth` with bound
// `bound`: returns the smallest ring size below the bound that closes at the
// start atom (best depth 0), else the bound. Best depths only ever fall, so
// an atom is expanded again only when reached by a shorter path.
unsigned BoundedSearch(ZQAtomBase* from, const ZQBondBase* enter, unsigned depth, unsigned bound,
                       BestDepth& best) {
  // Returns true when the atom is to be expanded; else `result` holds the
  // value of the call.
  auto enterAtom = [&](ZQAtomBase* a, unsigned d, unsigned m, unsigned& result) -> bool {
    const unsigned idx = a->GetIdx();
    const std::uint32_t v = best[idx];
    if (d >= v) {
      result = (v == 0 && d >= 3) ? d : m;
      return false;
    }
    best[idx] = d;
    if (d + 1 < m) return true;
    result = m;
    return false;
  };
  unsigned result = bound;
  if (!enterAtom(from, depth, bound, result)) return result;
  FrameStack stack;
  auto& frames = stack.Frames();
  frames.push_back({from, enter, from->IterBonds(), depth, bound});
  while (true) {
    PathFrame& f = frames.back();
    bool pushed = false;
    while (f.bonds->IsValid()) {
      ZQBondBase* bond = f.bonds->Target();
      ++*f.bonds;
      if (bond == f.enter || !bond->IsInRing()) continue;
      ZQAtomBase* next = bond->OtherEnd(f.atom);
      if (next == nullptr) continue;
      unsigned r = f.bound;
      if (enterAtom(next, f.value + 1, f.bound, r)) {
        frames.push_back({next, bond, next->IterBonds(), f.value + 1, f.bound});
        pushed = true;
        break;
      }
      if (r < f.bound) f.bound = r;
    }
    if (pushed) continue;
    const unsigned finished = f.bound;
    stack.Pop();
    if (frames.empty()) return finished;
    if (finished < frames.back().bound) frames.back().bound = finished;
  }
}

// One pass of the smallest-ring search through an atom with a bound.
unsigned MinRingPass(const ZQAtomBase* atom, unsigned bound, BestDepth& best) {
  best.Fill(0xFFFFFFFFu);
  best[atom->GetIdx()] = 0;
  const ZQBondBase* previous = nullptr;
  for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b) {
    if (!b->IsInRing()) continue;
    if (previous != nullptr) {
      ZQAtomBase* next = previous->OtherEnd(atom);
      if (next != nullptr) {
        const unsigned r = BoundedSearch(next, previous, 1, bound, best);
        if (r < bound) bound = r;
      }
    }
    previous = b.Target();
  }
  return bound;
}

// Flood-fill labelling over the snapshot: eligible atoms start labels and
// the fill follows the edges that `follows` accepts.
template <class Eligible, class Follows>
int Label(const ZQMolBase& mol, int* labels, Eligible eligible, Follows follows) {
  const ZQMolGraph graph(mol);
  const unsigned n = graph.AtomLimit();
  for (unsigned i = 0; i < n; ++i) labels[i] = 0;
  int count = 0;
  std::vector<std::uint32_t> stack;
  for (std::uint32_t start : graph.AtomOrder()) {
    if (labels[start] != 0 || !eligible(*graph.Atom(start))) continue;
    ++count;
    labels[start] = count;
    stack.push_back(start);
    while (!stack.empty()) {
      const std::uint32_t a = stack.back();
      stack.pop_back();
      for (const ZQGraphEdge* e = graph.EdgesBegin(a); e != graph.EdgesEnd(a); ++e) {
        if (labels[e->nbr] != 0 || !follows(*graph.Bond(e->bond)) ||
            !eligible(*graph.Atom(e->nbr)))
          continue;
        labels[e->nbr] = count;
        stack.push_back(e->nbr);
      }
    }
  }
  return count;
}

}  // namespace

void ZQPerceiveRingMembership(ZQMolBase& mol) {
  if (mol.TestFlags(ZQMolFlagRings)) return;
  mol.SetFlags(ZQMolFlagRings, true);
  const ZQMolGraph graph(mol);
  const unsigned atomLimit = graph.AtomLimit();
  const unsigned bondLimit = graph.BondLimit();
  ZQWorkArray<std::uint32_t, StackEntries<std::uint32_t>()> depth(atomLimit);
  ZQWorkArray<unsigned char, StackEntries<unsigned char>()> atomRing(atomLimit);
  ZQWorkArray<unsigned char, StackEntries<unsigned char>()> bondRing(bondLimit);

  struct Frame {
    const ZQGraphEdge* next;
    std::uint32_t savedLow;
    std::uint32_t atom;
    std::uint32_t enter;
  };
  std::vector<Frame> frames;
  for (std::uint32_t root : graph.AtomOrder()) {
    if (depth[root] != 0) continue;
    depth[root] = 1;
    std::uint32_t next = 2;
    std::uint32_t low = next;
    frames.push_back({graph.EdgesBegin(root), 0, root, ZQMolGraph::kNone});
    while (true) {
      Frame& f = frames.back();
      const ZQGraphEdge* end = graph.EdgesEnd(f.atom);
      bool pushed = false;
      while (f.next != end) {
        const ZQGraphEdge e = *f.next++;
        if (e.bond == f.enter) continue;
        const std::uint32_t w = e.nbr;
        if (depth[w] == 0) {
          depth[w] = next;
          f.savedLow = low;
          ++next;
          frames.push_back({graph.EdgesBegin(w), 0, w, e.bond});
          low = next;
          pushed = true;
          break;
        }
        if (depth[w] < next) {
          bondRing[e.bond] = 1;
          if (depth[w] < low) low = depth[w];
        }
      }
      if (pushed) continue;
      atomRing[f.atom] = low < next ? 1 : 0;
      if (next <= 2) {
        frames.pop_back();
        break;
      }
      const std::uint32_t child = low;
      const std::uint32_t entered = f.enter;
      frames.pop_back();
      low = frames.back().savedLow;
      --next;
      if (child < next) {
        bondRing[entered] = 1;
        if (child < low) low = child;
      } else {
        bondRing[entered] = 0;
      }
    }
  }
  for (std::uint32_t a : graph.AtomOrder()) graph.Atom(a)->SetInRing(atomRing[a] != 0);
  for (std::uint32_t b : graph.BondOrder()) graph.Bond(b)->SetInRing(bondRing[b] != 0);
}

bool ZQRingOfSizeThroughAtom(const ZQAtomBase* atom, unsigned n) {
  if (atom == nullptr || n < 3 || !atom->IsInRing()) return false;
  return RingOfSizeThroughAtom(atom, n, Follow::Ring);
}

bool ZQRingOfSizeThroughBond(const ZQBondBase* bond, unsigned n) {
  if (bond == nullptr || n < 3 || !bond->IsInRing()) return false;
  return RingOfSizeThroughBond(bond, n, Follow::Ring);
}

bool ZQAromaticRingOfSizeThroughAtom(const ZQAtomBase* atom, unsigned n) {
  if (atom == nullptr || n < 3 || !atom->IsAromatic()) return false;
  return RingOfSizeThroughAtom(atom, n, Follow::Aromatic);
}

bool ZQAromaticRingOfSizeThroughBond(const ZQBondBase* bond, unsigned n) {
  if (bond == nullptr || n < 3 || !bond->IsAromatic()) return false;
  return RingOfSizeThroughBond(bond, n, Follow::Aromatic);
}

unsigned ZQMinRingThroughAtom(const ZQAtomBase* atom) {
  if (atom == nullptr || !atom->IsInRing()) return 0;
  const ZQMolBase* mol = atom->OwnerMol();
  if (mol == nullptr) return 0;
  BestDepth best(mol->AtomIdxLimit());
  const unsigned first = MinRingPass(atom, 7, best);
  if (first < 7) return first;
  return MinRingPass(atom, mol->AtomCount(), best);
}

unsigned ZQMinRingThroughBond(const ZQBondBase* bond) {
  if (bond == nullptr || !bond->IsInRing()) return 0;
  ZQAtomBase* begin = bond->GetBeginAtom();
  ZQAtomBase* end = bond->GetEndAtom();
  const ZQMolBase* mol = bond->OwnerMol();
  if (begin == nullptr || end == nullptr || mol == nullptr) return 0;
  BestDepth best(mol->AtomIdxLimit(), 0xFFFFFFFFu);
  best[begin->GetIdx()] = 0;
  const unsigned first = BoundedSearch(end, bond, 1, 7, best);
  if (first < 7) return first;
  best.Fill(0xFFFFFFFFu);
  best[begin->GetIdx()] = 0;
  return BoundedSearch(end, bond, 1, mol->AtomCount(), best);
}

int ZQLabelConnectedComponents(const ZQMolBase& mol, int* labels) {
  return Label(
      mol, labels, [](const ZQAtomBase&) { return true; },
      [](const ZQBondBase&) { return true; });
}

int ZQLabelRingSystems(const ZQMolBase& mol, int* labels) {
  return Label(
      mol, labels, [](const ZQAtomBase& a) { return a.IsInRing(); },
      [](const ZQBondBase& b) { return b.IsInRing(); });
}

int ZQLabelAromaticRingSystems(const ZQMolBase& mol, int* labels) {
  return Label(
      mol, labels, [](const ZQAtomBase& a) { return a.IsInRing() && a.IsAromatic(); },
      [](const ZQBondBase& b) { return b.IsInRing() && b.IsAromatic(); });
}

}  // namespace ROVeza
