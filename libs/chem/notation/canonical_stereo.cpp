/*
 * Breaks the ties that graph ranking leaves among atoms by searching, for each connected
 * component, atom sequences that differ only in how neighbours of equal class are ordered, and
 * keeps the best as the final order. BreakStereoTies starts a StereoSearch from each atom of the
 * component's first class in the order array. The search extends one sequence in caller-owned
 * placed, cur, best and count arrays, with SearchFrame records on an explicit stack.
 * ZQStereoSequenceComparer judges a candidate against the best by class ids, then unresolved atom
 * stereo, then double-bond stereo, then links back to earlier positions. The components' best rows
 * are then ordered by the same comparer and concatenated.
 */
#include "chem/notation/canonical_stereo.h"

#include <algorithm>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/notation/canonical_ranking.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/ring_perception.h"

namespace ROVeza {

namespace {

using Seq = std::vector<std::uint32_t>;
constexpr std::uint32_t kNone = ZQSmilesWriteContext::kNone;

// The comparison of two candidate sequences.
class ZQStereoSequenceComparer {
 public:
  explicit ZQStereoSequenceComparer(ZQSmilesWriteContext& ctx) : c(ctx) {}

  // True when the candidate is better than the best.
  bool Better(const Seq& best, const Seq& cand);

 private:
  // Length of the leading run of placed atoms; comparisons read only the prefix that both
  // sequences have filled.
  std::size_t Filled(const Seq& s) const {
    std::size_t n = 0;
    while (n < s.size() && s[n] != kNone) ++n;
    return n;
  }
  void StereoList(const Seq& s, std::size_t len, std::uint32_t atom, std::vector<ZQAtomBase*>& list) const;

