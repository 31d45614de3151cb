/*
 * Finds where a query pattern occurs in target molecules. Setup turns a SMARTS pattern, a query
 * molecule or a plain molecule with built expressions into the core's query. Prepare numbers that
 * query twice with OrderQuery and turns each numbering into a linked list of steps with BuildPlan.
 * The search plan starts from the rarest atom and leaves terminal hydrogens to the end; the
 * anchored plan starts from the query's first atom. Run walks a plan by backtracking on an
 * explicit stack, checking the stereo, terminal-atom and component-group data that Prepare
 * collects. Pins set on the search plan narrow the candidates until they are cleared or the plans
 * are rebuilt.
 */
#include "chem/notation/substructure_search.h"

#include <algorithm>

#include "chem/model/work_array.h"
#include "chem/notation/implied_values.h"
#include "chem/notation/smarts_reader.h"
#include "chem/perceive/ring_perception.h"
#include "platform/merge_sort.h"
#include "system/error_handler.h"

namespace ROVeza {

using ZQSystem::ZQIterBase;
using ZQSystem::ZQIterHolder;

// A weight per atomic number; ZQCompareQueryAtoms puts the smaller weight first, so an unlisted
// element (weight 1) seeds before carbon (47869). Numbers 0 and 1 and those from 112 up share the
// largest weight, 65536, and so are ranked last.
unsigned ZQElementRarity(unsigned z) {
  if (z <= 1 || z >= 112) return 65536;
  switch (z) {
    case 6: return 47869;
    case 8: return 8855;
    case 7: return 5947;
    case 16: return 952;
    case 17: return 906;
    case 9: return 427;
    case 35: return 196;
    case 15: return 128;
    case 74: return 74;
    case 53: return 42;
    case 14: return 23;
    case 78: return 18;
    case 5: case 50: return 17;
    case 33: return 14;
    case 26: case 27: case 29: return 10;
    case 34: case 80: return 9;
    case 11: return 7;
    case 28: return 6;
    case 30: case 32: case 46: return 4;
    case 44: case 45: case 51: return 3;
    case 22: case 24: case 25: case 42: case 82: return 2;
    default: return 1;
  }
}

namespace {

// The expression of a query atom or bond, null for any other. The type is
// asked through IsA, a virtual call, where a cast from the atom to the
// expression side of a query atom would search the class hierarchy.
const ZQExprBase* ExprOf(const ZQAtomBase* atom) {
  if (!atom->IsA(ZQSystem::ZQTypeIdOf<ZQQAtomBase>())) return nullptr;
  return static_cast<const ZQQAtomBase*>(atom)->GetExpr();
}
const ZQExprBase* ExprOf(const ZQBondBase* bond) {
  if (!bond->IsA(ZQSystem::ZQTypeIdOf<ZQQBondBase>())) return nullptr;
  return static_cast<const ZQQBondBase*>(bond)->GetExpr();
}

// The number OrderQuery stored, or 0 when none is set, so an unnumbered item sorts together with
// the item numbered 0 in BuildPlan.
int OrderOf(const ZQSystem::ZQBase* item) {
  const int* n = item->HasData(ZQTagSearchOrder) ? item->GetData<int>(ZQTagSearchOrder) : nullptr;
  return n != nullptr ? *n : 0;
}

// An atom reached in one breadth-first level, with the bond it was reached by; OrderQuery gives
// both the same number.
struct LevelPair {
  ZQAtomBase* atom;
  ZQBondBase* bond;
};

// Three-way form of the strict ordering ZQCompareQueryAtoms, for the merge sort; 0 when neither
// atom is preferred.
int CompareLevelPairs(const void* a, const void* b) {
  const auto* x = static_cast<const LevelPair*>(a);
  const auto* y = static_cast<const LevelPair*>(b);
  if (ZQCompareQueryAtoms(x->atom, y->atom)) return -1;
  if (ZQCompareQueryAtoms(y->atom, x->atom)) return 1;
  return 0;
}

// True only when the expression surely implies an element (ZQTriTrue). z is reset first, so it
// holds 0 unless the helper sets it.
bool ImpliesElement(const ZQAtomBase* atom, int& z) {
  z = 0;
  return ZQExprImpliedElement(ExprOf(atom), z) == ZQTriTrue;
}

}  // namespace

// An empty query passes, because neither loop finds a missing expression.
bool ZQQueryHasExpressions(const ZQQMolBase& query) {
  for (ZQIterHolder<ZQQAtomBase> a(query.IterQAtoms()); !a.AtEnd(); ++a)
    if (a->GetExpr() == nullptr) return false;
  for (ZQIterHolder<ZQQBondBase> b(query.IterQBonds()); !b.AtEnd(); ++b)
    if (b->GetExpr() == nullptr) return false;
  return true;
}

// Strict ordering for seeding and for sorting a level: true when x goes first. Weights are
// compared first, and an atom with stereo in its expression gets 500 whatever its element, so a
// stereo carbon (500) goes before nitrogen (5947). Aromatic atoms come next, then charged ones.
bool ZQCompareQueryAtoms(const ZQAtomBase* x, const ZQAtomBase* y) {
  const ZQExprBase* ex = ExprOf(x);
  const ZQExprBase* ey = ExprOf(y);
  int zx = 0;
  int zy = 0;
  ZQExprImpliedElement(ex, zx);
  ZQExprImpliedElement(ey, zy);
  unsigned wx = ZQElementRarity(static_cast<unsigned>(zx));
  unsigned wy = ZQElementRarity(static_cast<unsigned>(zy));
  if (ZQExprHasStereo(ex)) wx = 500;
  if (ZQExprHasStereo(ey)) wy = 500;
  if (wx != wy) return wx < wy;
  bool ax = false;
  bool ay = false;
  ZQExprImpliedAromatic(ex, ax);
  ZQExprImpliedAromatic(ey, ay);
  if (ax != ay) return ax;
  int cx = 0;
  int cy = 0;
  ZQExprImpliedCharge(ex, cx);
  ZQExprImpliedCharge(ey, cy);
  if (cx != cy) return cx != 0;
  return false;
}

// ---- core ----

struct ZQSubSearchCore::Context {
  // Match list, null when the caller only needs a yes or no (MatchOnce, MatchAnchored).
  std::vector<ZQMatchBase*>* results;
  // Sorted target-atom index sets already reported; used only in mode 1.
  std::vector<std::vector<unsigned>>* resultSets;
  const ZQMolBase* target;
  // Indexed by query atom index, the current target image or null; bondMap does the same by query
  // bond index.
  ZQAtomBase** atomMap;
  ZQBondBase** bondMap;
  // Indexed by target atom index, 1 while that atom is the image of some query atom, so no two
  // query atoms share it.
  unsigned char* used;
  // 0 collects every match, 1 collects one match per distinct target atom set, 2 stops at the
  // first complete match.
  int mode;
  // Connected-component labels of the target, set only when the query has component groups.
  const int* labels;
  // Candidates for seed steps, in the target's iteration order.
  std::vector<ZQAtomBase*> targetAtoms;
};

ZQSubSearchCore::ZQSubSearchCore() = default;
ZQSubSearchCore::~ZQSubSearchCore() {
  DeletePlan(m_searchPlan);
  DeletePlan(m_anchoredPlan);
}

// Frees a linked plan one step at a time and leaves plan null.
void ZQSubSearchCore::DeletePlan(ZQSubSearchStep*& plan) {
  while (plan != nullptr) {
    ZQSubSearchStep* next = plan->next;
    delete plan;
    plan = next;
  }
}

// Back to the empty state, with m_limit at its default of 1024; nothing can match until Setup runs
// again.
void ZQSubSearchCore::Reset() {
  m_limit = 1024;
  m_query.Clear();
  DeletePlan(m_searchPlan);
  DeletePlan(m_anchoredPlan);
  m_searchSteps.clear();
  m_anchoredSteps.clear();
  m_groups.clear();
  m_stereoAtoms.clear();
  m_terminalAtoms.clear();
  m_stereoBonds.clear();
  m_atoms.clear();
  m_bonds.clear();
}

// Numbers atoms and bonds under ZQTagSearchOrder by breadth-first levels. Each component starts
// from a seed with its own number. Each atom reached later shares a number with the bond that
// reached it, and ring-closing bonds get their own. With rarest, seeds are chosen by
// ZQCompareQueryAtoms and terminal hydrogens are numbered last; otherwise the seed is the first
// unplaced atom in query order. False only for an empty query.
bool ZQSubSearchCore::OrderQuery(ZQQMolBase& q, bool rarest) {
  if (q.AtomCount() == 0) return false;
  std::vector<ZQAtomBase*> atoms;
  std::vector<ZQBondBase*> bonds;
  for (ZQIterHolder<ZQAtomBase> a(q.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(a.Target());
  for (ZQIterHolder<ZQBondBase> b(q.IterBonds()); !b.AtEnd(); ++b) bonds.push_back(b.Target());
  // Old numbers go first, so that items left unnumbered read as 0 and the check on deferred bonds
  // below sees only this pass's numbers.
  for (ZQAtomBase* a : atoms) a->DeleteData(ZQTagSearchOrder);
  for (ZQBondBase* b : bonds) b->DeleteData(ZQTagSearchOrder);
  std::vector<unsigned char> atomPlaced(q.AtomIdxLimit(), 0);
  std::vector<unsigned char> bondPlaced(q.BondIdxLimit(), 0);
  int n = 0;
  auto number = [](ZQSystem::ZQBase* item, int value) { item->SetData<int>(ZQTagSearchOrder, value); };

  std::vector<ZQAtomBase*> deferred;
  if (rarest) {
    for (ZQAtomBase* h : atoms) {
      int z = 0;
      // Only a one-bond atom implying hydrogen, attached to an atom implying some other element,
      // is deferred. Marking it and its bond as placed keeps both out of the breadth-first pass.
      if (!ImpliesElement(h, z) || z != 1 || h->GetConnectivity() != 1) continue;
      ZQIterHolder<ZQBondBase> b(h->IterBonds());
      if (b.AtEnd()) continue;
      const ZQAtomBase* nbr = b->OtherEnd(h);
      int nz = 0;
      if (ImpliesElement(nbr, nz) && nz != 1) {
        deferred.push_back(h);
        atomPlaced[h->GetIdx()] = 1;
        bondPlaced[b->GetIdx()] = 1;
      }
    }
  }

  std::vector<ZQAtomBase*> frontier;
  std::vector<ZQAtomBase*> nextFrontier;
  std::vector<LevelPair> pairs;
  // Each bond's position in q's iteration order, so that the closing pass can work in that order.
  std::vector<unsigned> bondPosition(q.BondIdxLimit(), 0);
  for (unsigned i = 0; i < bonds.size(); ++i) bondPosition[bonds[i]->GetIdx()] = i;
  std::vector<unsigned> closable;
  for (;;) {
    nextFrontier.clear();
    const ZQAtomBase* seeded = nullptr;
    // An empty frontier means the last component is finished, or nothing has started yet, so a new
    // seed is chosen. When atoms tie, the earlier one is kept.
    if (frontier.empty()) {
      ZQAtomBase* seed = nullptr;
      for (ZQAtomBase* a : atoms) {
        if (atomPlaced[a->GetIdx()]) continue;
        if (seed == nullptr) {
          seed = a;
          if (!rarest) break;
        } else if (ZQCompareQueryAtoms(a, seed)) {
          seed = a;
        }
      }
      // Every atom is placed, so the numbering is complete.
      if (seed == nullptr) break;
      number(seed, n++);
      seeded = seed;
      atomPlaced[seed->GetIdx()] = 1;
      frontier.push_back(seed);
    }
    pairs.clear();
    // Each unplaced neighbour is reached through the first unplaced bond found. Any other bond to
    // an atom already placed is left for the closing pass.
    for (ZQAtomBase* x : frontier) {
      for (ZQIterHolder<ZQBondBase> b(x->IterBonds()); !b.AtEnd(); ++b) {
        if (bondPlaced[b->GetIdx()]) continue;
        ZQAtomBase* y = b->OtherEnd(x);
        if (atomPlaced[y->GetIdx()]) continue;
        pairs.push_back({y, b.Target()});
        atomPlaced[y->GetIdx()] = 1;
        bondPlaced[b->GetIdx()] = 1;
        nextFrontier.push_back(y);
      }
    }
    // Sorting the level gives the preferred atoms the lower numbers, so BuildPlan extends to them
    // first.
    if (pairs.size() > 1)
      ZQPlatform::ZQMergeSort(pairs.data(), static_cast<uint32_t>(pairs.size()), sizeof(LevelPair),
                              &CompareLevelPairs);
    // Example: a seed gets 0, two atoms reached from it get 1 and 2 together with their bonds, and
    // a ring bond closed in the same level gets 3.
    for (const LevelPair& p : pairs) {
      number(p.atom, n);
      number(p.bond, n);
      ++n;
    }
    // Closing pass in q's bond order. Only bonds of atoms placed in this
    // level (the seed or the collected atoms) can have become closable.
    closable.clear();
    auto collect = [&](const ZQAtomBase* x) {
      for (ZQIterHolder<ZQBondBase> b(x->IterBonds()); !b.AtEnd(); ++b)
        if (!bondPlaced[b->GetIdx()]) closable.push_back(bondPosition[b->GetIdx()]);
    };
    if (seeded != nullptr) collect(seeded);
    for (const LevelPair& p : pairs) collect(p.atom);
    std::sort(closable.begin(), closable.end());
    closable.erase(std::unique(closable.begin(), closable.end()), closable.end());
    // A bond is numbered only once both of its ends are placed. Otherwise it is collected again
    // from its other end in the level that places that end.
    for (unsigned position : closable) {
      ZQBondBase* b = bonds[position];
      if (bondPlaced[b->GetIdx()]) continue;
      if (!atomPlaced[b->GetBeginAtom()->GetIdx()] || !atomPlaced[b->GetEndAtom()->GetIdx()]) continue;
      number(b, n++);
      bondPlaced[b->GetIdx()] = 1;
    }
    frontier.swap(nextFrontier);
  }

  // Deferred hydrogens: first those on stereo atoms, then the rest in order.
  for (ZQAtomBase* a : atoms) {
    if (deferred.empty()) break;
    if (!ZQExprHasStereo(ExprOf(a))) continue;
    for (ZQIterHolder<ZQBondBase> b(a->IterBonds()); !b.AtEnd(); ++b) {
      ZQAtomBase* h = b->OtherEnd(a);
      auto it = std::find(deferred.begin(), deferred.end(), h);
      int z = 0;
      if (it == deferred.end() || !ImpliesElement(h, z) || z != 1) continue;
      number(h, n);
      number(b.Target(), n);
      ++n;
      deferred.erase(it);
    }
  }
  // The remaining hydrogens keep the order in which they were found, each sharing a number with
  // its one bond.
  for (ZQAtomBase* h : deferred) {
    number(h, n);
    ZQIterHolder<ZQBondBase> b(h->IterBonds());
    if (!b.AtEnd() && !b->HasData(ZQTagSearchOrder)) number(b.Target(), n);
    ++n;
  }
  return true;
}

// Merges the numbered atoms and bonds into steps, in number order. An atom and a bond with the
// same number become an Extension from the bond's other end to that atom. An atom alone becomes a
// SeedAtom. A bond numbered below the next atom becomes a ClosingBond, or a DetachedBond when
// neither end is taken yet. Bonds left after all atoms are closing bonds. Example: seed 0, pair 1,
// ring bond 2 give SeedAtom, Extension, ClosingBond.
ZQSubSearchStep* ZQSubSearchCore::BuildPlan(const ZQQMolBase& q) {
  std::vector<ZQAtomBase*> atoms;
  std::vector<ZQBondBase*> bonds;
  for (ZQIterHolder<ZQAtomBase> a(q.IterAtoms()); !a.AtEnd(); ++a) atoms.push_back(a.Target());
  for (ZQIterHolder<ZQBondBase> b(q.IterBonds()); !b.AtEnd(); ++b) bonds.push_back(b.Target());
  // Stable orders by number: the first untaken item is always at the cursor.
  std::vector<std::pair<int, ZQAtomBase*>> atomOrder;
  std::vector<std::pair<int, ZQBondBase*>> bondOrder;
  for (ZQAtomBase* a : atoms) atomOrder.emplace_back(OrderOf(a), a);
  for (ZQBondBase* b : bonds) bondOrder.emplace_back(OrderOf(b), b);
  std::stable_sort(atomOrder.begin(), atomOrder.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::stable_sort(bondOrder.begin(), bondOrder.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<unsigned char> atomTaken(q.AtomIdxLimit(), 0);
  std::size_t ai = 0;
  std::size_t bi = 0;
  ZQSubSearchStep* head = nullptr;
  ZQSubSearchStep* tail = nullptr;
  auto bondStep = [&](ZQBondBase* b, unsigned kind) {
    auto* s = new ZQSubSearchStep;
    s->kind = kind;
    s->atomA = static_cast<int>(b->GetBeginAtom()->GetIdx());
    s->atomB = static_cast<int>(b->GetEndAtom()->GetIdx());
    s->bond = static_cast<int>(b->GetIdx());
    s->bondExpr = ExprOf(b);
    return s;
  };
  for (;;) {
    ZQAtomBase* A = ai < atomOrder.size() ? atomOrder[ai].second : nullptr;
    ZQBondBase* B = bi < bondOrder.size() ? bondOrder[bi].second : nullptr;
    if (A == nullptr && B == nullptr) break;
    ZQSubSearchStep* s = nullptr;
    // The bond comes first when its number is lower, or when no atoms are left.
    if (A == nullptr || (B != nullptr && bondOrder[bi].first < atomOrder[ai].first)) {
      ++bi;
      const bool detached = !atomTaken[B->GetBeginAtom()->GetIdx()] && !atomTaken[B->GetEndAtom()->GetIdx()];
      s = bondStep(B, A == nullptr ? ClosingBond : (detached ? DetachedBond : ClosingBond));
    } else if (B != nullptr && bondOrder[bi].first == atomOrder[ai].first) {
      ++ai;
      ++bi;
      atomTaken[A->GetIdx()] = 1;
      s = new ZQSubSearchStep;
      s->kind = Extension;
      // atomA is the end reached earlier, whose image Run looks up; it is 0 when OtherEnd gives
      // null.
      s->atomA = static_cast<int>(B->OtherEnd(A) != nullptr ? B->OtherEnd(A)->GetIdx() : 0);
      s->atomB = static_cast<int>(A->GetIdx());
      s->bond = static_cast<int>(B->GetIdx());
      s->atomExpr = ExprOf(A);
      s->bondExpr = ExprOf(B);
    } else {
      ++ai;
      atomTaken[A->GetIdx()] = 1;
      s = new ZQSubSearchStep;
      s->kind = SeedAtom;
      s->atomA = static_cast<int>(A->GetIdx());
      s->atomExpr = ExprOf(A);
    }
    // Each step keeps both the expression and its ZQAsQueryExpr form; Run passes both to
    // ZQEvalResolved.
    s->atomTest = ZQAsQueryExpr(s->atomExpr);
    s->bondTest = ZQAsQueryExpr(s->bondExpr);
    // Appended at the tail, so the list keeps number order.
    if (tail == nullptr)
      head = s;
    else
      tail->next = s;
    tail = s;
  }
  return head;
}

// Each numbering must be turned into its plan at once, because the next OrderQuery call overwrites
// the numbers. The step vectors let Run index steps by depth. False only for an empty query.
bool ZQSubSearchCore::Prepare() {
  if (m_query.AtomCount() == 0) return false;
  DeletePlan(m_searchPlan);
  DeletePlan(m_anchoredPlan);
  OrderQuery(m_query, true);
  m_searchPlan = BuildPlan(m_query);
  OrderQuery(m_query, false);
  m_anchoredPlan = BuildPlan(m_query);
  m_searchSteps.clear();
  m_anchoredSteps.clear();
  for (ZQSubSearchStep* s = m_searchPlan; s != nullptr; s = s->next) m_searchSteps.push_back(s);
  for (ZQSubSearchStep* s = m_anchoredPlan; s != nullptr; s = s->next) m_anchoredSteps.push_back(s);
  m_groups.clear();
  m_stereoAtoms.clear();
  m_terminalAtoms.clear();
  m_stereoBonds.clear();
  m_atoms.clear();
  m_bonds.clear();
  for (ZQIterHolder<ZQAtomBase> a(m_query.IterAtoms()); !a.AtEnd(); ++a) {
    m_atoms.push_back(a.Target());
    if (a->HasData(ZQTagComponentGroup)) {
      const unsigned* g = a->GetData<unsigned>(ZQTagComponentGroup);
      // Only atoms with a nonzero group are kept, as (query atom index, group) pairs, for
      // ZQCheckComponentGroups.
      if (g != nullptr && *g != 0) m_groups.emplace_back(a->GetIdx(), *g);
    }
    const ZQExprBase* e = ExprOf(a.Target());
    if (ZQExprHasStereo(e)) m_stereoAtoms.push_back(a.Target());
    if (ZQExprHasTerminalAtom(e)) m_terminalAtoms.push_back(a.Target());
  }
  for (ZQIterHolder<ZQBondBase> b(m_query.IterBonds()); !b.AtEnd(); ++b) {
    m_bonds.push_back(b.Target());
    if (ZQExprHasCisTrans(ExprOf(b.Target()))) m_stereoBonds.push_back(b.Target());
  }
  return true;
}

// Called when every step is assigned. Cis/trans and terminal-atom checks run here because they
// need the whole mapping. In mode 1 a mapping whose sorted atom set was already reported is
// dropped: a benzene query on benzene gives 12 mappings but only one match. True when the match is
// accepted.
bool ZQSubSearchCore::Complete(Context& c) const {
  if (!m_stereoBonds.empty() && !ZQCheckCisTrans(m_stereoBonds, c.atomMap, c.bondMap)) return false;
  if (!m_terminalAtoms.empty() && !ZQCheckTerminalAtoms(m_terminalAtoms, c.atomMap, m_query)) return false;
  if (c.mode == 2) return true;
  if (c.results == nullptr) return false;
  if (c.mode == 1) {
    std::vector<unsigned> set;
    set.reserve(m_atoms.size());
    for (const ZQAtomBase* a : m_atoms) set.push_back(c.atomMap[a->GetIdx()]->GetIdx());
    std::sort(set.begin(), set.end());
    for (const auto& other : *c.resultSets)
      if (other == set) return false;
    c.resultSets->push_back(std::move(set));
  }
  auto* match = new ZQMatch;
  for (ZQAtomBase* a : m_atoms) match->AddAtomPair(a, c.atomMap[a->GetIdx()]);
  for (ZQBondBase* b : m_bonds) match->AddBondPair(b, c.bondMap[b->GetIdx()]);
  c.results->push_back(match);
  return true;
}

// The backtracking matcher, one frame per plan step on an explicit stack,
// so that plans of any length are matched without deep recursion. Each
// "call" runs the entry checks (limit, atom stereo), then tries the step's
// candidates in order, descending for each.
bool ZQSubSearchCore::Run(Context& c, const std::vector<ZQSubSearchStep*>& steps, std::size_t start) const {
  // bonds is the candidate iterator of an Extension step, owned by the frame; pos is the next
  // target atom for a SeedAtom; tried records the first visit.
  struct Frame {
    ZQIterBase<ZQBondBase>* bonds = nullptr;
    std::size_t pos = 0;
    bool tried = false;
  };
  const std::size_t n = steps.size();
  // One frame per step plus one for depth n, the state in which every step is assigned.
  std::vector<Frame> frames(n + 1);
  std::size_t d = start;
  bool result = false;
  auto cleanup = [&]() {
    for (Frame& f : frames) {
      delete f.bonds;
      f.bonds = nullptr;
    }
  };
  // Undoes the assignment made at a level and frees its target atom, so that the next candidate,
  // or the caller, starts from a clean mapping.
  auto unassign = [&](std::size_t level) {
    const ZQSubSearchStep* s = steps[level];
    if (s->kind == SeedAtom) {
      ZQAtomBase*& image = c.atomMap[s->atomA];
      if (image != nullptr) c.used[image->GetIdx()] = 0;
      image = nullptr;
    } else if (s->kind == Extension) {
      ZQAtomBase*& image = c.atomMap[s->atomB];
      if (image != nullptr) c.used[image->GetIdx()] = 0;
      image = nullptr;
      c.bondMap[s->bond] = nullptr;
    } else if (s->kind == ClosingBond) {
      c.bondMap[s->bond] = nullptr;
    }
  };
  // Tries the next candidate of step d; true when one was assigned.
  auto advance = [&](std::size_t level) -> bool {
    const ZQSubSearchStep* s = steps[level];
    Frame& f = frames[level];
    switch (s->kind) {
      case SeedAtom: {
        // pos stays in the frame, so after backtracking the scan resumes after the last candidate
        // instead of starting over.
        while (f.pos < c.targetAtoms.size()) {
          ZQAtomBase* t = c.targetAtoms[f.pos++];
          if (c.used[t->GetIdx()]) continue;
          // Only a definite ZQTriFalse rejects; any other result lets the candidate through.
          if (ZQEvalResolved(s->atomTest, s->atomExpr, t) == ZQTriFalse) continue;
          if (s->pinnedAtom != nullptr && s->pinnedAtom != t) continue;
          if (!m_groups.empty() &&
              !ZQCheckComponentGroups(t, static_cast<unsigned>(s->atomA), m_groups, c.atomMap, c.labels))
            continue;
          c.atomMap[s->atomA] = t;
          c.used[t->GetIdx()] = 1;
          return true;
        }
        return false;
      }
      case Extension: {
        // On the first visit the iterator is created over the bonds of the image of atomA. No
        // image means no candidates.
        if (!f.tried) {
          f.tried = true;
          const ZQAtomBase* near = c.atomMap[s->atomA];
          if (near == nullptr) return false;
          f.bonds = near->IterBonds();
        }
        const ZQAtomBase* near = c.atomMap[s->atomA];
        while (f.bonds != nullptr && f.bonds->IsValid()) {
          ZQBondBase* tb = f.bonds->Target();
          ++*f.bonds;
          ZQAtomBase* y = tb->OtherEnd(near);
          if (y == nullptr || c.used[y->GetIdx()]) continue;
          if (ZQEvalResolved(s->atomTest, s->atomExpr, y) == ZQTriFalse) continue;
          if (ZQEvalResolved(s->bondTest, s->bondExpr, tb) == ZQTriFalse) continue;
          if (s->pinnedAtom != nullptr && s->pinnedAtom != y) continue;
          if (s->pinnedBond != nullptr && s->pinnedBond != tb) continue;
          c.atomMap[s->atomB] = y;
          c.bondMap[s->bond] = tb;
          c.used[y->GetIdx()] = 1;
          return true;
        }
        return false;
      }
      case ClosingBond: {
        // The two images have at most one bond between them, so a closing step has at most one
        // candidate and fails when asked again.
        if (f.tried) return false;
        f.tried = true;
        const ZQAtomBase* a = c.atomMap[s->atomA];
        const ZQAtomBase* b = c.atomMap[s->atomB];
        if (a == nullptr || b == nullptr) return false;
        ZQBondBase* tb = a->FindBond(b);
        if (tb == nullptr) return false;
        if (ZQEvalResolved(s->bondTest, s->bondExpr, tb) == ZQTriFalse) return false;
        if (s->pinnedBond != nullptr && s->pinnedBond != tb) return false;
        c.bondMap[s->bond] = tb;
        return true;
      }
      default:
        return false;
    }
  };

  for (;;) {
    // Entry of the call for step d.
    bool entered = true;
    // Once the match list holds m_limit matches, every entry fails and the whole stack unwinds;
    // m_limit 0 means no limit.
    if (c.results != nullptr && m_limit != 0 && c.results->size() == m_limit) {
      result = false;
      entered = false;
    } else if (!m_stereoAtoms.empty() && !ZQCheckAtomStereo(m_stereoAtoms, c.atomMap)) {
      result = false;
      entered = false;
    } else if (d == n) {
      result = Complete(c);
      entered = false;
    } else {
      // A fresh frame, so an earlier visit to this depth leaves no position or iterator behind.
      frames[d] = Frame{};
    }
    if (entered) {
      if (advance(d)) {
        ++d;
        continue;
      }
      // No candidate is left, so this call returns failure.
      delete frames[d].bonds;
      frames[d].bonds = nullptr;
      result = false;
    }
    // Return from the call at d with result, into the caller at d - 1.
    for (;;) {
      if (d == start) {
        cleanup();
        return result;
      }
      --d;
      // The mapping made at d is undone before d tries its next candidate or returns upward.
      unassign(d);
      // In mode 2 one complete match is enough, so success goes straight to the top.
      if (result && c.mode == 2) {
        cleanup();
        return true;
      }
      if (steps[d]->kind == ClosingBond) {
        // A closing step returns what the next step returned.
        delete frames[d].bonds;
        frames[d].bonds = nullptr;
        continue;
      }
      // Another candidate at d means another descent; otherwise d fails in turn.
      if (advance(d)) {
        ++d;
        break;
      }
      delete frames[d].bonds;
      frames[d].bonds = nullptr;
      result = false;
    }
  }
}

namespace {

constexpr std::size_t kSmallAtoms = 256;

}  // namespace

// Null for an empty target, and an empty iterator when the search is not valid. The index arrays
// are sized by the idx limits, and bondMap gets at least one entry, so a query with no bonds still
// has an array. The matches are handed to a ZQOwnedMatchIter.
ZQIterBase<ZQMatchBase>* ZQSubSearchCore::MatchAll(const ZQMolBase& target, bool unique) const {
  if (target.AtomCount() == 0) return nullptr;
  std::vector<ZQMatchBase*> results;
  if (!IsValid()) return new ZQOwnedMatchIter(std::move(results));
  ZQWorkArray<unsigned char, kSmallAtoms> used(target.AtomIdxLimit());
  ZQWorkArray<ZQAtomBase*, kSmallAtoms> atomMap(m_query.AtomIdxLimit());
  ZQWorkArray<ZQBondBase*, kSmallAtoms> bondMap(std::max(1u, m_query.BondIdxLimit()));
  std::vector<std::vector<unsigned>> sets;
  std::vector<int> labels;
  Context c{&results, &sets, &target, atomMap.data(), bondMap.data(), used.data(), unique ? 1 : 0, nullptr, {}};
  if (!m_groups.empty()) {
    labels.assign(std::max(1u, target.AtomIdxLimit()), 0);
    ZQLabelConnectedComponents(target, labels.data());
    c.labels = labels.data();
  }
  for (ZQIterHolder<ZQAtomBase> a(target.IterAtoms()); !a.AtEnd(); ++a) c.targetAtoms.push_back(a.Target());
  Run(c, m_searchSteps, 0);
  // Warns only when the limit is still the default and was reached; a limit set to another value
  // is reached without a warning.
  if (m_limit == 1024 && results.size() == 1024)
    ZQSystem::ZQGlobalErrorHandler.Warning("%s", "default number of matches limit reached in substructure search");
  return new ZQOwnedMatchIter(std::move(results));
}

// Mode 2 with no match list: true as soon as one complete mapping passes every check.
bool ZQSubSearchCore::MatchOnce(const ZQMolBase& target) const {
  if (target.AtomCount() == 0 || !IsValid()) return false;
  ZQWorkArray<unsigned char, kSmallAtoms> used(target.AtomIdxLimit());
  ZQWorkArray<ZQAtomBase*, kSmallAtoms> atomMap(m_query.AtomIdxLimit());
  ZQWorkArray<ZQBondBase*, kSmallAtoms> bondMap(std::max(1u, m_query.BondIdxLimit()));
  std::vector<int> labels;
  Context c{nullptr, nullptr, &target, atomMap.data(), bondMap.data(), used.data(), 2, nullptr, {}};
  if (!m_groups.empty()) {
    labels.assign(std::max(1u, target.AtomIdxLimit()), 0);
    ZQLabelConnectedComponents(target, labels.data());
    c.labels = labels.data();
  }
  for (ZQIterHolder<ZQAtomBase> a(target.IterAtoms()); !a.AtEnd(); ++a) c.targetAtoms.push_back(a.Target());
  return Run(c, m_searchSteps, 0);
}

// The anchored plan starts with a SeedAtom for the query's first atom. Its test is made here, and
// the atom is mapped by hand, so Run starts at step 1. A one-atom query is then already matched.
// The rest of the match is searched in the molecule that owns the atom; false when there is none.
bool ZQSubSearchCore::MatchAnchored(const ZQAtomBase* target) const {
  if (m_anchoredPlan == nullptr || target == nullptr) return false;
  if (ZQEvalResolved(m_anchoredPlan->atomTest, m_anchoredPlan->atomExpr, target) == ZQTriFalse) return false;
  if (m_query.AtomCount() == 1) return true;
  const ZQMolBase* mol = target->OwnerMol();
  if (mol == nullptr) return false;
  ZQWorkArray<unsigned char, kSmallAtoms> used(mol->AtomIdxLimit());
  ZQWorkArray<ZQAtomBase*, kSmallAtoms> atomMap(m_query.AtomIdxLimit());
  ZQWorkArray<ZQBondBase*, kSmallAtoms> bondMap(std::max(1u, m_query.BondIdxLimit()));
  std::vector<int> labels;
  Context c{nullptr, nullptr, mol, atomMap.data(), bondMap.data(), used.data(), 2, nullptr, {}};
  if (!m_groups.empty()) {
    labels.assign(std::max(1u, mol->AtomIdxLimit()), 0);
    ZQLabelConnectedComponents(*mol, labels.data());
    c.labels = labels.data();
    for (ZQIterHolder<ZQAtomBase> a(mol->IterAtoms()); !a.AtEnd(); ++a) c.targetAtoms.push_back(a.Target());
  } else {
    for (ZQIterHolder<ZQAtomBase> a(mol->IterAtoms()); !a.AtEnd(); ++a) c.targetAtoms.push_back(a.Target());
  }
  // Pre-assigns step 0, which Run never visits because it starts at 1.
  atomMap[m_anchoredPlan->atomA] = const_cast<ZQAtomBase*>(target);
  used[target->GetIdx()] = 1;
  return Run(c, m_anchoredSteps, 1);
}

// The limit is always copied. The query is copied only when it is non-empty and fully expressed.
// Plans are rebuilt only when the other object had a search plan, so the copy starts without pins.
void ZQSubSearchCore::CopyFrom(const ZQSubSearchCore& other) {
  Reset();
  m_limit = other.m_limit;
  if (other.m_query.AtomCount() == 0 || !ZQQueryHasExpressions(other.m_query)) return;
  m_query.CopyFrom(static_cast<const ZQQMolBase&>(other.m_query));
  // The plans of the copy are rebuilt from the same query: the same steps on
  // the copy's own atoms and bonds, without pins.
  if (other.m_searchPlan != nullptr) Prepare();
}

// ---- the search object ----

ZQSubSearch::ZQSubSearch() : m_core(std::make_unique<ZQSubSearchCore>()) { ZQInstallExpressionBuilder(); }

ZQSubSearch::ZQSubSearch(const char* smarts, unsigned options) : ZQSubSearch() { Setup(smarts, options); }

ZQSubSearch::ZQSubSearch(const ZQMolBase& mol, unsigned atomOptions, unsigned bondOptions) : ZQSubSearch() {
  SetupMolecule(mol, atomOptions, bondOptions);
}

// A query missing any expression leaves the search empty, with a warning only.
ZQSubSearch::ZQSubSearch(const ZQQMolBase& query) : ZQSubSearch() {
  if (!ZQQueryHasExpressions(query)) {
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "%s", "Attempt to initialize search object with query molecule which is missing expressions");
    return;
  }
  m_core->m_query.CopyFrom(query);
  m_core->Prepare();
}

ZQSubSearch::ZQSubSearch(const ZQSubSearch& other) : ZQSubSearch() { m_core->CopyFrom(*other.m_core); }

// The self-check keeps CopyFrom from resetting the very core it reads.
ZQSubSearch& ZQSubSearch::operator=(const ZQSubSearch& other) {
  if (this != &other) m_core->CopyFrom(*other.m_core);
  return *this;
}

ZQSubSearch::~ZQSubSearch() = default;

// The options word is ignored. A pattern that cannot be read leaves the query cleared and the
// search empty.
bool ZQSubSearch::Setup(const char* smarts, unsigned) {
  m_core->Reset();
  if (!ZQReadSmartsPattern(m_core->m_query, smarts, 0)) {
    m_core->m_query.Clear();
    return false;
  }
  if (m_core->m_query.AtomCount() == 0) return false;
  return m_core->Prepare();
}

bool ZQSubSearch::Setup(const ZQQMolBase& query) {
  m_core->Reset();
  if (query.AtomCount() == 0) return false;
  if (!ZQQueryHasExpressions(query)) {
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "%s", "Attempt to initialize search object with query molecule which is missing expressions");
    return false;
  }
  m_core->m_query.CopyFrom(query);
  return m_core->Prepare();
}

// An empty molecule resets the search and fails without copying anything.
bool ZQSubSearch::Setup(const ZQMolBase& mol, unsigned atomOptions, unsigned bondOptions) {
  if (mol.AtomCount() == 0) {
    m_core->Reset();
    return false;
  }
  return SetupMolecule(mol, atomOptions, bondOptions);
}

// Expressions are built on the copy from the two option words. If any atom or bond ends up without
// one, a warning is given and no plans are built.
bool ZQSubSearch::SetupMolecule(const ZQMolBase& mol, unsigned atomOptions, unsigned bondOptions) {
  m_core->Reset();
  m_core->m_query.CopyFrom(mol);
  m_core->m_query.BuildExpressions(atomOptions, bondOptions);
  if (!ZQQueryHasExpressions(m_core->m_query)) {
    ZQSystem::ZQGlobalErrorHandler.Warning(
        "%s", "Query expression(s) not built correctly during initialization of search object");
    return false;
  }
  return m_core->Prepare();
}

ZQIterBase<ZQMatchBase>* ZQSubSearch::Match(const ZQMolBase& target, bool unique) const {
  return m_core->MatchAll(target, unique);
}

bool ZQSubSearch::SingleMatch(const ZQMolBase& target) const { return m_core->MatchOnce(target); }

bool ZQSubSearch::AtomMatch(const ZQAtomBase* target) const { return m_core->MatchAnchored(target); }

// pair.first must be one of this object's own query atoms, compared by pointer. Only the search
// plan is pinned, so Match and SingleMatch are narrowed but AtomMatch is not. Pins last until
// ClearPins, Setup or a rebuild of the plans.
bool ZQSubSearch::PinAtom(const ZQMatchPair<ZQAtomBase>& pair) {
  bool member = false;
  for (ZQIterHolder<ZQAtomBase> a(m_core->m_query.IterAtoms()); !a.AtEnd() && !member; ++a)
    member = a.Target() == pair.first;
  if (!member) return false;
  const int idx = static_cast<int>(pair.first->GetIdx());
  bool pinned = false;
  for (ZQSubSearchStep* s = m_core->m_searchPlan; s != nullptr; s = s->next) {
    if ((s->kind == SeedAtom && s->atomA == idx) || (s->kind == Extension && s->atomB == idx)) {
      s->pinnedAtom = pair.second;
      pinned = true;
    }
  }
  return pinned;
}

// Pins Extension and ClosingBond steps only; false when no such step uses the bond.
bool ZQSubSearch::PinBond(const ZQMatchPair<ZQBondBase>& pair) {
  bool member = false;
  for (ZQIterHolder<ZQBondBase> b(m_core->m_query.IterBonds()); !b.AtEnd() && !member; ++b)
    member = b.Target() == pair.first;
  if (!member) return false;
  const int idx = static_cast<int>(pair.first->GetIdx());
  bool pinned = false;
  for (ZQSubSearchStep* s = m_core->m_searchPlan; s != nullptr; s = s->next) {
    if ((s->kind == ClosingBond || s->kind == Extension) && s->bond == idx) {
      s->pinnedBond = pair.second;
      pinned = true;
    }
  }
  return pinned;
}

// Clears the pins of the search plan, the only plan that PinAtom and PinBond set.
void ZQSubSearch::ClearPins() {
  for (ZQSubSearchStep* s = m_core->m_searchPlan; s != nullptr; s = s->next) {
    s->pinnedAtom = nullptr;
    s->pinnedBond = nullptr;
  }
}

}  // namespace ROVeza
