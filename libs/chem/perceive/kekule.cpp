/*
 * Assigns single and double orders to aromatic bonds by depth-first search with forced-move
 * propagation. ZQAssignKekuleBondOrders fixes every non-aromatic bond. It marks each aromatic atom
 * as needing a double bond or not by ZQKekuleTargetValence, and keeps as decisions only aromatic
 * bonds between two needy atoms. A KekuleSolver then works in place on the caller's state arrays:
 * Search picks undecided bonds in index order, Decide tries double then single, and Propagate
 * spreads what each choice forces. Every state change goes through Set, so Undo can rewind to a
 * decision's trail mark.
 */
#include "chem/perceive/kekule.h"

#include <algorithm>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/bond_walk.h"
#include "chem/model/work_array.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

// Size parameter passed to each ZQWorkArray below.
constexpr std::size_t kStackEntries = 999;
// Search steps (decisions and propagation visits) allowed per assignment.
constexpr long kStepBudget = 1000000;

// The state of one assignment: the caller's arrays, the aromatic bonds of
// every atom in bond-list order, and an undo trail of state changes.
class KekuleSolver {
 public:
  // Keeps pointers to the caller's arrays, so every decision is written straight into them; Search
  // and SearchComponents on one solver draw on the same budget count.
  KekuleSolver(ZQBondBase* const* decisions, std::int32_t* atomStates, unsigned atomLimit,
               std::int32_t* bondStates, unsigned bondLimit, unsigned char* orders, long* budget)
      : m_list(decisions),
        m_atom(atomStates),
        m_atomLimit(atomLimit),
        m_bond(bondStates),
        m_bondLimit(bondLimit),
        m_order(orders),
        m_budget(budget) {
    BuildAdjacency();
  }

  // Searches the sorted bond indices of `scope` from its start with the
  // given stamp.
  bool Search(const std::vector<std::uint32_t>& scope, std::int32_t stamp);
  // Searches each connected set of still-undecided bonds on its own with a fresh trail, so a
  // failure in one set never rewinds another; false when any set fails.
  bool SearchComponents();

 private:
  // One trail entry: the state slot that changed and the value to restore into it.
  struct Change {
    std::int32_t* slot;
    std::int32_t old;
  };
  // A decision on the search path: its scope position, the stamp it used, the trail length just
  // after its bond was marked decided, and whether it has moved on to its single trial.
  struct Decision {
    std::size_t pos;  // position in the scope
    std::int32_t stamp;
    std::size_t trail;
    bool single;
  };

  void BuildAdjacency();
  // Every state change that a backtrack must revert goes through here; order bytes are written
  // directly and not trailed, since a bond's order is written again whenever it is decided again.
  void Set(std::int32_t* slot, std::int32_t value) {
    m_trail.push_back({slot, *slot});
    *slot = value;
  }
  void Undo(std::size_t mark) {
    while (m_trail.size() > mark) {
      *m_trail.back().slot = m_trail.back().old;
      m_trail.pop_back();
    }
  }
  // Once the shared budget drops below zero every later call fails, which stops any search in
  // progress.
  bool Spend() { return --*m_budget >= 0; }
  // The solver only ever tests states against zero, so stamp values merely need to be non-zero.
  bool Free(std::uint32_t bond) const { return m_bond[bond] == 0; }
  std::uint32_t Begin(std::uint32_t bond) const { return m_begin[bond]; }
  std::uint32_t End(std::uint32_t bond) const { return m_end[bond]; }
  std::uint32_t Other(std::uint32_t bond, std::uint32_t atom) const {
    return m_begin[bond] == atom ? m_end[bond] : m_begin[bond];
  }
  bool Propagate(std::uint32_t atom, std::int32_t stamp);
  bool Decide(std::uint32_t bond, std::int32_t stamp, bool single);

  ZQBondBase* const* m_list;
  std::int32_t* m_atom;
  unsigned m_atomLimit;
  std::int32_t* m_bond;
  unsigned m_bondLimit;
  unsigned char* m_order;
  long* m_budget;
  // End atom indices per bond index, 0xFFFFFFFF where the bond is not a usable decision.
  std::vector<std::uint32_t> m_begin;
  std::vector<std::uint32_t> m_end;
  // Atom a's decision bonds are m_adj from m_adjStart[a] up to m_adjStart[a + 1].
  std::vector<std::uint32_t> m_adjStart;
  std::vector<std::uint32_t> m_adj;
  std::vector<Change> m_trail;
  std::vector<std::uint32_t> m_stack;
  // A satisfied atom whose free bonds Propagate is still turning single, with the next adjacency
  // position to examine.
  struct PropFrame {
    std::uint32_t atom;
    std::uint32_t pos;
  };
  std::vector<PropFrame> m_propStack;
};

