/*
 * Names ring systems that are not single rings, working on a ring copy whose atoms carry map
 * numbers into the NamingContext. NameComplexRing tries the complex-ring table, then the parent
 * table on a saturated copy, and then chooses by shape. A system with one bond more than atoms is
 * a simple spiro, a fused bicycle or a von Baeyer bicycle; the rest go to the polyspiro or
 * spiro-union namers and last to the numbering table. Each namer gathers candidate numberings as
 * map-number/locant lists and lets NumberByLowestLocants choose one. Only after that is the stem
 * built, because SkeletonUnsaturationEnding reads the locants from context.atoms. Systems left
 * unnamed are counted in NamingSeamUseCounts with their key.
 */
#include "iupac/polycycle_names.h"

#include <algorithm>
#include <cstdio>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_copy.h"
#include "chem/model/mol_impl.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/neighbour_queries.h"
#include "iupac/fusion_names.h"
#include "iupac/monocycle_names.h"
#include "iupac/name_dictionary.h"
#include "iupac/naming_seams.h"
#include "iupac/numerical_terms.h"
#include "iupac/ring_keys/ring_skeleton.h"
#include "iupac/ring_numbering.h"
#include "iupac/ring_system.h"
#include "iupac/ring_tables.h"
#include "system/error_handler.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;
using ROVeza::ZQMolBase;

// A reference, so callers can read or overwrite the locant of the context atom behind a copy atom.
LocantCode& LocantOf(NamingContext& context, const ZQAtomBase* copyAtom) {
  return context.atoms[copyAtom->GetMapNumber()].locant;
}

// A snapshot of the atoms in iteration order, so they can be walked more than once or by position.
std::vector<ZQAtomBase*> AtomsOf(const ZQMolBase& mol) {
  std::vector<ZQAtomBase*> atoms;
  atoms.reserve(mol.AtomCount());
  ROVeza::ZQForEachAtomOfMol(mol, [&](ZQAtomBase* atom) { atoms.push_back(atom); });
  return atoms;
}

// A snapshot of the atom's bonds in iteration order; NameSimpleSpiro relies on that order for
// bonds[0].
std::vector<ZQBondBase*> BondsOf(const ZQAtomBase* atom) {
  std::vector<ZQBondBase*> bonds;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) { bonds.push_back(bond); });
  return bonds;
}

// Puts the replacement prefixes of the ring's heteroatoms (always with
// locants) in front of the stem, and of the alternative stem when asked.
bool AddReplacementPrefixes(NamingContext& context, NameFragment& fragment,
                            const ZQMolBase& ring, bool alternative) {
  // SkeletalReplacementPrefixes' result is returned even when it yields no text.
  std::string text;
  const bool result = SkeletalReplacementPrefixes(ring, context, text, false);
  if (!text.empty()) {
    fragment.stem = text + fragment.stem;
    if (alternative) fragment.alternativeStem = text + fragment.alternativeStem;
    // Set only when prefixes were added, so their locants lead the name.
    fragment.locantFirst = 1;
  }
  return result;
}

// Every way of placing the double bonds of the ring copy's mancude rings:
// the atoms on an aromatic double bond keep one double bond each, placed on
// the aromatic bonds between them (a perfect matching), every other bond
// keeps its order. Empty when there is no other way than the copy's own.
// The search is cut off after kMaxForms forms.
std::vector<BondOrderForm> MancudeForms(const ZQMolBase& ring) {
  // Caps the number of Kekulé forms collected, which bounds the search on large aromatic systems.
  constexpr std::size_t kMaxForms = 256;
  std::vector<BondOrderForm> forms;
  const unsigned atomLimit = ring.AtomIdxLimit(), bondLimit = ring.BondIdxLimit();
  // onDouble marks atoms that need a double bond; matched marks those covered by the matching
  // under construction.
  std::vector<std::uint8_t> onDouble(atomLimit, 0), matched(atomLimit, 0);
  bool any = false;
  ROVeza::ZQForEachBondOfMol(ring, [&](ZQBondBase* bond) {
    if (!bond->IsAromatic() || bond->GetOrder() != 2) return;
    onDouble[bond->GetBeginAtom()->GetIdx()] = 1;
    onDouble[bond->GetEndAtom()->GetIdx()] = 1;
    any = true;
  });
  // With no aromatic double bond there is nothing to rearrange.
  if (!any) return forms;
  const std::vector<ZQAtomBase*> atoms = AtomsOf(ring);
  // Each bond's current order, clamped to 255 to fit a byte; bonds outside the matching keep this
  // value.
  BondOrderForm base(bondLimit, 0);
  ROVeza::ZQForEachBondOfMol(ring, [&](ZQBondBase* bond) {
    base[bond->GetIdx()] = static_cast<std::uint8_t>(std::min(bond->GetOrder(), 255u));
  });
  // Only aromatic bonds whose two ends both need a double bond may carry one.
  auto eligible = [&](const ZQBondBase* bond) {
    return bond->IsAromatic() && onDouble[bond->GetBeginAtom()->GetIdx()] != 0 &&
           onDouble[bond->GetEndAtom()->GetIdx()] != 0;
  };
  // The first atom that still needs its double bond, null when none does.
  auto firstFree = [&]() -> const ZQAtomBase* {
    for (const ZQAtomBase* atom : atoms)
      if (onDouble[atom->GetIdx()] != 0 && matched[atom->GetIdx()] == 0) return atom;
    return nullptr;
  };
  // One level of the depth-first search: the uncovered atom's choices, the next choice to try, and
  // the bond currently chosen.
  struct Frame {
    std::vector<ZQBondBase*> options;  // the free atom's bonds to other free atoms
    std::size_t next = 0;
    ZQBondBase* taken = nullptr;
  };
  auto frameFor = [&](const ZQAtomBase* atom) {
    Frame frame;
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      if (eligible(bond) && matched[bond->OtherEnd(atom)->GetIdx()] == 0)
        frame.options.push_back(bond);
    });
    return frame;
  };
  auto setMatched = [&](const ZQBondBase* bond, std::uint8_t value) {
    matched[bond->GetBeginAtom()->GetIdx()] = value;
    matched[bond->GetEndAtom()->GetIdx()] = value;
  };
  std::vector<Frame> stack;
  // firstFree is non-null here because at least one atom sits on an aromatic double bond.
  stack.push_back(frameFor(firstFree()));
  // Each pass undoes the top frame's last choice and tries its next one. It descends while atoms
  // remain uncovered, and records a form when none do. A frame with no choices is popped at once,
  // which backtracks. Example: a benzene ring drawn with alternating aromatic bonds gives exactly
  // two forms.
  while (!stack.empty() && forms.size() < kMaxForms) {
    Frame& frame = stack.back();
    if (frame.taken != nullptr) {
      setMatched(frame.taken, 0);
      frame.taken = nullptr;
    }
    if (frame.next == frame.options.size()) {
      stack.pop_back();
      continue;
    }
    ZQBondBase* bond = frame.options[frame.next++];
    frame.taken = bond;
    setMatched(bond, 1);
    if (const ZQAtomBase* atom = firstFree()) {
      stack.push_back(frameFor(atom));
      continue;
    }
    // In the recorded form, every eligible bond is single except the bonds chosen on the stack,
    // which are double.
    BondOrderForm form = base;
    ROVeza::ZQForEachBondOfMol(ring, [&](ZQBondBase* b) {
      if (eligible(b)) form[b->GetIdx()] = 1;
    });
    for (const Frame& f : stack) form[f.taken->GetIdx()] = 2;
    forms.push_back(std::move(form));
  }
  // A single form is only the input's own placement, so an empty list tells the caller there is no
  // choice.
  if (forms.size() < 2) forms.clear();
  return forms;
}

