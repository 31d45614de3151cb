/*
 * Turns a molecule into SMILES text: canonical or in input order, and optionally with stereo,
 * isotopes, map numbers, attachments and R labels. ZQWriteSmilesString drives one shared
 * ZQSmilesWriteContext through fixed steps. First, hydrogens are folded into counts (or counted as
 * they stand) and R-group attachments are marked. Then the Writer orders the atoms and walks each
 * component depth first, derives stereo marks and bond directions from that walk, and writes the
 * text component by component. The walk leaves in each bond record the index of the atom that took
 * it and a visit number, and in each atom record a state and a visit number; every later step
 * reads the written order only from these, so the steps must run in this order.
 */
#include "chem/notation/smiles_writer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/cumulated_stereo.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/element_table.h"
#include "chem/perceive/implicit_hydrogens.h"
#include "chem/perceive/neighbour_queries.h"
#include "chem/perceive/ring_perception.h"
#include "system/error_handler.h"
#include "system/message_text.h"

namespace ROVeza {

// ---- hydrogens and attachments (context steps before ranking) ----

void ZQSmilesWriteContext::FoldHydrogens(bool isotopes, bool atomStereo, bool bondStereo) {
  // Each atom first gains its implicit hydrogens. A hydrogen atom is then folded into its
  // neighbour's count only when nothing about it must show in the text: no hydrogens of its own,
  // no kept map number, no charge, no kept isotope, one single bond, and no stereo that needs it
  // as an explicit atom. In H–H the first atom folds into the second, which then has a count of 1
  // and stays.
  for (std::uint32_t a : AtomOrder()) {
    ZQAtomBase* atom = Atom(a);
    atoms[a].hCount += atom->GetImplicitHCount();
    if (atoms[a].hCount != 0 || AtomicNumber(a) != 1) continue;
    if ((options & ZQSmilesMapNumbers) != 0 && atom->GetMapNumber() != 0) continue;
    if (atom->GetFormalCharge() != 0) continue;
    if (isotopes && atom->GetMass() != 0) continue;
    if (Degree(a) != 1 || atom->GetDegree() != 1) continue;
    const ZQSmilesEdge* e = EdgesBegin(a);
    if (BondOrderOf(e->bond) != 1) continue;
    const ZQAtomBase* nbr = Atom(e->nbr);
    if (atomStereo && ZQHydrogenNeededForAtomStereo(nbr)) continue;
    if (bondStereo && ZQHydrogenNeededForBondStereo(nbr)) continue;
    // The folded atom and its bond get states that keep the walk from starting at or crossing
    // them; the neighbour writes the hydrogen as part of its H count.
    atoms[a].state = ZQSmilesAtomFolded;
    atoms[e->nbr].hCount += 1;
    bonds[e->bond].state = ZQSmilesBondFolded;
  }
}

// A label is an atom with atomic number 0, a map number and exactly one neighbour. A label bonded
// to a non-label becomes an attachment, written later as an '&' closure on its neighbour rather
// than as an atom; two labels bonded to each other stay ordinary atoms.
void ZQSmilesWriteContext::MarkRGroupAttachments() {
  auto isLabel = [&](std::uint32_t a) {
    return AtomicNumber(a) == 0 && Atom(a)->GetMapNumber() != 0 && Degree(a) == 1;
  };
  for (std::uint32_t a : AtomOrder()) {
    if (!isLabel(a)) continue;
    const ZQSmilesEdge* e = EdgesBegin(a);
    if (isLabel(e->nbr)) continue;
    atoms[a].state = ZQSmilesAtomAttachment;
    bonds[e->bond].state = ZQSmilesBondAttachment;
  }
}

namespace {

// Most walked neighbours a stereo atom may have and still get a mark.
constexpr int kMaxStereoPairs = 6;

// Stores the decimal digits least significant first, then appends them in reverse: 305 fills "503"
// and appends "305". The do-while makes 0 still yield "0". Twenty-four characters hold the twenty
// digits of the largest 64-bit value.
void AppendUnsigned(std::string& text, unsigned long long v) {
  char buf[24];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) text += buf[--n];
}

// Swaps the direction codes 1 and 2; any other value, such as 0 or -1, comes back unchanged.
int Opposite(int direction) { return direction == 1 ? 2 : (direction == 2 ? 1 : direction); }

// Runs ordering, stereo and writing over the shared context; the optional array gets one (parent,
// atom) pair per written atom, in writing order.
class Writer {
 public:
  Writer(ZQSmilesWriteContext& ctx, ZQSmilesOrderPair* orderOut) : c(ctx), m_orderOut(orderOut) {}

  void OrderAtomsCanonically();
  void OrderAtomsAsInput();
  void AssignAtomStereoMarks();
  void AssignBondDirections();
  bool WriteComponents();

 private:
  void WalkAll();
  void Walk(std::uint32_t start);
  bool PreferBond(std::uint32_t a, std::uint32_t cand, std::uint32_t best) const;
  unsigned VisitedNbrCount(std::uint32_t a) const;
  bool IsComponentStart(std::uint32_t a) const;
  // Directions are stored as seen from the bond's begin atom, so reading or setting one from the
  // end atom swaps 1 and 2.
  int Out(std::uint32_t bond, std::uint32_t from) const {
    const int d = c.bonds[bond].direction;
    return c.BeginIdx(bond) == from ? d : Opposite(d);
  }
  void SetOut(std::uint32_t bond, std::uint32_t from, int direction) {
    c.bonds[bond].direction = c.BeginIdx(bond) == from ? direction : Opposite(direction);
  }
  bool DirectionsFrom(std::uint32_t start);
  bool HandleStereoBond(std::uint32_t x);
  std::uint32_t HighestRankedDirectedBond(std::uint32_t a, std::uint32_t x) const;
  void CopyBondDirection(std::uint32_t f, std::uint32_t x, std::uint32_t a);
  void PropagateBondDirection(std::uint32_t f, std::uint32_t x, std::uint32_t cEnd, std::uint32_t d);
  std::uint32_t ChooseBondDirections(std::uint32_t x, std::uint32_t a);
  bool WriteBranch(std::uint32_t root);
  bool AllocRingClosure(std::uint32_t bond, int& number);
  void AppendNumber(int k);