// Atoms are collected only from the ends of listed bonds, so an atom on no decision bond gets an
// empty adjacency range.
void KekuleSolver::BuildAdjacency() {
  constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  m_begin.assign(m_bondLimit, kNone);
  m_end.assign(m_bondLimit, kNone);
  std::vector<ZQAtomBase*> atoms(m_atomLimit, nullptr);
  for (unsigned b = 0; b < m_bondLimit; ++b) {
    const ZQBondBase* bond = m_list[b];
    if (bond == nullptr) continue;
    ZQAtomBase* begin = bond->GetBeginAtom();
    ZQAtomBase* end = bond->GetEndAtom();
    if (begin == nullptr || end == nullptr || begin->GetIdx() >= m_atomLimit ||
        end->GetIdx() >= m_atomLimit)
      continue;
    m_begin[b] = begin->GetIdx();
    m_end[b] = end->GetIdx();
    atoms[begin->GetIdx()] = begin;
    atoms[end->GetIdx()] = end;
  }
  // Each atom's decision bonds in the order of its bond list.
  m_adjStart.assign(m_atomLimit + 1u, 0);
  for (unsigned a = 0; a < m_atomLimit; ++a) {
    m_adjStart[a] = static_cast<std::uint32_t>(m_adj.size());
    if (atoms[a] == nullptr) continue;
    ZQForEachBondOfAtom(atoms[a], [&](ZQBondBase* bond) {
      const unsigned b = bond->GetIdx();
      // A bond enters only when it is the list's bond at its own index and had usable ends, so
      // bonds dropped from the list never reach the search.
      if (b < m_bondLimit && m_list[b] == bond && m_begin[b] != kNone) m_adj.push_back(b);
    });
  }
  m_adjStart[m_atomLimit] = static_cast<std::uint32_t>(m_adj.size());
}

// Forced consequences of a state change at an atom: an atom that has its
// double bond (or needs none) makes its free bonds single; an atom that
// needs one and has a single free bond makes it double.
bool KekuleSolver::Propagate(std::uint32_t start, std::int32_t stamp) {
  m_propStack.clear();
  std::uint32_t x = start;
  // While entering is false the loop only works through pending frames.
  bool entering = true;
  while (true) {
    if (entering) {
      if (!Spend()) return false;
      unsigned free = 0;
      std::uint32_t only = 0;
      for (std::uint32_t i = m_adjStart[x]; i < m_adjStart[x + 1]; ++i)
        if (Free(m_adj[i])) {
          ++free;
          only = m_adj[i];
        }
      // An atom that still needs a double bond but has no free bond left can never get one.
      if (free == 0) {
        if (m_atom[x] == 0) return false;
      } else if (m_atom[x] != 0) {
        // A satisfied atom with free bonds: turning them single is deferred to the frame loop
        // below.
        m_propStack.push_back({x, m_adjStart[x]});
      } else if (free == 1) {
        Set(&m_atom[x], stamp);
        m_order[only] = 2;
        Set(&m_bond[only], stamp);
        const std::uint32_t other = Other(only, x);
        // The far end already has its double bond; a second one is a contradiction.
        if (m_atom[other] != 0) return false;
        Set(&m_atom[other], stamp);
        x = other;
        continue;
      }
      entering = false;
    }
    if (m_propStack.empty()) return true;
    PropFrame& f = m_propStack.back();
    const std::uint32_t end = m_adjStart[f.atom + 1];
    while (f.pos < end && !Free(m_adj[f.pos])) ++f.pos;
    if (f.pos == end) {
      m_propStack.pop_back();
      continue;
    }
    const std::uint32_t bond = m_adj[f.pos++];
    // Each free bond of a satisfied atom becomes single, and its far end is entered to see what
    // that forces.
    m_order[bond] = 1;
    Set(&m_bond[bond], stamp);
    x = Other(bond, f.atom);
    entering = true;
  }
}

// One trial of a decision: the bond double (its ends decided) or single,
// followed by propagation from both ends.
bool KekuleSolver::Decide(std::uint32_t bond, std::int32_t stamp, bool single) {
  // The caller has already marked the bond decided. A single trial changes no atom, but both ends
  // are still entered because losing a free bond may leave an end with one choice.
  if (single) {
    m_order[bond] = 1;
  } else {
    m_order[bond] = 2;
    Set(&m_atom[Begin(bond)], stamp + 1);
    Set(&m_atom[End(bond)], stamp + 1);
  }
  return Propagate(Begin(bond), stamp + 2) && Propagate(End(bond), stamp + 2);
}