// Adding 1 to the code adds one prime, as LocantPrimesOf counts them; at 15 primes the locant is
// returned unchanged.
LocantCode WithPrime(LocantCode code) {
  return LocantPrimesOf(code) < 15 ? code + 1 : code;
}

// Gives every atom of the component that has a locant one prime more.
void PrimeLocants(const ZQMolBase& component, NamingContext& context) {
  // Atoms with no locant (0) stay at 0.
  ROVeza::ZQForEachAtomOfMol(component, [&](ZQAtomBase* atom) {
    LocantCode& locant = LocantOf(context, atom);
    if (locant != 0) locant = WithPrime(locant);
  });
}

// Depth-first fill from start that never passes through centre, giving every atom reachable that
// way the label branch. Indices at or above size are skipped.
void FloodBranch(const ZQAtomBase* centre, const ZQAtomBase* start, std::uint8_t* marks,
                 unsigned size, std::uint8_t branch) {
  std::vector<const ZQAtomBase*> stack{start};
  marks[start->GetIdx()] = branch;
  while (!stack.empty()) {
    const ZQAtomBase* atom = stack.back();
    stack.pop_back();
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      const ZQAtomBase* other = bond->OtherEnd(atom);
      const unsigned idx = other->GetIdx();
      if (other == centre || idx >= size || marks[idx] != 0) return;
      marks[idx] = branch;
      stack.push_back(other);
    });
  }
}

// Walking from p away from r along atoms that are no spiro atoms, the first
// spiro atom met is r itself.
bool IsTerminalRingNeighbour(const ZQAtomBase* p, const ZQAtomBase* r,
                             const std::vector<std::uint8_t>& mask, unsigned limit) {
  // Steps through non-spiro atoms (mask 0), each time taking the first neighbour other than the
  // one just left. limit bounds the walk on a cycle with no spiro atom. A dead end gives null and
  // so false. Example: a ring hanging from r alone leads back to r; a ring between two spiro atoms
  // meets the other one first.
  const ZQAtomBase* previous = r;
  const ZQAtomBase* atom = p;
  for (unsigned steps = 0; atom != nullptr && mask[atom->GetIdx()] == 0; ++steps) {
    if (steps > limit) return false;
    const ZQAtomBase* next = ROVeza::ZQFirstOtherNbr(atom, previous);
    previous = atom;
    atom = next;
  }
  return atom == r;
}

// One part of a polyspiro descriptor: the non-spiro atoms numbered in the part before a spiro atom
// is reached, and that atom's earlier number.
struct Segment {
  unsigned length = 0;
  unsigned closing = 0;  // number of the spiro atom closing the segment, 0 when new
};

// Numberings with the best descriptor kept for the choice by lowest locants.
constexpr std::size_t kMaxTies = 256;