  ZQSmilesWriteContext& c;
  ZQSmilesOrderPair* m_orderOut;
  std::size_t m_orderCount = 0;
  std::vector<std::uint8_t> m_atomFlag, m_bondFlag;
  // Scratch vectors kept as members so their capacity is reused; each use clears them first.
  std::vector<std::uint32_t> m_walkStack, m_children, m_ring;
};

// The stereo tie break is tried only when stereo is present and ranking returned false. The
// neighbour-key tie break runs whenever the stereo tie break did not report success, which
// includes every molecule without stereo.
void Writer::OrderAtomsCanonically() {
  c.FillOrder(true);
  const bool ok = c.ComputeCanonicalRanks(c.options);
  bool done = false;
  if ((c.atomStereoPresent || c.bondStereoPresent) && !ok) done = c.BreakStereoTies();
  if (!done) c.BreakTies(ZQSmilesWriteContext::Key::Neighbours);
  WalkAll();
}

// Keeps the input order, except that a reaction's atoms are stably grouped by reaction part.
// Giving every atom its own class, numbered by position, makes the class-id tie break in
// PreferBond follow that order.
void Writer::OrderAtomsAsInput() {
  c.FillOrder(true);
  if (c.Mol().IsReaction()) {
    std::vector<unsigned> part(c.atoms.size(), 0);
    for (std::uint32_t a : c.order) part[a] = c.Atom(a)->GetReactionPart();
    std::stable_sort(c.order.begin(), c.order.end(),
                     [&](std::uint32_t x, std::uint32_t y) { return part[x] < part[y]; });
  }
  for (std::size_t i = 0; i < c.order.size(); ++i) {
    c.atoms[c.order[i]].classId = static_cast<int>(i);
    c.atoms[c.order[i]].classSize = 1;
  }
  WalkAll();
}

// Counters start at 1, so every walked atom and bond gets a positive visit number, which the visit
// > 0 tests elsewhere rely on. An atom still unvisited when its turn comes starts a new component,
// so each walk begins at its component's first atom in the order.
void Writer::WalkAll() {
  c.nextAtomVisit = 1;
  c.nextBondVisit = 1;
  for (std::uint32_t a : c.order) {
    if (c.atoms[a].state != ZQSmilesAtomUnvisited) continue;
    c.atoms[a].state = ZQSmilesAtomVisited;
    c.atoms[a].visit = c.nextAtomVisit++;
    Walk(a);
  }
}

// Counts only neighbours whose state is exactly Visited.
unsigned Writer::VisitedNbrCount(std::uint32_t a) const {
  unsigned n = 0;
  for (const ZQSmilesEdge* e = c.EdgesBegin(a); e != c.EdgesEnd(a); ++e)
    if (c.atoms[e->nbr].state == ZQSmilesAtomVisited) ++n;
  return n;
}

// True when bond cand should be taken before best from atom a. The keys, in order: a bond to an
// already reached atom (a ring closure), then the higher bond weight, then a ring bond over a
// chain bond, then among ring bonds the far atom with more visited neighbours, and last the lower
// class id. Taking closures first means a ring bond is taken by whichever of its atoms is reached
// later.
bool Writer::PreferBond(std::uint32_t a, std::uint32_t cand, std::uint32_t best) const {
  const std::uint32_t cn = c.OtherEnd(cand, a);
  const std::uint32_t bn = c.OtherEnd(best, a);
  const bool cv = c.atoms[cn].state != ZQSmilesAtomUnvisited;
  const bool bv = c.atoms[bn].state != ZQSmilesAtomUnvisited;
  if (cv && !bv) return true;
  if (!cv && bv) return false;
  const int cw = c.BondWeight(cand), bw = c.BondWeight(best);
  if (cw != bw) return cw > bw;
  const bool cr = c.BondInRing(cand), br = c.BondInRing(best);
  if (cr && !br) return true;
  if (br && !cr) return false;
  if (cr && br) {
    const unsigned x = VisitedNbrCount(cn), y = VisitedNbrCount(bn);
    if (x != y) return x > y;
  }
  return c.atoms[cn].classId < c.atoms[bn].classId;
}

// Depth-first walk with an explicit stack: an atom with several candidate
// bonds stays on the stack under the atom it descends to; with one
// candidate the walk moves on in its place.
void Writer::Walk(std::uint32_t start) {
  std::vector<std::uint32_t>& stack = m_walkStack;
  stack.clear();
  stack.push_back(start);
  while (!stack.empty()) {
    const std::uint32_t a = stack.back();
    std::uint32_t best = ZQSmilesWriteContext::kNone;
    unsigned candidates = 0;
    for (const ZQSmilesEdge* e = c.EdgesBegin(a); e != c.EdgesEnd(a); ++e) {
      if (c.bonds[e->bond].state != ZQSmilesBondFree) continue;
      ++candidates;
      if (best == ZQSmilesWriteContext::kNone || PreferBond(a, e->bond, best)) best = e->bond;
    }
    if (candidates == 0) {
      stack.pop_back();
      continue;
    }
    // The bond's state becomes the index of the atom that took it. Later steps compare this state
    // with atom indices to tell parent bonds, child bonds and ring closures apart.
    c.bonds[best].state = static_cast<int>(a);
    c.bonds[best].visit = c.nextBondVisit++;
    const std::uint32_t n = c.OtherEnd(best, a);
    // An already reached far atom makes this a ring-closure bond: nothing is pushed, and the atom
    // is dropped once this was its last free bond.
    if (c.atoms[n].state != ZQSmilesAtomUnvisited) {
      if (candidates == 1) stack.pop_back();
      continue;
    }
    c.atoms[n].state = ZQSmilesAtomVisited;
    c.atoms[n].visit = c.nextAtomVisit++;
    if (candidates == 1)
      stack.back() = n;
    else
      stack.push_back(n);
  }
}

// True when no neighbour has a smaller positive visit number, which holds only for the atom its
// component's text opens with; folded hydrogens and attachments, never walked, are ignored.
bool Writer::IsComponentStart(std::uint32_t a) const {
  const int v = c.atoms[a].visit;
  for (const ZQSmilesEdge* e = c.EdgesBegin(a); e != c.EdgesEnd(a); ++e) {
    const int nv = c.atoms[e->nbr].visit;
    if (nv > 0 && nv < v) return false;
  }
  return true;
}

// For each stereo atom, lists its walked neighbours in the order the text names them and asks the
// atom for its stereo value relative to that list.
void Writer::AssignAtomStereoMarks() {
  const int bondCount = static_cast<int>(c.bonds.size());
  for (std::uint32_t a : c.AtomOrder()) {
    if (!c.AtomHasStereo(a)) continue;
    struct Pair {
      std::uint32_t atom;
      long long key;
    };
    Pair pairs[kMaxStereoPairs];
    int n = 0;
    bool tooMany = false;
    for (const ZQSmilesEdge* e = c.EdgesBegin(a); e != c.EdgesEnd(a); ++e) {
      const ZQSmilesBondRecord& br = c.bonds[e->bond];
      if (br.visit <= 0) continue;
      long long key = br.visit;
      // The key is the bond's visit number, but a bond the atom took to a later-visited neighbour
      // (a child) gets twice the bond count added. This sorts children after the parent and
      // ring-closure bonds whatever their visit numbers: with 10 bonds, a child bond visited 4th
      // keys 24 and follows a closure bond visited 7th.
      if (br.state == static_cast<int>(a) && c.atoms[a].visit < c.atoms[e->nbr].visit) key += 2LL * bondCount;
      if (n == kMaxStereoPairs) {
        tooMany = true;
        break;
      }
      pairs[n++] = {e->nbr, key};
    }
    // An atom with more written neighbours than the pair buffer holds gets
    // no mark.
    if (tooMany || n < 2) continue;
    std::stable_sort(pairs, pairs + n, [](const Pair& x, const Pair& y) { return x.key < y.key; });
    std::vector<ZQAtomBase*> list;
    for (int i = 0; i < n; ++i) list.push_back(c.Atom(pairs[i].atom));
    bool inserted = false;
    const bool start = IsComponentStart(a);
    for (const ZQSmilesEdge* e = c.EdgesBegin(a); e != c.EdgesEnd(a); ++e) {
      // A folded hydrogen's bond was never walked. Such a hydrogen is named first at the atom that
      // opens its component and right after the preceding atom elsewhere; only the first one found
      // is placed.
      if (c.bonds[e->bond].visit > 0 || c.AtomicNumber(e->nbr) != 1) continue;
      if (start)
        list.insert(list.begin(), c.Atom(e->nbr));
      else
        list.insert(list.begin() + 1, c.Atom(e->nbr));
      inserted = true;
      break;
    }
    // Only values 2 and 3 give a mark; the label writer turns 2 into "@@" and 3 into "@".
    unsigned v = c.Atom(a)->GetStereo(list, ZQTagAtomStereo);
    if (v != 2 && v != 3) continue;
    // When no hydrogen atom was placed, a single implicit hydrogen at a component's opening atom
    // still comes first in the text, so the value found without it is flipped.
    if (!inserted && c.Atom(a)->GetImplicitHCount() == 1 && start) v = v == 2 ? 3 : 2;
    c.atoms[a].stereoMark = static_cast<int>(v);
  }
}

// Among a's bonds other than x whose direction is not -1, picks the one whose far atom has the
// highest class id; kNone when there is none.
std::uint32_t Writer::HighestRankedDirectedBond(std::uint32_t a, std::uint32_t x) const {
  std::uint32_t best = ZQSmilesWriteContext::kNone;
  for (const ZQSmilesEdge* e = c.EdgesBegin(a); e != c.EdgesEnd(a); ++e) {
    if (e->bond == x || c.bonds[e->bond].direction == -1) continue;
    if (best == ZQSmilesWriteContext::kNone ||
        c.atoms[e->nbr].classId > c.atoms[c.OtherEnd(best, a)].classId)
      best = e->bond;
  }
  return best;
}

// Gives every other non-double bond of a, seen from a, the opposite of f's direction seen from a,
// which puts the two substituents on opposite sides.
void Writer::CopyBondDirection(std::uint32_t f, std::uint32_t x, std::uint32_t a) {
  const int v = Opposite(Out(f, a));
  for (const ZQSmilesEdge* e = c.EdgesBegin(a); e != c.EdgesEnd(a); ++e) {
    if (e->bond == x || e->bond == f || c.BondOrderOf(e->bond) == 2) continue;
    SetOut(e->bond, a, v);
  }
}

// Sets the bonds at the far end d from f's direction as seen from cEnd. A bond keeps that code
// unless x's stereo between f's far atom r and this neighbour is trans, in which case it gets the
// opposite code.
void Writer::PropagateBondDirection(std::uint32_t f, std::uint32_t x, std::uint32_t cEnd,
                                    std::uint32_t d) {
  const std::uint32_t r = c.OtherEnd(f, cEnd);
  for (const ZQSmilesEdge* e = c.EdgesBegin(d); e != c.EdgesEnd(d); ++e) {
    if (e->bond == x || c.BondOrderOf(e->bond) == 2) continue;
    int v = Out(f, cEnd);
    const std::vector<ZQAtomBase*> refs{c.Atom(r), c.Atom(e->nbr)};
    if (c.Bond(x)->GetStereo(refs, ZQTagBondStereo) == ZQBondStereoTrans) v = Opposite(v);
    SetOut(e->bond, d, v);
  }
}

// Used when neither end has a directed bond. Takes the first and last single bonds at a other than
// x, skipping folded hydrogens; the one visited first gets direction 1 from a and the other gets
// 2. Returns the bond given 1, or kNone when a has no such bond.
std::uint32_t Writer::ChooseBondDirections(std::uint32_t x, std::uint32_t a) {
  std::uint32_t p = ZQSmilesWriteContext::kNone, q = ZQSmilesWriteContext::kNone;
  for (const ZQSmilesEdge* e = c.EdgesBegin(a); e != c.EdgesEnd(a); ++e) {
    if (e->bond == x || c.BondOrderOf(e->bond) != 1) continue;
    if (c.AtomicNumber(e->nbr) == 1 && c.bonds[e->bond].state == ZQSmilesBondFolded) continue;
    if (p == ZQSmilesWriteContext::kNone)
      p = e->bond;
    else
      q = e->bond;
  }
  if (p == ZQSmilesWriteContext::kNone) return ZQSmilesWriteContext::kNone;
  std::uint32_t one = p, two = q;
  if (q != ZQSmilesWriteContext::kNone && c.bonds[q].visit <= c.bonds[p].visit) {
    one = q;
    two = p;
  }
  SetOut(one, a, 1);
  if (two != ZQSmilesWriteContext::kNone) SetOut(two, a, 2);
  return one;
}

// Handles one bond of the pass when it is a stereo double bond; false when
// the pass from the current atom must stop (the bond through which it was
// reached then loses its direction).
bool Writer::HandleStereoBond(std::uint32_t x) {
  if (c.BondOrderOf(x) != 2 || !c.Bond(x)->HasStereoSpecified(ZQTagBondStereo)) return true;
  // The marks go on the bonds of the double bond's ends, or of the end
  // atoms of the cumulated chain whose middle bond it is (the chain's own
  // bonds are double and take none).
  const ZQStereoEnds ends = ZQDoubleBondStereoEnds(*c.Bond(x));
  // Some bonds get no marks and do not stop the pass: those whose ends cannot be found or lie
  // outside the context, lack a single bond or hydrogen, sit in a ring of at most 7 atoms, or have
  // an end with more than three connections.
  if (ends.begin == nullptr || ends.end == nullptr) return true;
  const std::uint32_t b = ends.begin->GetIdx(), e = ends.end->GetIdx();
  if (b >= c.atoms.size() || e >= c.atoms.size()) return true;
  if (!ZQHasSingleBondOrHydrogen(c.Atom(b)) || !ZQHasSingleBondOrHydrogen(c.Atom(e))) return true;
  if (c.BondInRing(x) && ZQMinRingThroughBond(c.Bond(x)) <= 7) return true;
  if (c.Atom(b)->GetConnectivity() > 3 || c.Atom(e)->GetConnectivity() > 3) return true;
  std::uint32_t cc = b, d = e;
  // cc is the end visited first, so its directions are read or set before d's.
  if (c.atoms[e].visit < c.atoms[b].visit) std::swap(cc, d);
  const std::uint32_t f = HighestRankedDirectedBond(cc, x);
  const std::uint32_t g = HighestRankedDirectedBond(d, x);
  // Directions already fixed at both ends cannot both be honoured, so a warning is issued and the
  // pass from this atom stops.
  if (f != ZQSmilesWriteContext::kNone && g != ZQSmilesWriteContext::kNone) {
    ZQSystem::ZQGlobalErrorHandler.Warning("bond stereochemistry may be assigned incorrectly for molecule %s",
                                           ZQSystem::ZQMessageText(c.Mol().GetTitle()).c_str());
    return false;
  }
  // When one end is already directed, that direction is mirrored across that end and then carried
  // over to the other end.
  if (f != ZQSmilesWriteContext::kNone) {
    CopyBondDirection(f, x, cc);
    PropagateBondDirection(f, x, cc, d);
  } else if (g != ZQSmilesWriteContext::kNone) {
    CopyBondDirection(g, x, d);
    PropagateBondDirection(g, x, d, cc);
  } else {
    const std::uint32_t h = ChooseBondDirections(x, cc);
    // With no single bond at the first end to carry a direction, the pass stops here.
    if (h == ZQSmilesWriteContext::kNone) return false;
    PropagateBondDirection(h, x, cc, d);
  }
  return true;
}

// The direction pass from one atom, with an explicit stack in place of the
// recursion into each bond's far atom.
bool Writer::DirectionsFrom(std::uint32_t start) {
  // One frame per atom being expanded. Its block of lists holds its unflagged bonds sorted by
  // visit number, and next indexes the bond to take.
  struct Frame {
    std::uint32_t atom;
    std::size_t listStart, listEnd, next;
    std::uint32_t via;  // bond through which the frame was entered
  };
  std::vector<std::uint32_t> lists;
  std::vector<Frame> stack;
  // Flags the atom and pushes a frame for it. A hydrogen atom is flagged but never expanded, which
  // the false result tells the caller.
  auto enter = [&](std::uint32_t a, std::uint32_t via) -> bool {
    m_atomFlag[a] = 1;
    if (c.AtomicNumber(a) == 1) return false;
    Frame f{a, lists.size(), 0, 0, via};
    for (const ZQSmilesEdge* e = c.EdgesBegin(a); e != c.EdgesEnd(a); ++e)
      if (m_bondFlag[e->bond] == 0) lists.push_back(e->bond);
    f.listEnd = lists.size();
    f.next = f.listStart;
    // Bonds are taken in walk order, so a stereo bond met earlier in the text fixes directions
    // that later ones must copy.
    std::stable_sort(lists.begin() + static_cast<std::ptrdiff_t>(f.listStart), lists.end(),
                     [&](std::uint32_t x, std::uint32_t y) { return c.bonds[x].visit < c.bonds[y].visit; });
    stack.push_back(f);
    return true;
  };
  enter(start, ZQSmilesWriteContext::kNone);
  bool returning = false;
  bool childResult = true;
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (returning) {
      returning = false;
      // Back in the parent frame: a child that stopped leaves the bond into it with direction -1,
      // which HighestRankedDirectedBond then ignores.
      const std::uint32_t x = lists[f.next - 1];
      if (!childResult) c.bonds[x].direction = -1;
    }
    if (f.next == f.listEnd) {
      childResult = true;
      // A frame's bonds are the last block of lists, since frames pushed later lie above, so
      // trimming to its start pops them.
      lists.resize(f.listStart);
      stack.pop_back();
      returning = true;
      continue;
    }
    const std::uint32_t x = lists[f.next++];
    // A stereo bond that stops the pass ends this frame with false; the parent then clears the
    // bond through which this atom was entered.
    if (!HandleStereoBond(x)) {
      childResult = false;
      lists.resize(f.listStart);
      stack.pop_back();
      returning = true;
      continue;
    }
    // Flagging before entering keeps the far atom's list from taking this bond again.
    m_bondFlag[x] = 1;
    const std::uint32_t far = c.OtherEnd(x, f.atom);
    if (!enter(far, x)) {
      // A hydrogen answers true at once.
      returning = true;
      childResult = true;
    }
  }
  // The root frame's result is dropped; the function returns true in every case.
  return true;
}