// Decisions in increasing bond-index order, double before single; a failed
// double trial is undone exactly to where it began; the result of the
// single trial is final.
bool KekuleSolver::Search(const std::vector<std::uint32_t>& scope, std::int32_t stamp) {
  std::vector<Decision> path;
  std::size_t pos = 0;
  while (true) {
    // Descend: the next undecided bond of the scope.
    while (pos < scope.size() && !Free(scope[pos])) ++pos;
    // Every scope bond has been decided or forced, so the assignment is complete.
    if (pos == scope.size()) return true;
    if (!Spend()) return false;
    const std::uint32_t bond = scope[pos];
    // The bond is marked before the trail mark is taken, so undoing a failed double trial leaves
    // it decided for the single trial.
    Set(&m_bond[bond], stamp);
    path.push_back({pos, stamp, m_trail.size(), false});
    if (Decide(bond, stamp, false)) {
      ++pos;
      // Each decision uses three stamps: stamp for the bond, stamp + 1 for a double's ends, and
      // stamp + 2 for propagation.
      stamp += 3;
      continue;
    }
    // Backtrack to the nearest decision still in its double trial.
    bool resumed = false;
    while (!path.empty()) {
      Decision& d = path.back();
      // A decision already in its single trial has no alternative left; its changes are rewound
      // together with an earlier decision's trail.
      if (d.single) {
        path.pop_back();
        continue;
      }
      Undo(d.trail);
      d.single = true;
      if (Decide(scope[d.pos], d.stamp, true)) {
        // Bonds after the revived decision that propagation left free are picked up again by the
        // descent.
        pos = d.pos + 1;
        stamp = d.stamp + 3;
        resumed = true;
        break;
      }
      path.pop_back();
    }
    // No double trial is left on the path; the arrays keep whatever state the last failed trial
    // left behind.
    if (!resumed) return false;
  }
}

bool KekuleSolver::SearchComponents() {
  bool all = true;
  std::int32_t stamp = 2;
  std::vector<unsigned char> collected(m_bondLimit, 0);
  std::vector<std::uint32_t> component;
  for (unsigned b = 0; b < m_bondLimit; ++b) {
    // A set starts only from an undecided listed bond with usable ends that no earlier set took.
    if (m_list[b] == nullptr || !Free(b) || collected[b] != 0 ||
        m_begin[b] == 0xFFFFFFFFu)
      continue;
    component.clear();
    m_stack.clear();
    collected[b] = 1;
    component.push_back(b);
    m_stack.push_back(Begin(b));
    m_stack.push_back(End(b));
    // The walk follows free bonds only, so decided bonds split the sets apart.
    while (!m_stack.empty()) {
      const std::uint32_t a = m_stack.back();
      m_stack.pop_back();
      for (std::uint32_t i = m_adjStart[a]; i < m_adjStart[a + 1]; ++i) {
        const std::uint32_t e = m_adj[i];
        if (!Free(e) || collected[e] != 0) continue;
        collected[e] = 1;
        component.push_back(e);
        m_stack.push_back(Other(e, a));
      }
    }
    // Sorting restores Search's increasing bond-index order within the set.
    std::sort(component.begin(), component.end());
    m_trail.clear();
    // A failing set keeps its partial state, and the loop goes on with the remaining sets.
    if (!Search(component, stamp)) all = false;
    stamp += static_cast<std::int32_t>(component.size());
  }
  return all;
}

}  // namespace

// Example: neutral carbon (6) targets 4; neutral nitrogen (7) targets 3 at valence 3 and 5 at
// valence 4; neutral sulfur (16) targets 4 at valence 3 and 6 at valence 5. An unlisted element or
// charge gives 0.
unsigned ZQKekuleTargetValence(unsigned z, int charge, unsigned v) {
  switch (z) {
    case 5: case 13: case 31: case 49: case 81: case 53:
      return charge == 0 ? 3 : 0;
    case 6: case 14: case 32: case 50: case 82:
      return charge == 0 ? 4 : (charge == 1 || charge == -1) ? 3 : 0;
    case 7: case 15: case 51: case 83:
      if (charge == -1) return 2;
      if (charge == 0) return v <= 3 ? 3 : 5;
      return charge == 1 ? 4 : 0;
    case 8:
      return charge == 0 ? 2 : charge == 1 ? 3 : 0;
    case 16: case 34: case 52: case 84:
      if (charge == 0) return v <= 2 ? 2 : v <= 4 ? 4 : 6;
      return (charge == 1 || charge == -1) ? 3 : 0;
    case 33:
      if (charge == -1) return 2;
      return (charge == 0 || charge == 1) ? 3 : 0;
    default:
      return 0;
  }
}