// The numbering search over a union of monocycles joined at spiro atoms,
// kept on an explicit stack that visits in the order of the recursive
// definition: a non-spiro atom continues along its ring, a spiro atom
// compares the segment just closed with the best numbering so far and
// opens a segment into each of its rings.
class PolyspiroSearch {
 public:
  // The constructor builds a compact neighbour list: the neighbours of atom idx lie in neighbours_
  // between offsets_[idx] and offsets_[idx + 1].
  PolyspiroSearch(NamingContext& context, const ZQMolBase& ring, std::vector<std::uint8_t>& mask,
                  unsigned segments, unsigned long budget)
      : context_(context),
        mask_(mask),
        segments_(segments),
        atomCount_(ring.AtomCount()),
        numbers_(ring.AtomIdxLimit(), 0),
        current_(segments),
        best_(segments),
        budget_(budget) {
    const unsigned limit = ring.AtomIdxLimit();
    offsets_.assign(limit + 1, 0);
    std::vector<ZQAtomBase*> atoms = AtomsOf(ring);
    for (ZQAtomBase* atom : atoms) offsets_[atom->GetIdx() + 1] = atom->GetDegree();
    // Prefix sums over the degrees. Example: degrees 2, 4 and 2 at indices 0, 1 and 2 give offsets
    // 0, 2, 6 and 8.
    for (unsigned i = 0; i < limit; ++i) offsets_[i + 1] += offsets_[i];
    neighbours_.resize(offsets_[limit]);
    for (ZQAtomBase* atom : atoms) {
      unsigned at = offsets_[atom->GetIdx()];
      ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
        neighbours_[at++] = bond->OtherEnd(atom);
      });
    }
  }

  // Runs the search from r at p; false when the budget ran out.
  bool Run(const ZQAtomBase* r, const ZQAtomBase* p) {
    stack_.clear();
    stack_.push_back(Frame{r, p, 1, 0, 0, false});
    while (!stack_.empty()) {
      Frame& frame = stack_.back();
      if (frame.stage == 0) {
        if (++steps_ > budget_) return false;
        Enter(frame);
      } else {
        Resume(frame);
      }
    }
    return true;
  }

  // first_ is cleared when the first complete numbering is recorded.
  bool Found() const { return !first_; }
  // The numberings that give the best descriptor, the first found first
  // (at most kMaxTies of them).
  const std::vector<ExplicitNumbering>& Ties() const { return ties_; }
  const std::vector<Segment>& Best() const { return best_; }
  unsigned long Steps() const { return steps_; }

 private:
  // from and at are the edge just walked. next is the number the at atom would take, length the
  // current segment's length, and segment its index. better means an earlier segment already beat
  // the best, which turns pruning off.
  struct Frame {
    const ZQAtomBase* from;
    const ZQAtomBase* at;
    unsigned next;
    unsigned length;
    unsigned segment;
    bool better;
    int stage = 0;  // 0 entry, 1 after the ring walk, 2 over the spiro neighbours
    unsigned neighbour = 0;
    unsigned closing = 0;
    unsigned following = 0;
  };

  bool IsSpiro(const ZQAtomBase* atom) const { return mask_[atom->GetIdx()] != 0; }

  // A non-spiro atom that already has a number ends this path. A fresh one takes next and pushes
  // the following ring atom, and stage 1 later clears the number on the way back.
  void Enter(Frame& frame) {
    const unsigned x = frame.at->GetIdx();
    if (!IsSpiro(frame.at)) {
      if (numbers_[x] != 0) {
        stack_.pop_back();
        return;
      }
      numbers_[x] = frame.next;
      frame.stage = 1;
      const ZQAtomBase* nextAtom = ROVeza::ZQFirstOtherNbr(frame.at, frame.from);
      if (nextAtom == nullptr) return;
      const Frame child{frame.at, nextAtom, frame.next + 1, frame.length + 1, frame.segment,
                        frame.better};
      stack_.push_back(child);
      return;
    }
    // At a spiro atom, segment k is compared with the best. It is pruned if longer, or of equal
    // length with a higher closing number. It becomes better if it is shorter or has a lower
    // closing number. Example: best length 4 against current length 3 sets better, and later
    // segments are not compared.
    const unsigned u = numbers_[x];
    const unsigned k = frame.segment;
    if (!first_ && !frame.better) {
      const Segment& best = best_[k];
      if (best.length < frame.length || (best.length == frame.length && best.closing < u)) {
        stack_.pop_back();
        return;
      }
      if (best.length > frame.length || best.closing > u) frame.better = true;
    }
    current_[k] = {frame.length, u};
    // After the last segment the numbering is complete only when every atom is numbered (next is
    // one past the atom count) and this spiro atom's count in mask_ is 2.
    if (k + 1 == segments_) {
      if (mask_[x] == 2 && frame.next == atomCount_ + 1) {
        // A new best replaces the saved segments, writes its locants into the context and restarts
        // the tie list with itself.
        if (first_ || frame.better) {
          best_ = current_;
          for (std::size_t i = 0; i < numbers_.size(); ++i)
            if (numbers_[i] != 0) atomLocants_.emplace_back(i, numbers_[i]);
          WriteLocants();
          first_ = false;
          ties_.clear();
          KeepTie();
        } else if (ties_.size() < kMaxTies) {
          // A numbering with the same descriptor as the best one.
          KeepTie();
        }
      }
      stack_.pop_back();
      return;
    }
    // The first visit to a spiro atom gives it next, and numbering goes on from next + 1. A later
    // visit is allowed only while its mask count is at least 2, uses up one, and goes on from next
    // because the atom already has a number.
    frame.closing = u;
    if (u == 0) {
      numbers_[x] = frame.next;
      frame.following = frame.next + 1;
    } else {
      if (mask_[x] < 2) {
        stack_.pop_back();
        return;
      }
      --mask_[x];
      frame.following = frame.next;
    }
    frame.stage = 2;
  }

  // Stage 1 only undoes the number of a non-spiro atom. Stage 2 pushes one child per resume, for
  // the next neighbour that is unnumbered or a spiro atom with visits left. Each child opens the
  // next segment at length 0.
  void Resume(Frame& frame) {
    const unsigned x = frame.at->GetIdx();
    if (frame.stage == 1) {
      numbers_[x] = 0;
      stack_.pop_back();
      return;
    }
    const unsigned begin = offsets_[x], end = offsets_[x + 1];
    while (begin + frame.neighbour < end) {
      const ZQAtomBase* w = neighbours_[begin + frame.neighbour++];
      const unsigned wi = w->GetIdx();
      if (numbers_[wi] == 0 || (IsSpiro(w) && mask_[wi] > 1)) {
        const Frame child{frame.at, w, frame.following, 0, frame.segment + 1, frame.better};
        stack_.push_back(child);
        return;
      }
    }
    // Once the neighbours are exhausted, the spiro visit is undone: the number is cleared if this
    // frame set it, and otherwise the mask count is given back.
    if (frame.closing == 0)
      numbers_[x] = 0;
    else
      ++mask_[x];
    stack_.pop_back();
  }

  // The numbering just completed, as the part atoms' locants.
  void KeepTie() {
    // Ring-copy indices are turned into context atoms through mapOf_, so SetMapNumbers must run
    // before the search or every tie comes out empty.
    ExplicitNumbering numbering;
    for (std::size_t i = 0; i < numbers_.size(); ++i)
      if (numbers_[i] != 0 && i < mapOf_.size())
        numbering.emplace_back(mapOf_[i], PlainLocant(numbers_[i]));
    ties_.push_back(std::move(numbering));
  }

  // The locants of the numbering just found: the part atoms are reached
  // through the ring atoms' map numbers, kept in mapOf_.
  void WriteLocants() {
    // atomLocants_ is filled just before this call from the current numbers and is emptied here.
    for (const auto& [idx, number] : atomLocants_)
      if (idx < mapOf_.size()) context_.atoms[mapOf_[idx]].locant = PlainLocant(number);
    atomLocants_.clear();
  }

 public:
  // Must be called before Run: KeepTie and WriteLocants reach the context only through this map.
  void SetMapNumbers(const ZQMolBase& ring) {
    mapOf_.assign(ring.AtomIdxLimit(), 0);
    ROVeza::ZQForEachAtomOfMol(
        ring, [&](ZQAtomBase* atom) { mapOf_[atom->GetIdx()] = atom->GetMapNumber(); });
  }

 private:
  NamingContext& context_;
  // The caller's branch counts per spiro atom, lowered during the search and restored on
  // backtracking.
  std::vector<std::uint8_t>& mask_;
  unsigned segments_;
  unsigned atomCount_;
  // The number given to each ring-copy index, 0 while unnumbered.
  std::vector<unsigned> numbers_;
  // The descriptor being built, one Segment per part; best_ holds the best found so far.
  std::vector<Segment> current_;
  std::vector<Segment> best_;
  std::vector<unsigned> offsets_;
  std::vector<const ZQAtomBase*> neighbours_;
  std::vector<unsigned> mapOf_;
  std::vector<std::pair<std::size_t, unsigned>> atomLocants_;
  std::vector<ExplicitNumbering> ties_;
  std::vector<Frame> stack_;
  bool first_ = true;
  unsigned long steps_ = 0;
  // The step limit shared by all Run calls on this search.
  unsigned long budget_;
};

