/*
 * Marks aromatic atoms and bonds in a molecule. Each ring atom is classified by element, charge,
 * valence, connectivity and its first exocyclic bond, and a model table turns that class into an
 * electron count or kExcluded. AromaticSearch then prunes atoms that cannot lie on a ring, marks
 * closure atoms by depth-first search, and finds cycles whose counts sum to 4n+2: first every such
 * cycle of up to 6 atoms, then larger ones within a step budget. Optional repeat rounds exclude
 * atoms left with a non-aromatic double bond and search again before the marks are written back.
 */
#include "chem/perceive/aromaticity.h"

#include <cstdint>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/mol_graph.h"
#include "chem/model/work_array.h"
#include "system/error_handler.h"
#include "system/message_text.h"
#include "system/iterator.h"

namespace ROVeza {

// Pi electrons per ring-atom class (3 = excluded); see ZQAromaticAtomClass.
//                                            class: 0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15
//                                                  16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 --
const unsigned char ZQAromaticModelAlternate[32] = {3, 1, 1, 0, 1, 2, 1, 0, 1, 2, 1, 1, 2, 1, 2, 1,
                                                    2, 1, 2, 1, 2, 1, 1, 2, 1, 3, 2, 1, 3, 3, 2, 0};
// Each table is indexed by the class Classify returns. ZQMarkAromaticAtomsAndBonds compares the
// table pointer, not its contents, to decide whether a stored perception still holds.
const unsigned char ZQAromaticModelDefault[32] = {3, 1, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 2, 1, 2, 1,
                                                  2, 1, 2, 1, 2, 1, 0, 2, 1, 3, 2, 1, 2, 1, 2, 0};
const unsigned char ZQAromaticModelCarbonNitrogen[32] = {3, 1, 3, 3, 3, 3, 3, 3, 1, 3, 3,
                                                         3, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3,
                                                         3, 3, 3, 3, 3, 3, 3, 3, 3, 0};
const unsigned char ZQAromaticModelFiveSixRing[32] = {3, 1, 3, 3, 3, 3, 3, 3, 1, 2, 3,
                                                      3, 2, 1, 2, 3, 2, 3, 3, 3, 3, 3,
                                                      3, 3, 3, 3, 3, 3, 3, 3, 3, 0};
const unsigned char ZQAromaticModelNOxide[32] = {3, 1, 3, 3, 3, 3, 3, 3, 1, 3, 1, 3, 3, 1, 3, 3,
                                                 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0};

namespace {

using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;

constexpr std::size_t kStackEntries = 999;
// Atoms with this code are never entered by any search, so their electrons never join a cycle's
// sum.
constexpr unsigned char kExcluded = 3;
// Path-search steps allowed per perception for the extension passes.
constexpr long kStepBudget = 1000000;

// Search states of atoms.
enum : unsigned char { kUnvisited = 0, kVisited = 1, kClosure = 2, kPicked = 3, kOnPath = 4 };

// One bond as the classification sees it.
struct BondView {
  // Bond order as the caller supplies it: the constructor's snapshot or the bond's own GetOrder.
  unsigned order;
  bool inRing;
  // Atomic number of the other end; 0 when ZQAromaticAtomClass finds no other end.
  unsigned otherZ;
};

// Exocyclic bond to oxygen: the first exocyclic bond of the atom decides.
template <class Bonds>
bool ExocyclicBondToOxygen(const Bonds& bonds, bool doubleOnly) {
  // The visitor returns true at the first non-ring bond, which stops the walk, so later exocyclic
  // bonds are never looked at. An atom with no exocyclic bond gives false.
  bool found = false;
  bool result = false;
  bonds([&](const BondView& b) {
    if (b.inRing) return false;
    found = true;
    result = (!doubleOnly || b.order == 2) && b.otherZ == 8;
    return true;
  });
  return found && result;
}

// Neutral carbon needs exactly one double bond: class 1 if it lies in a ring, 2 if it goes to
// carbon, 3 otherwise. Charged carbon needs valence 3 and splits on charge and on connectivity 2
// or 3.
template <class Bonds>
unsigned CarbonClass(const Bonds& bonds, int charge, unsigned valence, unsigned conn) {
  if (charge == 0) {
    BondView only{0, false, 0};
    unsigned doubles = 0;
    bonds([&](const BondView& b) {
      if (b.order == 2) {
        ++doubles;
        only = b;
      }
      return false;
    });
    // `only` keeps the last double bond seen, which is the single one whenever this test passes.
    if (doubles != 1) return 0;
    if (only.inRing) return 1;
    return only.otherZ == 6 ? 2 : 3;
  }
  if (valence != 3) return 0;
  if (charge == -1) return conn == 2 ? 4 : conn == 3 ? 5 : 0;
  if (charge == 1) return conn == 2 ? 6 : conn == 3 ? 7 : 0;
  return 0;
}

// Nitrogen and phosphorus share their tests.
template <class Bonds>
unsigned PnictogenClass(const Bonds& bonds, int charge, unsigned valence, unsigned conn,
                        bool phosphorus) {
  // Phosphorus uses the same tests as nitrogen but its own class numbers, which index the model
  // tables.
  const unsigned c2 = phosphorus ? 19 : 8, c3 = phosphorus ? 20 : 9, c5 = phosphorus ? 21 : 10,
                 anion = phosphorus ? 23 : 12, oxo = phosphorus ? 22 : 11,
                 cation = phosphorus ? 24 : 13;
  // Connectivity counts implicit hydrogens. A ring N with two ring bonds, one of them double, and
  // no H has valence 3 and conn 2, giving 8; the same N with single bonds and one H has conn 3,
  // giving 9.
  if (charge == 0 && valence == 3) return conn == 2 ? c2 : conn == 3 ? c3 : 0;
  if (charge == 0 && valence == 5 && conn == 3)
    return ExocyclicBondToOxygen(bonds, false) ? c5 : 0;
  if (charge == -1 && valence == 2) return anion;
  // A four-valent cation with three neighbours is oxo when its first exocyclic bond is a double
  // bond to oxygen, and a plain cation otherwise.
  if (charge == 1 && conn == 3 && valence == 4)
    return ExocyclicBondToOxygen(bonds, true) ? oxo : cation;
  return 0;
}

unsigned ChalcogenClass(int charge, unsigned valence, unsigned conn, unsigned neutral,
                        unsigned cation) {
  if (charge == 0 && valence == 2) return neutral;
  if (charge == 1 && valence == 3 && conn == 2) return cation;
  return 0;
}

// Only carbon, nitrogen, oxygen, phosphorus, sulfur, arsenic, selenium and tellurium get a class
// other than 0.
bool Candidate(unsigned z) {
  return z == 6 || z == 7 || z == 8 || z == 15 || z == 16 || z == 33 || z == 34 || z == 52;
}

// The class of a ring atom of connectivity at most 3 and a candidate
// element; `bonds` walks its bonds in bond-list order.
template <class Bonds>
unsigned Classify(unsigned z, int charge, unsigned valence, unsigned conn, const Bonds& bonds) {
  // Any element or state not matched below gets class 0.
  switch (z) {
    case 6:
      return CarbonClass(bonds, charge, valence, conn);
    case 7:
      return PnictogenClass(bonds, charge, valence, conn, false);
    case 15:
      return PnictogenClass(bonds, charge, valence, conn, true);
    case 8:
      return ChalcogenClass(charge, valence, conn, 14, 15);
    case 34:
      return ChalcogenClass(charge, valence, conn, 26, 27);
    case 52:
      return ChalcogenClass(charge, valence, conn, 28, 29);
    case 16:
      if (charge == 0 && valence == 2) return 16;
      if (charge == 0 && conn == 3 && valence == 4) return ExocyclicBondToOxygen(bonds, true) ? 18 : 0;
      if (charge == 1 && valence == 3 && conn == 2) return 17;
      return 0;
    case 33:
      return (charge == 0 && valence == 3 && conn == 3) ? 30 : 0;
    default:
      return 0;
  }
}

// The perception of one molecule: codes, results and search states over
// the molecule's snapshot.
class AromaticSearch {
 public:
  // Snapshots ring flags and bond orders by index, then stores each atom's model code. Atoms that
  // are not candidates, not in a ring, or have connectivity above 3 take model[0].
  AromaticSearch(ZQMolBase& mol, const ZQMolGraph& graph, const unsigned char* model)
      : m_mol(mol),
        m_graph(graph),
        m_code(graph.AtomLimit(), kExcluded),
        m_atomResult(graph.AtomLimit()),
        m_bondResult(graph.BondLimit()),
        m_state(graph.AtomLimit()),
        m_ringBond(graph.BondLimit()) {
    // Bond orders are needed only while classifying, so this array lives only in the constructor.
    ZQWorkArray<unsigned, kStackEntries> order(graph.BondLimit());
    for (std::uint32_t b : graph.BondOrder()) {
      const ZQBondBase* bond = graph.Bond(b);
      m_ringBond[b] = bond->IsInRing() ? 1 : 0;
      order[b] = bond->GetOrder();
    }
    for (std::uint32_t a : graph.AtomOrder()) {
      const ZQAtomBase* atom = graph.Atom(a);
      unsigned cls = 0;
      const unsigned z = atom->GetAtomicNumber();
      if (Candidate(z) && atom->IsInRing()) {
        const unsigned implicitH = atom->GetImplicitHCount();
        // Degree counts explicit neighbours only, so implicit hydrogens are added to reach the
        // connectivity Classify expects.
        const unsigned conn = graph.Degree(a) + implicitH;
        if (conn <= 3) {
          unsigned valence = implicitH;
          for (const ZQGraphEdge* e = graph.EdgesBegin(a); e != graph.EdgesEnd(a); ++e)
            valence += order[e->bond];
          // Walks the atom's edges in adjacency order and stops when the visitor returns true,
          // matching the contract of ExocyclicBondToOxygen and CarbonClass.
          auto bonds = [&](auto visit) {
            for (const ZQGraphEdge* e = graph.EdgesBegin(a); e != graph.EdgesEnd(a); ++e)
              if (visit(BondView{order[e->bond], m_ringBond[e->bond] != 0,
                                 graph.Atom(e->nbr)->GetAtomicNumber()}))
                return;
          };
          cls = Classify(z, atom->GetFormalCharge(), valence, conn, bonds);
        }
      }
      m_code[a] = model[cls];
    }
  }