// Each call has its own step budget; running past it makes the remaining searches fail.
bool ZQKekuleSearchComponents(ZQBondBase* const* decisions, std::int32_t* atomStates,
                              unsigned atomIdxLimit, std::int32_t* bondStates,
                              unsigned bondIdxLimit, unsigned char* orders) {
  long budget = kStepBudget;
  KekuleSolver solver(decisions, atomStates, atomIdxLimit, bondStates, bondIdxLimit, orders,
                      &budget);
  return solver.SearchComponents();
}

bool ZQAssignKekuleBondOrders(ZQMolBase& mol) {
  const unsigned atomLimit = mol.AtomIdxLimit();
  const unsigned bondLimit = mol.BondIdxLimit();
  ZQWorkArray<ZQBondBase*, kStackEntries> list(bondLimit, nullptr);
  ZQWorkArray<std::int32_t, kStackEntries> bondState(bondLimit, 0);
  ZQWorkArray<unsigned char, kStackEntries> order(bondLimit, 0);
  // Atoms start at -1, meaning on no aromatic bond; the bond loop below sets aromatic atoms to 0.
  ZQWorkArray<std::int32_t, kStackEntries> atomState(atomLimit, -1);

  bool anyAromatic = false;
  ZQForEachBondOfMol(mol, [&](ZQBondBase* bond) {
    const unsigned idx = bond->GetIdx();
    if (idx >= bondLimit) return;
    const int type = bond->GetIntType();
    ZQAtomBase* begin = bond->GetBeginAtom();
    ZQAtomBase* end = bond->GetEndAtom();
    // An aromatic bond is set to order 1 on the bond itself before the valences below are read. An
    // aromatic bond lacking an end falls to the else branch and takes its type as its order.
    if (type == 5 && begin != nullptr && end != nullptr) {
      list[idx] = bond;
      atomState[begin->GetIdx()] = 0;
      atomState[end->GetIdx()] = 0;
      order[idx] = 1;
      bond->SetOrder(1);
      anyAromatic = true;
    } else {
      bond->SetOrder(static_cast<unsigned>(type));
      order[idx] = static_cast<unsigned char>(type);
      // Non-aromatic bonds are fixed and never searched.
      bondState[idx] = 1;
    }
  });
  // Without aromatic bonds every order is already set.
  if (!anyAromatic) return true;

  ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) {
    const unsigned idx = a->GetIdx();
    if (idx >= atomLimit) return;
    if (atomState[idx] == -1) {
      atomState[idx] = 1;
      return;
    }
    const unsigned v = a->GetValence();
    const unsigned target = ZQKekuleTargetValence(a->GetAtomicNumber(), a->GetFormalCharge(), v);
    // Example: a neutral carbon at valence 3 is below its target 4 and needs a double bond (0); a
    // neutral nitrogen at valence 3 meets its target 3 and is satisfied (1).
    atomState[idx] = (target != 0 && v < target) ? 0 : 1;
  });

  // Aromatic bonds at a satisfied atom are single; only bonds between two
  // atoms that both need a double bond remain to be decided.
  std::vector<std::uint32_t> scope;
  for (unsigned b = 0; b < bondLimit; ++b) {
    ZQBondBase* bond = list[b];
    if (bond == nullptr) continue;
    // A satisfied end cannot take a double bond, so the bond keeps order 1 and leaves the list.
    if (atomState[bond->GetBeginAtom()->GetIdx()] == 1 ||
        atomState[bond->GetEndAtom()->GetIdx()] == 1) {
      list[b] = nullptr;
      bondState[b] = 1;
      continue;
    }
    scope.push_back(b);
  }

  long budget = kStepBudget;
  KekuleSolver solver(list.data(), atomState.data(), atomLimit, bondState.data(), bondLimit,
                      order.data(), &budget);
  bool result;
  // Small molecules are first searched as one scope in bond-index order.
  if (atomLimit < 256) {
    result = solver.Search(scope, 2);
    // On failure the partial assignment stays; the bonds it left undecided
    // are searched component by component, without changing the result.
    if (!result) solver.SearchComponents();
  } else {
    result = solver.SearchComponents();
  }
  // Only scope bonds get their order written back; bonds dropped from the scope already hold order
  // 1.
  for (std::uint32_t b : scope) list[b]->SetOrder(order[b]);
  // Running past the step budget counts as failure, whichever search ran out.
  return result && budget >= 0;
}

}  // namespace ROVeza