// Records the system in the seam counters under its saturated key. It sets the fixed spiro stem,
// with a multiplying prefix for more than one spiro atom, and clears the ending and the
// alternative stem.
void UnnamedSpiro(NamingContext& context, NameFragment& fragment, const ZQMolBase& ring,
                  unsigned spiroAtoms) {
  ++NamingSeamUseCounts().complexRings;
  NamingSeamUseCounts().lastUnnamedPolycycle = SaturatedRingKey(ring);
  fragment.stem = (spiroAtoms > 1 ? MultiplyingPrefix(spiroAtoms, *context.style) : "") +
                  "spiro[BLAH]";
  fragment.ending.clear();
  fragment.alternativeStem.clear();
}

// s is the number of spiro atoms and m the sum of their branch counts, one descriptor part each.
// The search runs from every spiro atom r through each of its neighbours p. With more than one
// spiro atom, only neighbours in a ring that leads back to r alone can start. Running out of the
// shared budget, or finding no numbering, leaves the system unnamed.
bool NamePolyspiroSystem(NamingContext& context, NameFragment& fragment, ZQMolBase& ring,
                         unsigned s, unsigned m, std::vector<std::uint8_t>& mask) {
  const StylePreset& style = *context.style;
  const unsigned long budget = SpiroSearchBudget(ring.AtomCount());
  PolyspiroSearch search(context, ring, mask, m, budget);
  search.SetMapNumbers(ring);
  const unsigned limit = ring.AtomCount();
  const std::vector<ZQAtomBase*> atoms = AtomsOf(ring);
  for (ZQAtomBase* r : atoms) {
    if (mask[r->GetIdx()] == 0) continue;
    for (ZQBondBase* bond : BondsOf(r)) {
      ZQAtomBase* p = bond->OtherEnd(r);
      // With more than one spiro atom, the numbering must start in a terminal ring.
      if (s != 1 && !IsTerminalRingNeighbour(p, r, mask, limit)) continue;
      if (!search.Run(r, p)) {
        ZQSystem::ZQGlobalErrorHandler.Warning("Spiro numbering search stopped after %lu steps for %s",
                                               budget, RingKey(ring).c_str());
        UnnamedSpiro(context, fragment, ring, s);
        return false;
      }
    }
  }
  if (!search.Found()) {
    UnnamedSpiro(context, fragment, ring, s);
    return false;
  }
  // Of the numberings with the lowest descriptor, the one with the lowest
  // locants for heteroatoms, principal groups and substituents; the first
  // found when nothing tells them apart.
  NumberByLowestLocants(context, ring, search.Ties());
  // Superscript closing numbers are written when style flag 4 is set. Otherwise style flag 1 asks
  // for them from two spiro atoms up, and without it they appear from three descriptor parts up.
  const bool superscripts =
      style.Flag(4) || (style.Flag(1) ? s >= 2 : m >= 3);
  std::string text = s > 1 ? MultiplyingPrefix(s, style) : "";
  text += "spiro[";
  char item[48];
  for (unsigned i = 0; i < m; ++i) {
    const Segment& segment = search.Best()[i];
    if (i > 0) text += ".";
    // Example: a segment of length 5 closing at the atom numbered 6 prints "5^{6}"; a segment with
    // closing 0 prints "5".
    if (superscripts && segment.closing != 0)
      std::snprintf(item, sizeof item, "%u^{%u}", segment.length, segment.closing);
    else
      std::snprintf(item, sizeof item, "%u", segment.length);
    text += item;
  }
  text += "]";
  // The stem is the descriptor, the numerical term for the atom count and the unsaturation ending;
  // "e" is the ending.
  fragment.stem = text + NumericalTerm(ring.AtomCount(), style) +
                  SkeletonUnsaturationEnding(ring, context);
  fragment.ending = "e";
  return AddReplacementPrefixes(context, fragment, ring, false);
}