// Starts a pass at each atom, in order, that no earlier pass has flagged, so each component is
// covered.
void Writer::AssignBondDirections() {
  m_atomFlag.assign(c.atoms.size(), 0);
  m_bondFlag.assign(c.bonds.size(), 0);
  for (std::uint32_t a : c.order)
    if (m_atomFlag[a] == 0) DirectionsFrom(a);
}

// Closure numbers above 9 need the two-digit form: 7 writes "7" and 12 writes "%12".
void Writer::AppendNumber(int k) {
  if (k > 9) c.text += '%';
  AppendUnsigned(c.text, static_cast<unsigned>(k));
}

// The first nine closures of a component take 1 to 9 in turn, even when lower numbers have been
// freed. After that, the lowest free number from 1 to 99 is reused, with -1 marking a free slot.
// Returns false when all 99 are open. Example: after 1 to 9 have been handed out and 3 has closed,
// the next closure gets 3.
bool Writer::AllocRingClosure(std::uint32_t bond, int& number) {
  int k = 0;
  if (c.ringClosureCounter < 9) {
    k = ++c.ringClosureCounter;
  } else {
    for (int s = 1; s <= 99; ++s)
      if (c.ringClosures[s] == -1) {
        k = s;
        break;
      }
  }
  if (k == 0) return false;
  c.ringClosures[k] = static_cast<int>(bond);
  number = k;
  return true;
}