  ZQSmilesWriteContext& c;
  std::vector<ZQAtomBase*> m_listA, m_listB;
};

// Lists the neighbours of atom that stand among the first len positions of s, in sequence order;
// when an atom with more than two heavy neighbours lacks exactly one of them, the unlisted
// non-hydrogen neighbours are appended so GetStereo sees all heavy neighbours.
void ZQStereoSequenceComparer::StereoList(const Seq& s, std::size_t len, std::uint32_t atom,
                                          std::vector<ZQAtomBase*>& list) const {
  list.clear();
  for (std::size_t i = 0; i < len; ++i)
    if (c.Adjacent(atom, s[i])) list.push_back(c.Atom(s[i]));
  const unsigned heavy = c.HvyDegree(atom);
  if (heavy > 2 && list.size() + 1 == heavy) {
    for (const ZQSmilesEdge* e = c.EdgesBegin(atom); e != c.EdgesEnd(atom); ++e) {
      if (c.AtomicNumber(e->nbr) == 1) continue;
      ZQAtomBase* nb = c.Atom(e->nbr);
      if (std::find(list.begin(), list.end(), nb) == list.end()) list.push_back(nb);
    }
  }
}

// Keys are tried in turn and the first that differs decides: class ids position by position (the
// lower wins), then atoms marked 8, then double bonds, then adjacency to earlier positions.
bool ZQStereoSequenceComparer::Better(const Seq& best, const Seq& cand) {
  // Identical sequences are never better, so on a tie the best stays.
  if (best == cand) return false;
  // For example, with best filled to 7 positions and cand to 5, only positions 0 to 4 are
  // compared.
  const std::size_t len = std::min(Filled(best), Filled(cand));
  for (std::size_t i = 0; i < len; ++i) {
    const int x = c.atoms[best[i]].classId, y = c.atoms[cand[i]].classId;
    if (x != y) return y < x;
  }
  if (c.atomStereoPresent) {
    for (std::size_t i = 0; i < len; ++i) {
      // Only atoms marked 8, stereo the ranks could not express, are compared; each is read with
      // its neighbours in the order the sequence places them.
      if (c.atoms[best[i]].stereoMark != 8 && c.atoms[cand[i]].stereoMark != 8) continue;
      StereoList(best, len, best[i], m_listA);
      StereoList(cand, len, cand[i], m_listB);
      const unsigned r = c.Atom(best[i])->GetStereo(m_listA, ZQTagAtomStereo);
      const unsigned o = c.Atom(cand[i])->GetStereo(m_listB, ZQTagAtomStereo);
      // A candidate reading 2 where the best reads 3 wins and the reverse loses; any other pair of
      // values leaves the decision to later positions.
      if (r == 3 && o == 2) return true;
      if (r == 2 && o == 3) return false;
    }
  }
  if (c.bondStereoPresent) {
    // Position of each atom in the best prefix, so double bonds are visited in the best's order
    // and matched to the same positions in the candidate.
    std::vector<std::uint32_t> posBest(c.atoms.size(), kNone);
    for (std::size_t i = 0; i < len; ++i) posBest[best[i]] = static_cast<std::uint32_t>(i);
    // A double-bond end's reference is its earliest neighbour in the prefix other than the
    // opposite end; with none placed yet the bond's value is 0.
    auto refOf = [&](const Seq& s, std::uint32_t at, std::uint32_t other) -> ZQAtomBase* {
      for (std::size_t k = 0; k < len; ++k)
        if (s[k] != other && c.Adjacent(at, s[k])) return c.Atom(s[k]);
      return nullptr;
    };
    std::vector<std::uint32_t> js;
    for (std::size_t i = 0; i < len; ++i) {
      js.clear();
      for (const ZQSmilesEdge* e = c.EdgesBegin(best[i]); e != c.EdgesEnd(best[i]); ++e) {
        const std::uint32_t j = posBest[e->nbr];
        // Each double bond is taken once, from its earlier end, and the later ends are sorted so
        // the bond list's order does not matter.
        if (j != kNone && j > i && c.BondOrderOf(e->bond) == 2) js.push_back(j);
      }
      std::sort(js.begin(), js.end());
      for (std::uint32_t j : js) {
        const std::uint32_t bb = c.BondBetween(best[i], best[j]);
        const std::uint32_t cb = c.BondBetween(cand[i], cand[j]);
        // Skipped when the candidate has no double bond between the same two positions.
        if (cb == kNone || c.BondOrderOf(cb) != 2) continue;
        auto value = [&](const Seq& s, std::uint32_t bond) -> unsigned {
          const std::uint32_t b = c.BeginIdx(bond), e = c.EndIdx(bond);
          ZQAtomBase* r1 = refOf(s, b, e);
          ZQAtomBase* r2 = refOf(s, e, b);
          if (r1 == nullptr || r2 == nullptr) return 0;
          const std::vector<ZQAtomBase*> refs{r1, r2};
          return c.Bond(bond)->GetStereo(refs, ZQTagBondStereo);
        };
        const unsigned r = value(best, bb);
        const unsigned o = value(cand, cb);
        // Value 3 in the candidate beats 4 in the best, and the reverse loses.
        if (r == 4 && o == 3) return true;
        if (r == 3 && o == 4) return false;
      }
    }
  }
  // Last key: per position, the earlier positions bonded to it; more back-links win, then the
  // larger first differing position, e.g. [0,2] beats [0,1].
  std::vector<std::uint32_t> lb, lc;
  for (std::size_t i = 0; i < len; ++i) {
    lb.clear();
    lc.clear();
    for (std::size_t k = 0; k < i; ++k) {
      if (c.Adjacent(best[i], best[k])) lb.push_back(static_cast<std::uint32_t>(k));
      if (c.Adjacent(cand[i], cand[k])) lc.push_back(static_cast<std::uint32_t>(k));
    }
    if (lc.size() != lb.size()) return lc.size() > lb.size();
    for (std::size_t k = 0; k < lb.size(); ++k)
      if (lb[k] != lc[k]) return lc[k] > lb[k];
  }
  return false;
}

// One level of the sequence search: the atom being extended, its neighbour
// groups, the atoms still to search in order and, for groups tried in every
// order, the permutation state.
struct SearchFrame {
  // The atom this frame extends from and the atom it was entered from (kNone for the start).
  std::uint32_t atom;
  std::uint32_t parent;
  // Unplaced neighbours grouped by class id and, unless the atom is aromatic, by bond order;
  // sorted by GroupLess and visited in that order.
  std::vector<Seq> groups;
  std::size_t nextGroup = 0;
  // The atoms to enter for the current group, in order, and the index of the next one.
  Seq calls;
  std::size_t nextCall = 0;
  // While set, calls holds one ordering of perm, and the saved fields hold the placed flags,
  // sequence and count from before the group, so every ordering starts from the same state.
  bool permuting = false;
  Seq perm;
  std::vector<std::uint8_t> savedPlaced;
  Seq savedSeq;
  std::uint32_t savedCount = 0;
};

// Depth-first extension of one sequence from a start atom; the placed flags, sequence, best, count
// and try counter belong to the caller, so all starts of a component share one try budget.
class StereoSearch {
 public:
  StereoSearch(ZQSmilesWriteContext& ctx, ZQStereoSequenceComparer& cmp, std::vector<std::uint8_t>& placed,
               std::uint32_t n, Seq& cur, Seq& best, std::uint32_t& placedCount, std::uint32_t& tries)
      : c(ctx), m_cmp(cmp), m_placed(placed), m_n(n), m_cur(cur), m_best(best), m_count(placedCount),
        m_tries(tries) {}