// Handles only one spiro atom with two branches. The branches are split into two copies, each copy
// is named as a ring system of its own, and they are joined either as "spiro[A-x,y'-B]" or as
// "x,y'-spirobi[A]". Any other case is left unnamed.
bool NameSpiroUnion(NamingContext& context, NameFragment& fragment, ZQMolBase& ring, unsigned s,
                    unsigned m, ZQAtomBase* spiro) {
  if (s != 1 || m != 2 || spiro == nullptr) {
    UnnamedSpiro(context, fragment, ring, s);
    return false;
  }
  const unsigned limit = ring.AtomIdxLimit();
  std::vector<std::uint8_t> marks(limit, 0);
  CountBranches(spiro, marks.data(), limit);
  std::vector<unsigned> components(limit, 0);
  // Atoms marked 2 or more go to component 2, and every other atom to component 1.
  for (unsigned i = 0; i < limit; ++i) components[i] = marks[i] >= 2 ? 2u : 1u;
  // The spiro atom gets 3, unlike either component's value; its locant is read after each naming
  // below.
  components[spiro->GetIdx()] = 3;
  ROVeza::ZQDefaultMol first, second;
  ROVeza::ZQSubsetMol(first, ring, BitPred(components.data(), static_cast<int>(limit), 1), true);
  ROVeza::ZQSubsetMol(second, ring, BitPred(components.data(), static_cast<int>(limit), 2), true);
  NameFragment f1, f2;
  bool named = NameRingSystemOfMolecule(context, f1, first);
  // The second naming overwrites the spiro atom's locant, so each component's value is taken right
  // after its own naming.
  const LocantCode c = LocantOf(context, spiro);
  named = NameRingSystemOfMolecule(context, f2, second) && named;
  const LocantCode c2 = LocantOf(context, spiro);

  std::string text;
  // The stem that is smaller as a string leads, and the other component's locants get a prime.
  // Example: lead locant 1 and other locant 2 give "spiro[A-1,2'-B]".
  if (f1.stem != f2.stem) {
    const bool firstLeads = f1.stem < f2.stem;
    const NameFragment& lead = firstLeads ? f1 : f2;
    const NameFragment& other = firstLeads ? f2 : f1;
    const LocantCode leadLocant = firstLeads ? c : c2;
    const LocantCode otherLocant = firstLeads ? c2 : c;
    PrimeLocants(firstLeads ? second : first, context);
    LocantOf(context, spiro) = leadLocant;
    text = "spiro[" + lead.stem + lead.ending + "-" + FormatLocant(leadLocant, false) + "," +
           FormatLocant(WithPrime(otherLocant), false) + "-" + other.stem + other.ending + "]";
  } else {
    // For two equal components, the one whose spiro locant is lower stays unprimed; on equal
    // locants the second copy is primed. Example: c = 2 and c2 = 1 prime the first copy and give
    // "1,2'-spirobi[...]".
    LocantCode unprimed = c, primed = c2;
    if (c2 < c) {
      PrimeLocants(first, context);
      unprimed = c2;
      primed = c;
    } else {
      PrimeLocants(second, context);
    }
    LocantOf(context, spiro) = unprimed;
    text = FormatLocant(unprimed, false) + "," + FormatLocant(WithPrime(primed), false) +
           "-spirobi[" + f1.stem + f1.ending + "]";
    // The locants lead the name in the spirobi form.
    fragment.locantFirst = 1;
  }
  fragment.stem = text;
  fragment.ending.clear();
  fragment.alternativeStem.clear();
  fragment.allPositionsEquivalent = 0;
  return named;
}

}  // namespace

// At least 10,000,000 steps, and 64 per atom once that is larger, which needs more than 156,250
// atoms.
unsigned long SpiroSearchBudget(unsigned atoms) {
  const unsigned long perAtom = 64ul * atoms;
  return std::max(10000000ul, perAtom);
}

// Walks from the bridgehead along first, each time taking the first other bond, and records every
// atom and bond on the way. It returns the bond that reaches target. It gives null if the walk
// ends first or takes more than the atom count plus 1 steps. The result follows a single bridge
// only where its interior atoms have two bonds.
ZQBondBase* WalkBridge(BridgeWalk& walk, ZQBondBase* first) {
  walk.atoms.clear();
  walk.bonds.clear();
  ZQAtomBase* atom = const_cast<ZQAtomBase*>(walk.bridgehead);
  walk.atoms.push_back(atom);
  ZQBondBase* bond = first;
  // With no owner molecule the limit is 0, which allows a single step.
  const unsigned limit = atom->OwnerMol() != nullptr ? atom->OwnerMol()->AtomCount() + 1 : 0;
  for (unsigned steps = 0; bond != nullptr && steps <= limit; ++steps) {
    walk.bonds.push_back(bond);
    atom = bond->OtherEnd(atom);
    walk.atoms.push_back(atom);
    if (atom == walk.target) return bond;
    bond = ROVeza::ZQFirstOtherBond(atom, bond);
  }
  return nullptr;
}

// Clears marks, then gives each neighbour not reached by an earlier flood a new label and floods
// from it without passing the atom. The result is the number of parts the atom separates; labels
// stop at 255. Example: the spiro atom of spiro[4.5]decane has four neighbours but two branches.
unsigned CountBranches(const ZQAtomBase* atom, std::uint8_t* marks, unsigned size) {
  std::fill(marks, marks + size, std::uint8_t{0});
  unsigned branches = 0;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    const ZQAtomBase* other = bond->OtherEnd(atom);
    if (other->GetIdx() >= size || marks[other->GetIdx()] != 0) return;
    ++branches;
    FloodBranch(atom, other, marks, size, static_cast<std::uint8_t>(std::min(branches, 255u)));
  });
  return branches;
}