// Writes the component rooted at root without recursion. A pending atom gets its label,
// attachments and ring digits written and its children pushed as a frame. Each frame then writes
// its children, all but the last inside parentheses.
bool Writer::WriteBranch(std::uint32_t root) {
  // Frames of atoms whose children are being written; closeParen tells that
  // a ")" follows when the frame's chain ends.
  struct Frame {
    std::size_t childStart, childEnd, next;
    std::uint32_t atom;
    bool closeParen;
  };
  std::vector<std::uint32_t>& children = m_children;
  children.clear();
  std::vector<Frame> stack;
  std::vector<std::uint32_t>& ring = m_ring;
  std::uint32_t pending = root;
  std::uint32_t pendingParent = ZQSmilesWriteContext::kNone;
  bool pendingParen = false;
  const unsigned opts = c.options;
  for (;;) {
    if (pending != ZQSmilesWriteContext::kNone) {
      const std::uint32_t a = pending;
      pending = ZQSmilesWriteContext::kNone;
      // Each atom is recorded with the atom it was written after; a component's first atom is
      // recorded with nullptr.
      if (m_orderOut != nullptr)
        m_orderOut[m_orderCount++] = {pendingParent == ZQSmilesWriteContext::kNone ? nullptr : c.Atom(pendingParent),
                                      c.Atom(a)};
      ZQSmilesWriteAtomLabel(c.text, *c.Atom(a), c.atoms[a].hCount, c.atoms[a].stereoMark, opts);
      // Attachments, smallest map number first.
      if ((opts & ZQSmilesAttachments) != 0) {
        // Repeatedly picks the smallest map number above the last one written, so attachments come
        // out in ascending order; a number above 99 fails the whole write.
        unsigned last = 0;
        for (;;) {
          std::uint32_t pick = ZQSmilesWriteContext::kNone;
          unsigned pickMap = 0;
          for (const ZQSmilesEdge* e = c.EdgesBegin(a); e != c.EdgesEnd(a); ++e) {
            if (c.bonds[e->bond].state != ZQSmilesBondAttachment) continue;
            const unsigned m = c.Atom(e->nbr)->GetMapNumber();
            if (m > last && (pick == ZQSmilesWriteContext::kNone || m < pickMap)) {
              pick = e->bond;
              pickMap = m;
            }
          }
          if (pick == ZQSmilesWriteContext::kNone) break;
          if (pickMap > 99) {
            ZQSystem::ZQGlobalErrorHandler.Warning("attachment number %u too large for SMILES", pickMap);
            return false;
          }
          c.text += '&';
          ZQSmilesWriteBondSymbol(c.text, *c.Bond(pick), Out(pick, a), opts);
          AppendNumber(static_cast<int>(pickMap));
          last = pickMap;
        }
      }
      auto byVisit = [&](std::uint32_t x, std::uint32_t y) { return c.bonds[x].visit < c.bonds[y].visit; };
      // Ring closures to close here.
      ring.clear();
      // A bond this atom took to an already written atom is a ring closure ending here. Its number
      // is looked up in ringClosures, written without a bond symbol, and freed.
      for (const ZQSmilesEdge* e = c.EdgesBegin(a); e != c.EdgesEnd(a); ++e)
        if (c.bonds[e->bond].state == static_cast<int>(a) && c.atoms[e->nbr].state == ZQSmilesAtomWritten)
          ring.push_back(e->bond);
      std::sort(ring.begin(), ring.end(), byVisit);
      for (std::uint32_t b : ring)
        for (int k = 1; k <= 99; ++k)
          if (c.ringClosures[k] == static_cast<int>(b)) {
            c.ringClosures[k] = -1;
            AppendNumber(k);
            break;
          }
      // Ring closures to open here.
      ring.clear();
      // A bond taken by another atom toward this one, while that atom is not yet written, opens a
      // ring closure here: the bond symbol and a newly allocated number are written.
      for (const ZQSmilesEdge* e = c.EdgesBegin(a); e != c.EdgesEnd(a); ++e) {
        const int s = c.bonds[e->bond].state;
        if (s >= 0 && s != static_cast<int>(a) && c.atoms[e->nbr].state == ZQSmilesAtomVisited)
          ring.push_back(e->bond);
      }
      std::sort(ring.begin(), ring.end(), byVisit);
      for (std::uint32_t b : ring) {
        ZQSmilesWriteBondSymbol(c.text, *c.Bond(b), Out(b, a), opts);
        int k = 0;
        if (!AllocRingClosure(b, k)) {
          ZQSystem::ZQGlobalErrorHandler.Warning("too many open ring closures in SMILES of molecule %s",
                                                 ZQSystem::ZQMessageText(c.Mol().GetTitle()).c_str());
          return false;
        }
        AppendNumber(k);
      }
      // Children in the order taken.
      Frame f{children.size(), 0, 0, a, pendingParen};
      // Children are the bonds this atom took to atoms not yet written, sorted by visit number,
      // which is the order the walk descended.
      for (const ZQSmilesEdge* e = c.EdgesBegin(a); e != c.EdgesEnd(a); ++e)
        if (c.bonds[e->bond].state == static_cast<int>(a) && c.atoms[e->nbr].state == ZQSmilesAtomVisited)
          children.push_back(e->bond);
      f.childEnd = children.size();
      f.next = f.childStart;
      std::sort(children.begin() + static_cast<std::ptrdiff_t>(f.childStart), children.end(), byVisit);
      stack.push_back(f);
    }
    if (stack.empty()) return true;
    Frame& f = stack.back();
    // Once all children are written, the parenthesis this frame's chain opened with, if any, is
    // closed.
    if (f.next == f.childEnd) {
      if (f.closeParen) c.text += ')';
      children.resize(f.childStart);
      stack.pop_back();
      continue;
    }
    const std::uint32_t b = children[f.next++];
    const std::uint32_t child = c.OtherEnd(b, f.atom);
    c.atoms[child].state = ZQSmilesAtomWritten;
    pendingParent = f.atom;
    // A child with siblings still to come is written as a branch inside parentheses, which its own
    // chain closes.
    if (f.next < f.childEnd) {
      c.text += '(';
      ZQSmilesWriteBondSymbol(c.text, *c.Bond(b), Out(b, f.atom), opts);
      pendingParen = true;
    } else {
      // The last child continues the chain in place of this frame.
      ZQSmilesWriteBondSymbol(c.text, *c.Bond(b), Out(b, f.atom), opts);
      // The last child continues the chain without brackets and takes over this frame's duty to
      // close a parenthesis. For C(O)N, O becomes a branch and N continues the chain after ")".
      pendingParen = f.closeParen;
      children.resize(f.childStart);
      stack.pop_back();
    }
    pending = child;
  }
}