  // The caller runs Prune before RingSearch, optionally loops RepeatTest, Prune and RingSearch,
  // and finishes with WriteMarks.
  void Prune();
  void RingSearch(unsigned largest);
  bool RepeatTest();
  void WriteMarks(bool replace);

 private:
  bool Ring(std::uint32_t bond) const { return m_ringBond[bond] != 0; }
  void FindClosureAtoms();
  bool FirstPassSearch(std::uint32_t a, std::uint32_t enter, unsigned sum, unsigned steps,
                       std::uint32_t start);
  // Returns false when no start could be picked.
  bool ExtensionLoop(unsigned steps);
  bool ExtensionSearch(std::uint32_t from, std::uint32_t enter, unsigned sum, unsigned steps,
                       std::uint32_t start);
  // The budget is shared by every extension search of this perception, repeat rounds included, and
  // is never reset. Once it is spent, each call fails, and the warning is given only once.
  bool Spend() {
    if (--m_budget >= 0) return true;
    if (!m_warned) {
      m_warned = true;
      ZQSystem::ZQGlobalErrorHandler.Warning(
          "Aromaticity search limit reached for molecule \"%s\"; the remaining rings are taken as "
          "not aromatic.",
          ZQSystem::ZQMessageText(m_mol.GetTitle()).c_str());
    }
    return false;
  }