  // ExtendStereoSequence with an explicit stack in place of recursion.
  void Run(std::uint32_t start);

 private:
  bool Enter(std::uint32_t atom, std::uint32_t parent);
  bool GroupLess(const SearchFrame& f, const Seq& g1, const Seq& g2) const;
  void AdjacentPositions(std::uint32_t atom, std::vector<std::uint32_t>& out) const;
  // Sets up the searches of the next group; false when no group is left.
  bool NextGroup(SearchFrame& f);
  bool ContinuePermuting(const SearchFrame& f) const;
  bool Skip(const SearchFrame& f) const;
  void StartPermutation(SearchFrame& f);

  ZQSmilesWriteContext& c;
  ZQStereoSequenceComparer& m_cmp;
  std::vector<std::uint8_t>& m_placed;
  std::uint32_t m_n;
  Seq& m_cur;
  Seq& m_best;
  std::uint32_t& m_count;
  std::uint32_t& m_tries;
  std::vector<SearchFrame> m_stack;
};

// Positions in the current sequence of atom's already placed neighbours, ascending.
void StereoSearch::AdjacentPositions(std::uint32_t atom, std::vector<std::uint32_t>& out) const {
  out.clear();
  for (std::uint32_t i = 0; i < m_count; ++i)
    if (m_cur[i] != kNone && c.Adjacent(atom, m_cur[i])) out.push_back(i);
}

// Orders groups by their first atoms: non-hydrogen first, then heavier bond weight (double 4,
// aromatic 3, single 2), then ring bond before chain bond.
bool StereoSearch::GroupLess(const SearchFrame& f, const Seq& g1, const Seq& g2) const {
  const std::uint32_t a = g1[0], b = g2[0];
  const bool ha = c.AtomicNumber(a) == 1, hb = c.AtomicNumber(b) == 1;
  if (ha != hb) return hb;
  const std::uint32_t ba = c.BondBetween(f.atom, a), bb = c.BondBetween(f.atom, b);
  const int wa = c.BondWeight(ba), wb = c.BondWeight(bb);
  if (wa != wb) return wa > wb;
  const bool ra = c.BondInRing(ba), rb = c.BondInRing(bb);
  if (ra != rb) return ra;
  // Two single ring neighbours are told apart by their links to placed atoms: fewer first, then
  // lower positions, e.g. [2] before [5].
  if (g1.size() == 1 && g2.size() == 1 && ra && rb) {
    std::vector<std::uint32_t> l1, l2;
    AdjacentPositions(a, l1);
    AdjacentPositions(b, l2);
    if (l1.size() != l2.size()) return l1.size() < l2.size();
    for (std::size_t k = 0; k < l1.size(); ++k)
      if (l1[k] != l2[k]) return l1[k] < l2[k];
  }
  // Otherwise the higher class id goes first.
  return c.atoms[a].classId > c.atoms[b].classId;
}

// Places atom at the next position and, when the best has nothing there yet, writes it into the
// best too, so the first path fills the best. True only when a frame was pushed: false for an atom
// already placed or once all m_n atoms are placed.
bool StereoSearch::Enter(std::uint32_t atom, std::uint32_t parent) {
  if (m_placed[atom] != 0) return false;
  m_cur[m_count] = atom;
  if (m_best[m_count] == kNone) m_best[m_count] = atom;
  ++m_count;
  ++m_tries;
  m_placed[atom] = 1;
  if (m_count >= m_n) return false;
  SearchFrame f;
  f.atom = atom;
  f.parent = parent;
  const bool aromatic = c.AtomAromatic(atom);
  for (const ZQSmilesEdge* e = c.EdgesBegin(atom); e != c.EdgesEnd(atom); ++e) {
    if (m_placed[e->nbr] != 0) continue;
    const int cls = c.atoms[e->nbr].classId;
    bool joined = false;
    for (Seq& g : f.groups) {
      if (c.atoms[g[0]].classId != cls) continue;
      // A non-aromatic atom keeps neighbours of one class apart when their bonds to it differ in
      // order.
      if (!aromatic && c.BondOrderOf(c.BondBetween(atom, g[0])) != c.BondOrderOf(e->bond)) continue;
      g.push_back(e->nbr);
      joined = true;
      break;
    }
    if (!joined) f.groups.push_back(Seq{e->nbr});
  }
  // Insertion sort: safe under any answer of the group comparison.
  for (std::size_t i = 1; i < f.groups.size(); ++i)
    for (std::size_t j = i; j > 0 && GroupLess(f, f.groups[j], f.groups[j - 1]); --j)
      std::swap(f.groups[j], f.groups[j - 1]);
  m_stack.push_back(std::move(f));
  return true;
}

// Groups under 4 atoms are tried in every order (up to 6); groups of 4 or 5 while the shared try
// count is below ZQStereoTryLimit; larger groups get no ordering after the current one.
bool StereoSearch::ContinuePermuting(const SearchFrame& f) const {
  const std::size_t n = f.perm.size();
  if (n < 4) return true;
  if (n <= 5) return m_tries < ZQStereoTryLimit;
  return false;
}

bool StereoSearch::Skip(const SearchFrame& f) const {
  // Applies only to an atom still marked 8 whose group holds all its heavy neighbours but one; an
  // ordering that reads neither 2 nor 0 is skipped.
  if (c.atoms[f.atom].stereoMark != 8 || f.perm.size() + 1 != c.HvyDegree(f.atom)) return false;
  std::vector<ZQAtomBase*> list;
  for (std::uint32_t a : f.perm) list.push_back(c.Atom(a));
  const unsigned v = c.Atom(f.atom)->GetStereo(list, ZQTagAtomStereo);
  return !(v == 2 || v == 0);
}

// Rewinds to the snapshot taken before the group so each ordering is searched from the same state,
// then queues the ordering.
void StereoSearch::StartPermutation(SearchFrame& f) {
  m_placed = f.savedPlaced;
  m_cur = f.savedSeq;
  m_count = f.savedCount;
  f.calls = f.perm;
  f.nextCall = 0;
}

// Each rule below may fix the group's order and queue it; only a group that no rule settles is
// permuted.
bool StereoSearch::NextGroup(SearchFrame& f) {
  while (f.nextGroup < f.groups.size()) {
    const Seq& g = f.groups[f.nextGroup++];
    f.calls.clear();
    f.nextCall = 0;
    f.permuting = false;
    if (g.size() == 1) {
      f.calls = g;
      return true;
    }
    // A pair behind a stereo double bond from a parent of degree 2: x is the parent's other
    // neighbour, the last one in bond-list order, a hydrogen only when the bond needs it.
    if (g.size() == 2 && f.parent != kNone) {
      const std::uint32_t pb = c.BondBetween(f.parent, f.atom);
      if (pb != kNone && c.Bond(pb)->HasStereoSpecified(ZQTagBondStereo) && c.Degree(f.parent) == 2) {
        std::uint32_t x = kNone;
        const bool needH = ZQHydrogenNeededForBondStereo(c.Atom(f.parent));
        for (const ZQSmilesEdge* e = c.EdgesBegin(f.parent); e != c.EdgesEnd(f.parent); ++e)
          if (e->nbr != f.atom && (c.AtomicNumber(e->nbr) != 1 || needH)) x = e->nbr;
        unsigned first = 0, second = 0;
        if (x != kNone) {
          first = c.Bond(pb)->GetStereo({c.Atom(x), c.Atom(g[0])}, ZQTagBondStereo);
          second = c.Bond(pb)->GetStereo({c.Atom(x), c.Atom(g[1])}, ZQTagBondStereo);
        }
        // g[0] goes first only when it reads cis to x and g[1] trans; any other reading, including
        // none when x is missing, puts g[1] first.
        if (first == ZQBondStereoCis && second == ZQBondStereoTrans)
          f.calls = {g[0], g[1]};
        else
          f.calls = {g[1], g[0]};
        return true;
      }
    }
    // Two aromatic neighbours of an aromatic atom without a stereo flag and with fewer than 3 ring
    // bonds keep their sorted order.
    if (g.size() == 2 && c.AtomAromatic(f.atom) && !c.AtomHasStereo(f.atom) && c.AtomAromatic(g[0]) &&
        c.AtomAromatic(g[1])) {
      unsigned ringBonds = 0;
      for (const ZQSmilesEdge* e = c.EdgesBegin(f.atom); e != c.EdgesEnd(f.atom); ++e)
        if (c.BondInRing(e->bond)) ++ringBonds;
      if (ringBonds < 3) {
        f.calls = g;
        return true;
      }
    }
    // For a stereocentre, the placed neighbours in sequence order, the pair, then the other
    // unplaced neighbours in the order array's order are read both ways; the order reading 2 goes
    // first when the other reads 3.
    if (g.size() == 2 && c.Atom(f.atom)->HasStereoSpecified(ZQTagAtomStereo)) {
      std::vector<ZQAtomBase*> p1, p2;
      std::vector<std::uint32_t> p2idx;
      for (std::uint32_t i = 0; i < m_count; ++i)
        if (m_cur[i] != kNone && c.Adjacent(f.atom, m_cur[i])) p1.push_back(c.Atom(m_cur[i]));
      for (std::uint32_t a : c.order)
        if (m_placed[a] == 0 && a != g[0] && a != g[1] && c.Adjacent(f.atom, a)) {
          p2.push_back(c.Atom(a));
          p2idx.push_back(a);
        }
      // Usable only when another neighbour exists, at most two remain unplaced and, when two do,
      // they differ in class.
      const bool usable = !(p1.empty() && p2.empty()) && p2.size() <= 2 &&
                          (p2.size() < 2 || c.atoms[p2idx[0]].classId != c.atoms[p2idx[1]].classId);
      if (usable) {
        std::vector<ZQAtomBase*> l1 = p1, l2 = p1;
        l1.push_back(c.Atom(g[0]));
        l1.push_back(c.Atom(g[1]));
        l2.push_back(c.Atom(g[1]));
        l2.push_back(c.Atom(g[0]));
        l1.insert(l1.end(), p2.begin(), p2.end());
        l2.insert(l2.end(), p2.begin(), p2.end());
        const unsigned s1 = c.Atom(f.atom)->GetStereo(l1, ZQTagAtomStereo);
        const unsigned s2 = c.Atom(f.atom)->GetStereo(l2, ZQTagAtomStereo);
        if (s1 == 2 && s2 == 3) {
          f.calls = {g[0], g[1]};
          return true;
        }
        if (s1 == 3 && s2 == 2) {
          f.calls = {g[1], g[0]};
          return true;
        }
      }
    }
    // No permutation is needed when the atom has no stereo mark, every group atom has heavy degree
    // 1 and the atom has no double bond.
    bool simple = c.atoms[f.atom].stereoMark == 0;
    for (std::uint32_t a : g)
      if (c.HvyDegree(a) != 1) simple = false;
    if (simple)
      for (const ZQSmilesEdge* e = c.EdgesBegin(f.atom); e != c.EdgesEnd(f.atom); ++e)
        if (c.BondOrderOf(e->bond) == 2) simple = false;
    if (simple) {
      f.calls = g;
      return true;
    }
    // Every order of the group, from the one sorted by atom index.
    f.perm = g;
    // Starting from the ascending order lets std::next_permutation walk each ordering once; the
    // snapshot is taken before any is entered.
    std::sort(f.perm.begin(), f.perm.end());
    f.savedPlaced = m_placed;
    f.savedSeq = m_cur;
    f.savedCount = m_count;
    f.permuting = true;
    // Takes the first ordering Skip lets through; when none is left or permuting must stop, the
    // group is dropped and the next group tried.
    for (;;) {
      if (!Skip(f)) {
        StartPermutation(f);
        return true;
      }
      if (!ContinuePermuting(f) || !std::next_permutation(f.perm.begin(), f.perm.end())) break;
    }
    f.permuting = false;
  }
  return false;
}

// Each step enters the next queued atom, closes one ordering of a permuted group, or moves the top
// frame to its next group; a frame with no group left is popped, returning control to its parent
// frame.
void StereoSearch::Run(std::uint32_t start) {
  if (!Enter(start, kNone)) return;
  while (!m_stack.empty()) {
    SearchFrame& f = m_stack.back();
    if (f.nextCall < f.calls.size()) {
      const std::uint32_t x = f.calls[f.nextCall++];
      const std::uint32_t from = f.atom;
      Enter(x, from);  // may move the stack; f is not used again here
      continue;
    }
    if (f.permuting) {
      // One ordering has been searched to its end: the sequence becomes the best when the comparer
      // prefers it, then the next ordering Skip accepts is started.
      if (m_cmp.Better(m_best, m_cur)) m_best = m_cur;
      bool started = false;
      while (ContinuePermuting(f) && std::next_permutation(f.perm.begin(), f.perm.end())) {
        if (Skip(f)) continue;
        StartPermutation(f);
        started = true;
        break;
      }
      if (started) continue;
      f.permuting = false;
    }
    if (!NextGroup(f)) m_stack.pop_back();
  }
}

}  // namespace

// True with a complete order, each atom its own class; false when some component's rows have empty
// slots, in which case only the marks of 8 are cleared.
bool ZQSmilesWriteContext::BreakStereoTies() {
  const ZQMolBase& mol = Mol();
  // Component labels, numbered from 1 and indexed by atom index.
  std::vector<int> labels(atoms.size() + 1, 0);
  const int components = ZQLabelConnectedComponents(mol, labels.data());
  const std::uint32_t orderCount = static_cast<std::uint32_t>(order.size());
  ZQStereoSequenceComparer cmp(*this);
  std::vector<Seq> rows;
  // Atoms outside the current component or outside the order array stay placed, so a search never
  // enters them.
  std::vector<std::uint8_t> placed(atoms.size(), 1);
  Seq cur(orderCount, kNone), best(orderCount, kNone);
  for (int comp = 1; comp <= components; ++comp) {
    std::uint32_t p = kNone;
    for (std::uint32_t i = 0; i < orderCount; ++i)
      if (labels[order[i]] == comp) {
        p = i;
        break;
      }
    if (p == kNone) continue;
    // Every component atom in the stretch of the component's first class in the order array is
    // tried as a start; the stretch ends where the class id changes.
    const int k = atoms[order[p]].classId;
    Seq row(orderCount, kNone);
    // One try budget per component, shared by all its starts.
    std::uint32_t tries = 0;
    for (std::uint32_t q = p; q < orderCount && atoms[order[q]].classId == k; ++q) {
      const std::uint32_t s = order[q];
      if (labels[s] != comp) continue;
      if (tries >= ZQStereoTryLimit) break;
      std::fill(placed.begin(), placed.end(), 1);
      std::uint32_t n = 0;
      for (std::uint32_t a : order)
        if (labels[a] == comp) {
          placed[a] = 0;
          ++n;
        }
      std::fill(cur.begin(), cur.end(), kNone);
      std::fill(best.begin(), best.end(), kNone);
      std::uint32_t count = 0;
      StereoSearch search(*this, cmp, placed, n, cur, best, count, tries);
      search.Run(s);
      // Only a search that placed all n atoms counts; its best becomes the row for the first start
      // or when the comparer prefers it.
      if (count >= n) {
        if (q == p || cmp.Better(row, best)) row = best;
      }
    }
    rows.push_back(std::move(row));
  }
  // Bubble sort moving each row ahead of any row it beats, so components follow the comparer's
  // order.
  if (rows.size() > 1) {
    bool swapped = true;
    while (swapped) {
      swapped = false;
      for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        if (cmp.Better(rows[i], rows[i + 1])) {
          std::swap(rows[i], rows[i + 1]);
          swapped = true;
        }
    }
  }
  Seq all;
  all.reserve(orderCount);
  for (const Seq& row : rows)
    for (std::uint32_t a : row)
      if (a != kNone) all.push_back(a);
  // A row with empty slots leaves fewer atoms than the order array holds.
  if (all.size() != orderCount) {
    for (ZQSmilesAtomRecord& r : atoms)
      if (r.stereoMark == 8) r.stereoMark = 0;
    return false;
  }
  // The concatenated rows become the order; each atom's class id is its position, so the third
  // atom gets classId 2, and every class has size 1.
  order = all;
  for (std::uint32_t i = 0; i < orderCount; ++i) {
    ZQSmilesAtomRecord& r = atoms[order[i]];
    r.classSize = 1;
    r.classId = static_cast<int>(i);
    if (r.stereoMark == 8) r.stereoMark = 0;
  }
  return true;
}

}  // namespace ROVeza