// Each atom still Visited in the order is the first atom of a component not yet written, and roots
// one WriteBranch. In a reaction, '>' is added for each reaction part passed, and components of
// the same part are joined by '.'.
bool Writer::WriteComponents() {
  const bool reaction = c.Mol().IsReaction();
  unsigned part = reaction ? 1 : 0;
  bool needDot = false;
  for (std::uint32_t r : c.order) {
    if (c.atoms[r].state != ZQSmilesAtomVisited) continue;
    const unsigned rp = c.Atom(r)->GetReactionPart();
    while (part < rp) {
      c.text += '>';
      ++part;
      needDot = false;
    }
    // Closure numbering restarts with each component.
    c.ringClosureCounter = 0;
    if (needDot) c.text += '.';
    c.atoms[r].state = ZQSmilesAtomWritten;
    if (!WriteBranch(r)) return false;
    needDot = true;
  }
  // Completes a reaction that ended before its last part: stopping at part 1 adds ">>" and
  // stopping at part 2 adds ">".
  if (part == 1) c.text += ">>";
  if (part == 2) c.text += '>';
  return true;
}

}  // namespace

// ---- labels and bond symbols ----

void ZQSmilesWriteAtomLabel(std::string& text, const ZQAtomBase& atom, unsigned h, int s, unsigned options) {
  char buf[64];
  const unsigned z = atom.GetAtomicNumber();
  // For atomic number 0, an R label "[R<map>]" or a name of up to 12 characters in brackets takes
  // precedence when the options ask for them.
  if (z == 0) {
    const unsigned map = atom.GetMapNumber();
    if ((options & ZQSmilesRLabels) != 0 && map != 0) {
      std::snprintf(buf, sizeof buf, "[R%u]", map);
      text += buf;
      return;
    }
    const char* name = atom.GetName();
    if ((options & ZQSmilesAtomNames) != 0 && name != nullptr && name[0] != '\0') {
      std::snprintf(buf, sizeof buf, "[%.12s]", name);
      text += buf;
      return;
    }
  }
  const unsigned iso = (options & ZQSmilesIsotopes) != 0 ? atom.GetMass() : 0;
  const unsigned map = (options & ZQSmilesMapNumbers) != 0 ? atom.GetMapNumber() : 0;
  const int charge = atom.GetFormalCharge();
  char symbol[16];
  bool lowered = false;
  // An atom without an element symbol is written as "#<number>", or as "*" for atomic number 0.
  // Aromatic atoms are lowercased unless Kekulé output is asked for.
  const char* sym = z == 0 ? "" : ZQElementSymbolByNumber(z);
  if (sym == nullptr || sym[0] == '\0') {
    if (z != 0)
      std::snprintf(symbol, sizeof symbol, "#%u", z);
    else
      std::snprintf(symbol, sizeof symbol, "*");
  } else {
    std::size_t k = 0;
    for (; sym[k] != '\0' && k + 1 < sizeof symbol; ++k) symbol[k] = sym[k];
    symbol[k] = '\0';
    if (atom.IsAromatic() && (options & ZQSmilesKekule) == 0) {
      if (symbol[0] >= 'A' && symbol[0] <= 'Z') symbol[0] = static_cast<char>(symbol[0] - 'A' + 'a');
      lowered = true;
    }
  }
  // A stereo mark is dropped on an atom with two or more hydrogens.
  if (h > 1) s = 0;
  // Isotope, charge, stereo or map always need brackets; otherwise brackets depend on element,
  // valence v and hydrogen count h. For example, carbon with v 4 is written bare while carbon with
  // v 3 is bracketed, and an aromatic nitrogen with v 3 and one hydrogen gives "[nH]".
  bool brackets = iso != 0 || charge != 0 || s != 0 || map != 0;
  if (!brackets) {
    const unsigned v = atom.GetValence();
    switch (z) {
      case 0:
        brackets = h > 0;
        break;
      case 5:
        brackets = v < 3 || (v > 3 && h > 0);
        break;
      case 6:
        brackets = v < 4 || (v > 4 && h > 0);
        break;
      case 7:
      case 15:
        if (v == 3)
          brackets = lowered && h > 0;
        else if (v == 5)
          brackets = h > 1;
        else if (v > 5)
          brackets = h > 0;
        else
          brackets = true;
        break;
      case 8:
        brackets = v < 2 || (v > 2 && h > 0);
        break;
      case 16:
        if (v == 2)
          brackets = false;
        else if (v == 4 || v == 6)
          brackets = h > 1;
        else if (v > 6)
          brackets = h > 0;
        else
          brackets = true;
        break;
      case 9:
      case 17:
      case 35:
      case 53:
        brackets = v == 0 || (v > 1 && h > 0);
        break;
      default:
        brackets = true;
        break;
    }
  }
  // The bracket-H option brackets every atom that carries hydrogens.
  if ((options & ZQSmilesBracketH) != 0 && h > 0) brackets = true;
  if (!brackets) {
    if (lowered)
      text += symbol[0];
    else
      text += symbol;
    return;
  }
  // Bracket content comes in a fixed order: isotope, symbol, stereo, H count, charge, map. A
  // carbon with mass 13, mark 3, one hydrogen, charge -1 and map 4 gives "[13C@H-:4]".
  text += '[';
  if (iso > 0) AppendUnsigned(text, iso);
  text += symbol;
  if (s != 0) {
    text += '@';
    if (s == 2) text += '@';
  }
  if (h == 1) {
    text += 'H';
  } else if (h > 1) {
    text += 'H';
    AppendUnsigned(text, h);
  }
  if (charge == 1) {
    text += '+';
  } else if (charge > 1) {
    text += '+';
    AppendUnsigned(text, static_cast<unsigned>(charge));
  } else if (charge == -1) {
    text += '-';
  } else if (charge < -1) {
    text += '-';
    // Negating in long long keeps the most negative int from overflowing.
    AppendUnsigned(text, static_cast<unsigned>(-static_cast<long long>(charge)));
  }
  if (map != 0) {
    text += ':';
    AppendUnsigned(text, map);
  }
  text += ']';
}