std::string BondLocantList(std::vector<std::pair<LocantCode, LocantCode>> pairs) {
  // Sorting gives ascending first locants.
  std::sort(pairs.begin(), pairs.end());
  std::string text;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto [first, second] = pairs[i];
    if (i > 0) text += ",";
    text += FormatLocant(first, false);
    const bool plain = LocantLetterOf(first) == 0 && LocantPrimesOf(first) == 0 &&
                       LocantKindOf(first) == kLocantKindPlain;
    // The second locant is shown in parentheses only when it is not the plain number after a plain
    // first locant. Example: (1, 2) prints "1" and (1, 6) prints "1(6)"; a second locant of 0 is
    // never shown.
    if (second != 0 && (!plain || second != PlainLocant(LocantNumberOf(first) + 1)))
      text += "(" + FormatLocant(second, false) + ")";
  }
  return text + "-";
}

// Collects each double or triple bond as a pair of context locants, lower first. No multiple bond
// gives "an". A connecting "a" comes before the locants when there is more than one double bond,
// or no double bond and more than one triple bond. Example: double bonds (1, 2) and (3, 4) give
// "a-1,3-", the multiplying prefix for 2, and "en".
std::string SkeletonUnsaturationEnding(const ZQMolBase& ring, const NamingContext& context) {
  std::vector<std::pair<LocantCode, LocantCode>> doubles, triples;
  ROVeza::ZQForEachBondOfMol(ring, [&](ZQBondBase* bond) {
    const unsigned order = bond->GetOrder();
    if (order != 2 && order != 3) return;
    LocantCode a = context.atoms[bond->GetBeginAtom()->GetMapNumber()].locant;
    LocantCode b = context.atoms[bond->GetEndAtom()->GetMapNumber()].locant;
    if (b < a) std::swap(a, b);
    (order == 2 ? doubles : triples).emplace_back(a, b);
  });
  if (doubles.empty() && triples.empty()) return "an";
  const StylePreset& style = *context.style;
  std::string text;
  if (doubles.size() > 1 || (doubles.empty() && triples.size() > 1)) text += "a";
  auto part = [&](const std::vector<std::pair<LocantCode, LocantCode>>& list, const char* word) {
    if (list.empty()) return;
    text += "-" + BondLocantList(list);
    if (list.size() > 1) text += MultiplyingPrefix(static_cast<unsigned>(list.size()), style);
    text += word;
  };
  part(doubles, "en");
  part(triples, "yn");
  return text;
}

// bonds[0] starts a walk round one ring back to the spiro atom. The other ring starts from a bond
// that is neither bonds[0] nor the bond the walk came back on. Each walk lists the spiro atom at
// both ends, so a = atoms - 1 is a ring size, counting the spiro atom once. Example: rings of 5
// and 6 give "spiro[4.5]" and 10 atoms.
bool NameSimpleSpiro(NamingContext& context, NameFragment& fragment, ZQMolBase& ring,
                     ZQAtomBase* spiro) {
  if (ZQIUPACDebugLevel >= 1) std::printf("Simple spiro ring system\n");
  const std::vector<ZQBondBase*> bonds = BondsOf(spiro);
  if (bonds.size() < 4) return false;
  BridgeWalk one{spiro, spiro, {}, {}}, two{spiro, spiro, {}, {}};
  ZQBondBase* back = WalkBridge(one, bonds[0]);
  ZQBondBase* start = nullptr;
  for (ZQBondBase* bond : bonds)
    if (bond != bonds[0] && bond != back) {
      start = bond;
      break;
    }
  if (back == nullptr || start == nullptr || WalkBridge(two, start) == nullptr) return false;
  const unsigned k1 = static_cast<unsigned>(one.atoms.size() - 1);
  const unsigned k2 = static_cast<unsigned>(two.atoms.size() - 1);
  const BridgeWalk& small = k2 < k1 ? two : one;
  const BridgeWalk& large = k2 < k1 ? one : two;
  const unsigned a = static_cast<unsigned>(small.atoms.size() - 1);
  const unsigned b = static_cast<unsigned>(large.atoms.size() - 1);
  // The numbering starts in the smaller ring next to the spiro atom, goes
  // round it to the spiro atom and on round the larger ring. The direction
  // in each ring (and, for rings of one size, which ring comes first) is
  // free; of those numberings the one with the lowest locants is taken, the
  // walking order when nothing tells them apart.
  std::vector<ExplicitNumbering> numberings;
  const BridgeWalk* rings[2] = {&small, &large};
  // Two directions per ring give four numberings, and eight when both rings have one size. The
  // first loop turn keeps the walking order as the first candidate.
  for (int swap = 0; swap < (a == b ? 2 : 1); ++swap)
    for (int reverseFirst = 0; reverseFirst < 2; ++reverseFirst)
      for (int reverseSecond = 0; reverseSecond < 2; ++reverseSecond) {
        const BridgeWalk& first = *rings[swap];
        const BridgeWalk& second = *rings[1 - swap];
        ExplicitNumbering numbering;
        // Indices 0 and a are the spiro atom; reversing takes atoms[a - i] instead of atoms[i].
        // Example with rings of 5 and 6: atoms 1-4, spiro atom 5, atoms 6-10.
        for (unsigned i = 1; i < a; ++i)
          numbering.emplace_back(first.atoms[reverseFirst != 0 ? a - i : i]->GetMapNumber(),
                                 PlainLocant(i));
        numbering.emplace_back(spiro->GetMapNumber(), PlainLocant(a));
        for (unsigned i = 1; i < b; ++i)
          numbering.emplace_back(second.atoms[reverseSecond != 0 ? b - i : i]->GetMapNumber(),
                                 PlainLocant(a + i));
        numberings.push_back(std::move(numbering));
      }
  NumberByLowestLocants(context, ring, numberings);
  char text[64];
  std::snprintf(text, sizeof text, "spiro[%u.%u]", a - 1, b - 1);
  fragment.stem = text + NumericalTerm(a + b - 1, *context.style) +
                  SkeletonUnsaturationEnding(ring, context);
  fragment.ending = "e";
  return AddReplacementPrefixes(context, fragment, ring, false);
}