  ZQMolBase& m_mol;
  const ZQMolGraph& m_graph;
  // Per atom: electron count from the model, or kExcluded. Prune and RepeatTest only ever raise
  // entries to kExcluded.
  ZQWorkArray<unsigned char, kStackEntries> m_code;
  ZQWorkArray<unsigned char, kStackEntries> m_atomResult;
  ZQWorkArray<unsigned char, kStackEntries> m_bondResult;
  // Search state per atom. RingSearch resets it; the extension passes reuse kPicked and kClosure
  // as markers.
  ZQWorkArray<unsigned char, kStackEntries> m_state;
  ZQWorkArray<unsigned char, kStackEntries> m_ringBond;
  long m_budget = kStepBudget;
  bool m_warned = false;

  // One depth-first level: the next edge to try, the bond entered by, the electron sum before this
  // atom, steps left, and the state to restore on leaving.
  struct Frame {
    const ZQGraphEdge* next;
    std::uint32_t atom;
    std::uint32_t enter;
    unsigned sum;
    unsigned steps;
    unsigned char oldState;
  };
  // Shared by FindClosureAtoms and ExtensionSearch, each of which clears it before use.
  std::vector<Frame> m_frames;
};

// An atom with fewer than two usable ring neighbours cannot lie on a cycle of usable atoms.
// Excluding it can strand its single usable neighbour, so the walk follows that neighbour. In a
// chain a-b-c hanging off a ring, pruning starting at c excludes c, then b, and stops at a if a
// still has two.
void AromaticSearch::Prune() {
  for (std::uint32_t start : m_graph.AtomOrder()) {
    std::uint32_t a = start;
    while (m_code[a] != kExcluded) {
      unsigned usable = 0;
      std::uint32_t only = ZQMolGraph::kNone;
      for (const ZQGraphEdge* e = m_graph.EdgesBegin(a); e != m_graph.EdgesEnd(a); ++e)
        if (Ring(e->bond) && m_code[e->nbr] != kExcluded) {
          ++usable;
          only = e->nbr;
        }
      if (usable >= 2) break;
      m_code[a] = kExcluded;
      if (usable == 0) break;
      a = only;
    }
  }
}

// Depth-first search over ring bonds that marks on every cycle a closure
// atom: the ancestor reached again.
void AromaticSearch::FindClosureAtoms() {
  // Requires every state to be kUnvisited, which RingSearch ensures.
  for (std::uint32_t root : m_graph.AtomOrder()) {
    if (m_state[root] != kUnvisited || !m_graph.Atom(root)->IsInRing()) continue;
    m_state[root] = kVisited;
    m_frames.clear();
    m_frames.push_back({m_graph.EdgesBegin(root), root, ZQMolGraph::kNone, 0, 0, 0});
    while (!m_frames.empty()) {
      Frame& f = m_frames.back();
      const ZQGraphEdge* end = m_graph.EdgesEnd(f.atom);
      bool pushed = false;
      while (f.next != end) {
        const ZQGraphEdge e = *f.next++;
        // Skipping the bond we came in by keeps the parent from looking like a back edge.
        if (e.bond == f.enter || !Ring(e.bond)) continue;
        const std::uint32_t w = e.nbr;
        if (m_state[w] == kUnvisited) {
          m_state[w] = kVisited;
          m_frames.push_back({m_graph.EdgesBegin(w), w, e.bond, 0, 0, 0});
          pushed = true;
          break;
        }
        // A ring edge to an already visited atom closes a cycle. The visited end becomes a closure
        // atom, but only if both ends are usable and the current atom is not a closure atom
        // itself.
        if (m_state[w] == kVisited && m_code[f.atom] != kExcluded && m_code[w] != kExcluded &&
            m_state[f.atom] != kClosure)
          m_state[w] = kClosure;
      }
      if (!pushed) m_frames.pop_back();
    }
  }
}

// All cycles of up to 6 atoms back to the start whose electrons sum to
// 4n + 2; every qualifying cycle is found. Depth is at most 5 steps.
bool AromaticSearch::FirstPassSearch(std::uint32_t a, std::uint32_t enter, unsigned sum,
                                     unsigned steps, std::uint32_t start) {
  // Called with steps 5 from the closure atom, the path holds at most five atoms besides the
  // start, so cycles have at most 6 atoms. Six atoms of code 1 sum to 6, and 6 % 4 == 2, so such a
  // cycle succeeds.
  if (a == start) return sum % 4 == 2;
  if (steps == 0 || m_code[a] == kExcluded || m_state[a] == kPicked) return false;
  const unsigned char old = m_state[a];
  // kPicked blocks revisits along the current path. The old state, possibly kClosure, is restored
  // afterwards.
  m_state[a] = kPicked;
  bool any = false;
  // Unlike ExtensionSearch, every edge is tried, so bonds and atoms on all qualifying cycles get
  // marked.
  for (const ZQGraphEdge* e = m_graph.EdgesBegin(a); e != m_graph.EdgesEnd(a); ++e) {
    if (e->bond == enter || !Ring(e->bond)) continue;
    if (FirstPassSearch(e->nbr, e->bond, sum + m_code[a], steps - 1, start)) {
      m_bondResult[e->bond] = 1;
      any = true;
    }
  }
  m_state[a] = old;
  if (any) m_atomResult[a] = 1;
  return any;
}

// One cycle back to the start through atoms not on the current path,
// stopping at the first success. Explicit stack; the step budget bounds
// the work on pathological inputs.
bool AromaticSearch::ExtensionSearch(std::uint32_t from, std::uint32_t enter, unsigned sum,
                                     unsigned steps, std::uint32_t start) {
  // Entering an atom: 1 success, 0 failure, 2 expand.
  auto enterAtom = [&](std::uint32_t a, unsigned s, unsigned r) -> int {
    // The start is tested before the step count, so the start is reached even when the steps are
    // down to 0.
    if (a == start) return s % 4 == 2 ? 1 : 0;
    if (r == 0 || m_code[a] == kExcluded || m_state[a] == kOnPath) return 0;
    return 2;
  };
  // Each call and each edge tried costs one step. When the budget runs out, every frame breaks at
  // its next edge, so the stack unwinds with states restored and the call returns false.
  if (!Spend()) return false;
  const int first = enterAtom(from, sum, steps);
  if (first != 2) return first == 1;
  m_frames.clear();
  m_frames.push_back({m_graph.EdgesBegin(from), from, enter, sum, steps, m_state[from]});
  m_state[from] = kOnPath;
  while (!m_frames.empty()) {
    Frame& f = m_frames.back();
    const ZQGraphEdge* end = m_graph.EdgesEnd(f.atom);
    bool pushed = false;
    bool success = false;
    while (f.next != end) {
      const ZQGraphEdge* e = f.next++;
      if (e->bond == f.enter || !Ring(e->bond)) continue;
      if (!Spend()) break;
      const unsigned s = f.sum + m_code[f.atom];
      const int verdict = enterAtom(e->nbr, s, f.steps - 1);
      if (verdict == 1) {
        success = true;
        break;
      }
      if (verdict == 2) {
        m_frames.push_back({m_graph.EdgesBegin(e->nbr), e->nbr, e->bond, s, f.steps - 1,
                            m_state[e->nbr]});
        m_state[e->nbr] = kOnPath;
        pushed = true;
        break;
      }
    }
    if (pushed) continue;
    if (success) {
      // Unwind: every frame marks the bond it took and its atom.
      while (!m_frames.empty()) {
        Frame& g = m_frames.back();
        // next was advanced past the edge each frame took, so next - 1 is that edge. The first
        // bond, from the start, is marked by ExtensionLoop.
        m_bondResult[(g.next - 1)->bond] = 1;
        m_atomResult[g.atom] = 1;
        m_state[g.atom] = g.oldState;
        m_frames.pop_back();
      }
      return true;
    }
    m_state[f.atom] = f.oldState;
    m_frames.pop_back();
  }
  return false;
}

// Each round picks start atoms on unmarked ring bonds, preferring atoms already aromatic, then
// closure atoms, and searches one cycle per unmarked bond. It returns false when nothing can be
// picked and true when a round finds nothing. Every success marks a new bond, so the rounds end.
bool AromaticSearch::ExtensionLoop(unsigned steps) {
  while (true) {
    bool picked = false;
    for (std::uint32_t b : m_graph.BondOrder()) {
      const std::uint32_t begin = m_graph.BeginIdx(b);
      const std::uint32_t end = m_graph.EndIdx(b);
      if (begin == ZQMolGraph::kNone || end == ZQMolGraph::kNone) continue;
      if (!Ring(b) || m_bondResult[b] != 0) continue;
      if (m_code[begin] == kExcluded || m_code[end] == kExcluded) continue;
      // A bond with an end already picked this round is covered by that pick.
      if (m_state[begin] == kPicked || m_state[end] == kPicked) continue;
      std::uint32_t pick = ZQMolGraph::kNone;
      if (m_atomResult[begin] != 0)
        pick = begin;
      else if (m_atomResult[end] != 0)
        pick = end;
      else if (m_state[begin] == kClosure)
        pick = begin;
      else if (m_state[end] == kClosure)
        pick = end;
      if (pick == ZQMolGraph::kNone) continue;
      m_state[pick] = kPicked;
      picked = true;
    }
    if (!picked) return false;
    bool succeeded = false;
    for (std::uint32_t x : m_graph.AtomOrder()) {
      if (m_state[x] != kPicked) continue;
      bool any = false;
      for (const ZQGraphEdge* e = m_graph.EdgesBegin(x); e != m_graph.EdgesEnd(x); ++e) {
        if (!Ring(e->bond) || m_bondResult[e->bond] != 0) continue;
        if (ExtensionSearch(e->nbr, e->bond, m_code[x], steps, x)) {
          m_bondResult[e->bond] = 1;
          any = true;
        }
      }
      if (any) {
        m_atomResult[x] = 1;
        succeeded = true;
      }
      // Searched starts become kClosure, so later rounds may pick them again for bonds still
      // unmarked.
      m_state[x] = kClosure;
    }
    if (!succeeded) return true;
  }
}

// Results and states are reset on each call, but codes are not, so repeat rounds keep their
// exclusions.
void AromaticSearch::RingSearch(unsigned largest) {
  m_atomResult.Fill(0);
  m_bondResult.Fill(0);
  m_state.Fill(kUnvisited);
  FindClosureAtoms();
  for (std::uint32_t c : m_graph.AtomOrder()) {
    if (m_state[c] != kClosure) continue;
    bool firstRingBond = true;
    bool any = false;
    for (const ZQGraphEdge* e = m_graph.EdgesBegin(c); e != m_graph.EdgesEnd(c); ++e) {
      if (!Ring(e->bond)) continue;
      // Each cycle through c uses two of its ring bonds, so a search entering by a later bond also
      // covers cycles that return by the first.
      if (firstRingBond) {
        firstRingBond = false;
        continue;
      }
      if (FirstPassSearch(e->nbr, e->bond, m_code[c], 5, c)) {
        m_bondResult[e->bond] = 1;
        any = true;
      }
    }
    if (any) m_atomResult[c] = 1;
  }
  bool picked = true;
  // With rings above 10 atoms allowed, a pass limited to 10-atom cycles runs first. If it picks
  // nothing, the wider pass up to `largest` atoms is skipped.
  if (largest > 10) picked = ExtensionLoop(9);
  if (largest > 6 && picked) ExtensionLoop(largest - 1);
}

// Atoms outside every aromatic cycle are excluded without counting as a change. An aromatic atom
// with an unmarked double bond is excluded and triggers another round. Each change removes an atom
// that was aromatic, so the loop in ZQMarkAromaticAtomsAndBonds ends.
bool AromaticSearch::RepeatTest() {
  bool changed = false;
  for (std::uint32_t a : m_graph.AtomOrder()) {
    if (m_atomResult[a] == 0) {
      m_code[a] = kExcluded;
      continue;
    }
    for (const ZQGraphEdge* e = m_graph.EdgesBegin(a); e != m_graph.EdgesEnd(a); ++e)
      if (m_bondResult[e->bond] == 0 && m_graph.Bond(e->bond)->GetOrder() == 2) {
        m_code[a] = kExcluded;
        changed = true;
        break;
      }
  }
  return changed;
}

// With replace, every atom and bond takes its result; otherwise only positive results are written
// and existing marks stay.
void AromaticSearch::WriteMarks(bool replace) {
  for (std::uint32_t a : m_graph.AtomOrder())
    if (replace || m_atomResult[a] != 0) m_graph.Atom(a)->SetAromatic(m_atomResult[a] != 0);
  for (std::uint32_t b : m_graph.BondOrder())
    if (replace || m_bondResult[b] != 0) m_graph.Bond(b)->SetAromatic(m_bondResult[b] != 0);
}

}  // namespace

// Returns the class index, not an electron count. Connectivity and valence come from the atom
// itself rather than from graph degree plus implicit hydrogens.
unsigned ZQAromaticAtomClass(const ZQAtomBase* atom) {
  const unsigned z = atom->GetAtomicNumber();
  if (!atom->IsInRing() || !Candidate(z)) return 0;
  const unsigned conn = atom->GetConnectivity();
  if (conn > 3) return 0;
  auto bonds = [atom](auto visit) {
    for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b) {
      const ZQAtomBase* other = b->OtherEnd(atom);
      if (visit(BondView{b->GetOrder(), b->IsInRing(),
                         other != nullptr ? other->GetAtomicNumber() : 0u}))
        return;
    }
  };
  return Classify(z, atom->GetFormalCharge(), atom->GetValence(), conn, bonds);
}