// Direction codes win over the bond order: 1 writes a backslash and 2 a slash. Otherwise aromatic
// bonds are written bare unless Kekulé output is asked for.
void ZQSmilesWriteBondSymbol(std::string& text, const ZQBondBase& bond, int direction, unsigned options) {
  if (direction == 1) {
    text += '\\';
    return;
  }
  if (direction == 2) {
    text += '/';
    return;
  }
  const bool kekule = (options & ZQSmilesKekule) != 0;
  if (bond.IsAromatic() && !kekule) return;
  switch (bond.GetOrder()) {
    case 2:
      text += '=';
      return;
    case 3:
      text += '#';
      return;
    case 4:
      text += '$';
      return;
    case 1: {
      // Single bonds are implicit. A "-" is written only when both atoms are aromatic and the bond
      // is in a ring or neither atom is, so a chain bond joining two aromatic ring atoms stays
      // bare.
      if (kekule) return;
      const ZQAtomBase* b = bond.GetBeginAtom();
      const ZQAtomBase* e = bond.GetEndAtom();
      if (b == nullptr || e == nullptr || !b->IsAromatic() || !e->IsAromatic()) return;
      if (bond.IsInRing() || (!b->IsInRing() && !e->IsInRing())) text += '-';
      return;
    }
    default:
      return;
  }
}