bool NameVonBaeyerBicycle(NamingContext& context, NameFragment& fragment, ZQMolBase& ring,
                          ZQAtomBase* h1, ZQAtomBase* h2) {
  if (ZQIUPACDebugLevel >= 1) std::printf("Simple bridged ring system\n");
  // Bridgehead seniority is judged on the context's atoms; h1 becomes the senior element when the
  // two differ.
  const ZQAtomBase* p1 = context.atomPointers[h1->GetMapNumber()];
  const ZQAtomBase* p2 = context.atomPointers[h2->GetMapNumber()];
  if (p1 != nullptr && p2 != nullptr && p1->GetAtomicNumber() != p2->GetAtomicNumber() &&
      RingAtomSeniority(p2->GetAtomicNumber()) > RingAtomSeniority(p1->GetAtomicNumber()))
    std::swap(h1, h2);
  std::vector<BridgeWalk> bridges;
  for (ZQBondBase* bond : BondsOf(h1)) {
    BridgeWalk walk{h1, h2, {}, {}};
    // Every bond of h1 must lead along a bridge to h2, and exactly three bridges are needed.
    if (WalkBridge(walk, bond) == nullptr) return false;
    bridges.push_back(std::move(walk));
  }
  if (bridges.size() != 3) return false;
  auto size = [](const BridgeWalk& w) { return w.atoms.size(); };
  // Orders the bridges by atom count so that main is at least second and second at least third.
  const BridgeWalk* longer = size(bridges[0]) > size(bridges[1]) ? &bridges[0] : &bridges[1];
  const BridgeWalk* shorter = longer == &bridges[0] ? &bridges[1] : &bridges[0];
  const BridgeWalk* main = nullptr;
  const BridgeWalk* second = nullptr;
  const BridgeWalk* third = nullptr;
  if (size(bridges[2]) >= size(*longer)) {
    main = &bridges[2], second = longer, third = shorter;
  } else if (size(bridges[2]) >= size(*shorter)) {
    main = longer, second = &bridges[2], third = shorter;
  } else {
    main = longer, second = shorter, third = &bridges[2];
  }
  // Sizes include both bridgeheads, so subtracting 2 gives the interior atom counts of the
  // descriptor.
  const unsigned a = static_cast<unsigned>(size(*main) - 2);
  const unsigned b = static_cast<unsigned>(size(*second) - 2);
  const unsigned c = static_cast<unsigned>(size(*third) - 2);
  // The numbering starts at a bridgehead, runs round the main bridge to the
  // other bridgehead, back along the second bridge and from the first
  // bridgehead through the third. Which bridgehead starts (when both are of
  // one element) and which of the bridges of equal length takes which part
  // are free; of those numberings the one with the lowest locants is taken,
  // the first one below when nothing tells them apart.
  std::vector<ExplicitNumbering> numberings;
  const bool swappable = p1 != nullptr && p2 != nullptr &&
                         p1->GetAtomicNumber() == p2->GetAtomicNumber();
  // Both starting bridgeheads are tried only when they are the same element.
  for (int start = 0; start < (swappable ? 2 : 1); ++start) {
    const bool forward = start == 0;
    // The i-th atom inside a bridge, counted from the starting bridgehead.
    auto inner = [forward](const BridgeWalk* w, unsigned i) {
      return forward ? w->atoms[i] : w->atoms[w->atoms.size() - 1 - i];
    };
    const BridgeWalk* order[3] = {main, second, third};
    // Sorting the pointers lets next_permutation visit all six orders. Only orders whose first two
    // bridges match main's and second's lengths are kept, so only bridges of equal length change
    // places.
    std::sort(order, order + 3);
    do {
      if (size(*order[0]) != size(*main) || size(*order[1]) != size(*second)) continue;
      ExplicitNumbering numbering;
      auto put = [&](const ZQAtomBase* atom, unsigned locant) {
        numbering.emplace_back(atom->GetMapNumber(), PlainLocant(locant));
      };
      put(forward ? h1 : h2, 1);
      for (unsigned i = 1; i <= a; ++i) put(inner(order[0], i), 1 + i);
      put(forward ? h2 : h1, a + 2);
      // The second bridge is numbered from h2 back towards h1. Example [2.2.1]: 1, main 2-3, 4,
      // second 5-6 from the h2 side, and third 7.
      for (unsigned i = 1; i <= b; ++i) put(inner(order[1], b + 1 - i), a + 2 + i);
      for (unsigned i = 1; i <= c; ++i) put(inner(order[2], i), a + b + 2 + i);
      const bool first = forward && order[0] == main && order[1] == second;
      // The unpermuted forward order goes to the front, so it wins when the locants tie.
      numberings.insert(first ? numberings.begin() : numberings.end(), std::move(numbering));
    } while (std::next_permutation(order, order + 3));
  }
  // The double bonds of mancude rings go where they get the lowest locants,
  // wherever the input drew them.
  const std::vector<BondOrderForm> forms = MancudeForms(ring);
  // The returned index is the chosen form, and each aromatic bond takes that form's order.
  const std::size_t form = NumberByLowestLocants(context, ring, numberings, forms);
  if (!forms.empty())
    ROVeza::ZQForEachBondOfMol(ring, [&](ZQBondBase* bond) {
      if (bond->IsAromatic()) bond->SetOrder(forms[form][bond->GetIdx()]);
    });
  char text[64];
  std::snprintf(text, sizeof text, "bicyclo[%u.%u.%u]", a, b, c);
  fragment.stem = text + NumericalTerm(a + b + c + 2, *context.style) +
                  SkeletonUnsaturationEnding(ring, context);
  // The copy lets AddReplacementPrefixes put the prefixes on the alternative stem as well.
  fragment.alternativeStem = fragment.stem;
  fragment.ending = "e";
  return AddReplacementPrefixes(context, fragment, ring, true);
}