void ZQMarkAromaticAtomsAndBonds(ZQMolBase& mol, const unsigned char* model, bool replaceMarks,
                                 unsigned largestRing, bool repeat) {
  // An earlier perception is reused only when the stored model is the same pointer.
  if (mol.TestFlags(ZQMolFlagAromaticity) &&
      *mol.GetData<const unsigned char*>(ZQTagAromaticModel) == model)
    return;
  // The flag and model are recorded before the empty or null-model exits, so a repeat call with
  // the same arguments returns at once.
  mol.SetFlags(ZQMolFlagAromaticity, true);
  mol.SetData<const unsigned char*>(ZQTagAromaticModel, model);
  mol.SetFlags(ZQMolFlagChirality, false);
  if (mol.AtomIdxLimit() == 0 || model == nullptr) return;
  const ZQMolGraph graph(mol);
  AromaticSearch search(mol, graph, model);
  search.Prune();
  // A largestRing of 0 bounds rings by the atom count.
  const unsigned largest = largestRing != 0 ? largestRing : mol.AtomCount();
  search.RingSearch(largest);
  if (repeat) {
    while (search.RepeatTest()) {
      search.Prune();
      search.RingSearch(largest);
    }
  }
  search.WriteMarks(replaceMarks);
}

void ZQClearAromaticMarks(ZQMolBase& mol) {
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a)
    a->SetAromatic(false);
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd(); ++b)
    b->SetAromatic(false);
  // The stored model becomes null, so a later perception with any non-null model no longer matches
  // and runs again.
  mol.SetData<const unsigned char*>(ZQTagAromaticModel, nullptr);
}

}  // namespace ROVeza