// ---- entry points ----

bool ZQWriteSmilesString(std::string& text, const ZQMolBase& mol, unsigned options, ZQSmilesOrderPair* order) {
  // The text is cleared first and stays empty on failure. The optional order array must hold
  // AtomIdxLimit entries; it is cleared here and again on failure.
  text.clear();
  options &= ZQSmilesOptionMask;
  if (order != nullptr)
    for (unsigned i = 0; i < mol.AtomIdxLimit(); ++i) order[i] = {nullptr, nullptr};
  // A molecule without atoms gives empty text and true.
  if (mol.AtomCount() == 0) return true;
  ZQSmilesWriteContext ctx(mol, options);
  // Hydrogen folding and attachment marking must come before ordering, because the walk only
  // follows free bonds and only starts at unvisited atoms.
  if ((options & ZQSmilesExplicitH) != 0)
    ctx.CountHydrogensAsIs();
  else
    ctx.FoldHydrogens((options & ZQSmilesIsotopes) != 0, (options & ZQSmilesAtomStereo) != 0,
                      (options & ZQSmilesBondStereo) != 0);
  if ((options & ZQSmilesAttachments) != 0) ctx.MarkRGroupAttachments();
  Writer writer(ctx, order);
  if ((options & ZQSmilesCanonical) != 0)
    writer.OrderAtomsCanonically();
  else
    writer.OrderAtomsAsInput();
  // Stereo marks and bond directions read the visit numbers the ordering walk left, so they run
  // after it and before writing.
  if (ctx.atomStereoPresent) writer.AssignAtomStereoMarks();
  if (ctx.bondStereoPresent) writer.AssignBondDirections();
  if (!writer.WriteComponents()) {
    if (order != nullptr)
      for (unsigned i = 0; i < mol.AtomIdxLimit(); ++i) order[i] = {nullptr, nullptr};
    return false;
  }
  // The built text replaces the caller's text only on success.
  text.swap(ctx.text);
  return true;
}