// Returns false, leaving result alone, unless some atom has more than three bonds and splits the
// ring into at least two branches. mask records each spiro atom's branch count; s counts spiro
// atoms and m sums branches. It is a chain of single rings only if each spiro atom's degree is
// twice its branches and every other atom has fewer than three bonds.
bool NameSpiroSystem(NamingContext& context, NameFragment& fragment, ZQMolBase& ring,
                     bool& result) {
  const std::vector<ZQAtomBase*> atoms = AtomsOf(ring);
  bool crowded = false;
  for (const ZQAtomBase* atom : atoms)
    if (atom->GetDegree() > 3) crowded = true;
  if (!crowded) return false;
  const unsigned limit = ring.AtomIdxLimit();
  std::vector<std::uint8_t> marks(limit, 0), mask(limit, 0);
  unsigned s = 0, m = 0;
  ZQAtomBase* firstSpiro = nullptr;
  for (ZQAtomBase* atom : atoms) {
    if (atom->GetDegree() <= 3) continue;
    const unsigned branches = CountBranches(atom, marks.data(), limit);
    if (branches <= 1) continue;
    mask[atom->GetIdx()] = static_cast<std::uint8_t>(std::min(branches, 255u));
    if (firstSpiro == nullptr) firstSpiro = atom;
    ++s;
    m += branches;
  }
  if (s == 0) return false;
  bool monocycles = true;
  for (const ZQAtomBase* atom : atoms) {
    const unsigned branches = mask[atom->GetIdx()];
    // Example: a spiro atom joining two rings has degree 4 and two branches, as in a chain of
    // single rings.
    if (branches != 0 ? atom->GetDegree() != 2 * branches : atom->GetDegree() >= 3)
      monocycles = false;
  }
  result = monocycles ? NamePolyspiroSystem(context, fragment, ring, s, m, mask)
                      : NameSpiroUnion(context, fragment, ring, s, m, firstSpiro);
  return true;
}

// Tries a listed name for the whole ring system first, then a listed parent skeleton numbered on
// the saturated copy with hydro prefixes. Then it chooses by shape: a bicycle goes to a spiro,
// fused or von Baeyer namer, and other systems to the spiro namers. The numbering table comes
// last. A system with a lambda atom skips the parent table and the numbering table.
bool NameComplexRing(NamingContext& context, NameFragment& fragment, ZQMolBase& ring) {
  const StylePreset& style = *context.style;
  if (const RingNameRecord* record =
          RingLookupMayFind(ComplexRingName, ring)
              ? LookupRingTableName(ComplexRingName, fragment, RingKey(ring).c_str(), style, false)
              : nullptr) {
    NumberRingFromTemplate(context, ring, record->templ, true);
    RingIonSuffix(ring, context, fragment, false);
    return true;
  }
  ROVeza::ZQGraphMol saturated(ring);
  SaturateRingSkeleton(*saturated);
  // Saturating keeps the elements: the ring's summary is the skeleton's.
  // A listed skeleton implies standard bonding of its atoms, as do the fusion
  // names by the numbering table: a ring system with an atom that needs a
  // lambda locant is not named by them.
  const bool lambda = HasLambdaAtom(context, ring);
  const bool parentListed = !lambda && RingLookupMayFind(ComplexParentName, ring);
  const std::string parentKey = parentListed ? RingKey(*saturated) : std::string();
  if (const RingNameRecord* record =
          parentListed
              ? LookupRingTableName(ComplexParentName, fragment, parentKey.c_str(), style, false)
              : nullptr) {
    NumberRingFromTemplate(context, *saturated, record->templ, false);
    HydroPrefixes(context, fragment, ring);
    RingIonSuffix(ring, context, fragment, true);
    return true;
  }
  // One bond more than atoms means exactly two rings.
  if (ring.BondCount() == ring.AtomCount() + 1) {
    const std::vector<ZQAtomBase*> atoms = AtomsOf(ring);
    for (ZQAtomBase* atom : atoms)
      if (RingBondCount(*atom) == 4) return NameSimpleSpiro(context, fragment, ring, atom);
    ZQAtomBase* h1 = nullptr;
    ZQAtomBase* h2 = nullptr;
    // h1 is the first and h2 the last atom with three ring bonds.
    for (ZQAtomBase* atom : atoms) {
      if (RingBondCount(*atom) != 3) continue;
      if (h1 == nullptr)
        h1 = atom;
      else
        h2 = atom;
    }
    if (h1 != nullptr && h2 != nullptr) {
      // Bonded bridgeheads share a bond, which makes the bicycle fused rather than bridged.
      if (ZQBondBase* bond = h1->FindBond(h2))
        return NameFusedBicycle(bond, ring, context, fragment, h1, h2);
      return NameVonBaeyerBicycle(context, fragment, ring, h1, h2);
    }
  } else {
    bool result = false;
    // A false return from NameSpiroSystem means the shape is not spiro, and the later steps are
    // tried.
    if (NameSpiroSystem(context, fragment, ring, result)) return result;
  }
  if (!lambda && NumberByNumberingTable(ring, context, fragment)) return true;
  if (ZQIUPACDebugLevel >= 1) std::printf("Unknown complex ring parent: %s\n", parentKey.c_str());
  ++NamingSeamUseCounts().complexRings;
  // The unnamed system is recorded under its saturated skeleton's key.
  NamingSeamUseCounts().lastUnnamedPolycycle = parentListed ? parentKey : RingKey(*saturated);
  fragment.stem = "BLAH";
  return false;
}

}  // namespace ZQIUPAC