// These wrappers pass fixed option sets to ZQWriteSmilesString and add nothing else.
bool ZQWriteCanonicalSmiles(std::string& text, const ZQMolBase& mol) { return ZQWriteSmilesString(text, mol, 0x64); }

bool ZQWriteCanonicalIsomericSmiles(std::string& text, const ZQMolBase& mol) {
  return ZQWriteSmilesString(text, mol, 0x7d);
}

bool ZQWriteMappedSmiles(std::string& text, const ZQMolBase& mol, ZQSmilesOrderPair* order) {
  return ZQWriteSmilesString(text, mol, 0x24, order);
}

// Two molecules match only when both canonical texts are written, non-empty and equal, so two
// empty molecules never match.
bool ZQSameMoleculeBySmiles(const ZQMolBase& first, const ZQMolBase& second) {
  std::string a, b;
  if (!ZQWriteCanonicalSmiles(a, first) || !ZQWriteCanonicalSmiles(b, second)) return false;
  return !a.empty() && !b.empty() && a == b;
}

// True when any atom has stereo of any kind specified.
bool ZQMolHasAtomStereo(const ZQMolBase& mol) {
  bool any = false;
  ZQForEachAtomOfMol(mol, [&](ZQAtomBase* a) { any = any || a->HasStereoSpecified(ZQTagAnyStereo); });
  return any;
}

// True when any bond has stereo of any kind specified.
bool ZQMolHasBondStereo(const ZQMolBase& mol) {
  bool any = false;
  ZQForEachBondOfMol(mol, [&](ZQBondBase* b) { any = any || b->HasStereoSpecified(ZQTagAnyStereo); });
  return any;
}

// Predicates testing stereo of the stored kind on an atom or bond, or a bond of the stored order.
bool ZQHasAtomStereoSpecified::operator()(const ZQAtomBase& atom) const { return atom.HasStereoSpecified(m_kind); }

bool ZQHasBondStereoSpecified::operator()(const ZQBondBase& bond) const { return bond.HasStereoSpecified(m_kind); }

bool ZQHasOrder::operator()(const ZQBondBase& bond) const { return bond.GetOrder() == m_order; }

}  // namespace ROVeza
