#include "iupac/chain_parent.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/cumulated_stereo.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/chain_names.h"
#include "iupac/cip.h"
#include "iupac/group_kinds.h"
#include "iupac/naming_core_seam.h"
#include "iupac/principal_substituents.h"
#include "iupac/stereo_numbering.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

namespace {

// The sizes of a candidate's arrays, its counts and flags: everything a
// walk step changes. Restoring a snapshot undoes the step exactly, since a
// step only appends to the arrays.
struct Snapshot {
  std::size_t atoms, multiple, doubles, triples, substituents, principals;
  unsigned multipleBonds, doubleBonds, principalGroups, substituentCount, length;
  std::uint8_t firstIsGroup, lastIsGroup;
};

Snapshot Take(const ChainCandidate& c) {
  return {c.atoms.size(),
          c.multipleBondLocants.size(),
          c.doubleBondLocants.size(),
          c.tripleBondLocants.size(),
          c.substituentLocants.size(),
          c.principalGroupLocants.size(),
          c.multipleBonds,
          c.doubleBonds,
          c.principalGroups,
          c.substituents,
          c.length,
          c.firstIsGroup,
          c.lastIsGroup};
}

void Restore(ChainCandidate& c, const Snapshot& s) {
  c.atoms.resize(s.atoms);
  c.multipleBondLocants.resize(s.multiple);
  c.doubleBondLocants.resize(s.doubles);
  c.tripleBondLocants.resize(s.triples);
  c.substituentLocants.resize(s.substituents);
  c.principalGroupLocants.resize(s.principals);
  c.multipleBonds = s.multipleBonds;
  c.doubleBonds = s.doubleBonds;
  c.principalGroups = s.principalGroups;
  c.substituents = s.substituentCount;
  c.length = s.length;
  c.firstIsGroup = s.firstIsGroup;
  c.lastIsGroup = s.lastIsGroup;
}

int KindOf(const NamingContext& context, const ZQAtomBase* atom) {
  return GroupKindOfAtomCode(context.atoms[atom->GetIdx()].finalCode, *context.style);
}

bool InZone(const NamingContext& context, const ZQAtomBase* atom, int zone) {
  const unsigned idx = atom->GetIdx();
  return idx < context.zones.size() && context.zones[idx] == zone;
}

bool Marked(const NamingContext& context, const ZQAtomBase* atom) {
  return context.atoms[atom->GetIdx()].mark != 0;
}

void AppendCopies(LocantList& list, LocantCode locant, unsigned copies) {
  list.insert(list.end(), copies, locant);
}

// Step along a chain bond of order above 1 from the atom at locant.
void RecordBondOrder(ChainCandidate& c, const ZQBondBase* bond, LocantCode locant) {
  const unsigned order = bond->GetOrder();
  if (order <= 1) return;
  ++c.multipleBonds;
  c.multipleBondLocants.push_back(locant);
  if (order == 2) {
    c.doubleBondLocants.push_back(locant);
    ++c.doubleBonds;
  } else if (order == 3) {
    c.tripleBondLocants.push_back(locant);
  }
}

void Extend(ChainCandidate& c, ZQAtomBase* atom) {
  c.atoms.push_back(atom);
  ++c.length;
}

// How a bond of the atom being walked is used.
enum BondUse : std::uint8_t {
  kSkip = 0,            // not a continuation (attachment, parent side, ...)
  kPlainContinuation,   // the chain may go on through it
  kGroupContinuation,   // the chain may go on to a group carbon of the senior kind
};

struct WalkBond {
  ZQBondBase* bond;
  ZQAtomBase* other;
  BondUse use;
};

// One atom of a walk in progress: its bonds on the shared bond stack, the
// next one to try, the snapshots to undo to, and what the walk counted.
struct WalkFrame {
  ZQAtomBase* atom;
  std::size_t bondBegin, bondPos, bondEnd;
  Snapshot entry;   // before the atom's own entries
  Snapshot before;  // before the continuation being walked; length 0: none
  LocantCode locant;
  unsigned plain, group;  // continuations of each kind
  unsigned n;             // bonds that count as attachments of the atom
};

// The bonds of atom other than from, in bond-list order.
template <class F>
void ForOtherBonds(ZQAtomBase* atom, const ZQBondBase* from, F&& visit) {
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    if (bond != from) visit(bond, bond->OtherEnd(atom));
  });
}

// What a bond of an atom on the parent walk is to the chain: a
// continuation (plain, or to a group carbon of the senior kind) or an
// attachment (a principal group or a substituent).
enum class ParentBond : std::uint8_t { kSubstituent, kPrincipal, kPlain, kGroup };

ParentBond ClassifyParentWalkBond(const NamingContext& context, int zone, int senior,
                                  ZQBondBase* bond, ZQAtomBase* other) {
  const bool seniorOther = senior != 0 && KindOf(context, other) == senior;
  if (InZone(context, other, zone) && !IsCarbonKeptOutOfChain(other, bond, *context.style, senior))
    return seniorOther ? ParentBond::kGroup : ParentBond::kPlain;
  if (seniorOther && ((senior != 561 && senior != 98) || bond->GetOrder() == 2))
    return ParentBond::kPrincipal;
  return ParentBond::kSubstituent;
}

bool IsContinuation(ParentBond use) {
  return use == ParentBond::kPlain || use == ParentBond::kGroup;
}

// The most the rest of a parent walk can still add to a candidate, from an
// atom on (the atom included): principal groups, chain bonds of order above
// 1, chain atoms, and whether a group carbon can still join the chain after
// its first atom. Each is the largest over all the ways the walk can go on,
// taken on its own, so together they bound every completion from above.
struct RestBound {
  unsigned principal = 0, multiple = 0, length = 0;
  std::uint8_t group = 0;
};

}  // namespace

// The rest bounds and their states by bond direction, and the directions
// whose state is not unknown.
struct ChainBoundTables {
  std::vector<RestBound> rest;
  std::vector<std::uint8_t> state;
  std::vector<std::size_t> settled;
};

namespace {

// A candidate key the best complete chain is known to reach (or the best
// itself), as far as its leading criteria: principal groups; then, below 3
// principal groups, the first- and last-atom-is-group flags; under style
// flag 3 the multiple bonds; then the length. depth counts the criteria of
// this list that are known (1 to 4).
struct ChainThreshold {
  unsigned principal = 0, multiple = 0, length = 0;
  std::uint8_t first = 0, last = 0;
  unsigned depth = 0;
};

ChainThreshold ThresholdOf(const ChainCandidate& c) {
  return {c.principalGroups, c.multipleBonds, c.length, c.firstIsGroup, c.lastIsGroup, 4};
}

// Compares one criterion: sets below when the bound is under the threshold
// and tells whether the criteria after it still count (the two are equal).
bool Tied(unsigned bound, unsigned threshold, bool& below) {
  below = bound < threshold;
  return bound == threshold;
}

// True when every completion of current (already holding its last step)
// by a walk with the rest bound r is strictly worse than a candidate with
// the threshold's key, criterion by criterion in the candidate order:
// a criterion decides when its bound differs from the threshold, provided
// no completion can beat the threshold at an earlier one.
bool EveryCompletionBelow(const ChainCandidate& current, const RestBound& r,
                          const ChainThreshold& t, bool unsaturationFirst) {
  bool below = false;
  if (t.depth < 1 || !Tied(current.principalGroups + r.principal, t.principal, below))
    return below;
  if (t.principal < 3) {
    if (t.depth < 2 || !Tied(current.firstIsGroup != 0, t.first != 0, below) ||
        !Tied((current.lastIsGroup != 0) || r.group != 0, t.last != 0, below))
      return below;
  }
  if (unsaturationFirst &&
      (t.depth < 3 || !Tied(current.multipleBonds + r.multiple, t.multiple, below)))
    return below;
  if (t.depth < 4) return false;
  Tied(current.length + r.length, t.length, below);
  return below;
}

// The rest bounds of the parent walk for every bond the walk may go on
// through, in each direction, found once per molecule: each bound is made
// from those of the bonds beyond it, after them (an explicit stack, no
// recursion), and kept.
class ParentChainBounds {
 public:
  ParentChainBounds(NamingContext& context, int zone, int senior)
      : context_(context), zone_(zone), senior_(senior),
        limit_(2 * std::size_t{context.mol->BondIdxLimit()}) {
    // Tables left by an earlier walk of the part serve, their states all
    // back to unknown: a walk in a small substituent of a large part then
    // costs what it settles, not the size of the part.
    std::vector<std::shared_ptr<ChainBoundTables>>& spare = context.chainBoundTables;
    if (spare.empty()) {
      tables_ = std::make_shared<ChainBoundTables>();
    } else {
      tables_ = std::move(spare.back());
      spare.pop_back();
    }
    if (tables_->state.size() < limit_) {
      tables_->rest.resize(limit_);
      tables_->state.resize(limit_, kUnknown);
    }
  }
  ~ParentChainBounds() {
    for (std::size_t index : tables_->settled) tables_->state[index] = kUnknown;
    tables_->settled.clear();
    context_.chainBoundTables.push_back(std::move(tables_));
  }
  ParentChainBounds(const ParentChainBounds&) = delete;
  ParentChainBounds& operator=(const ParentChainBounds&) = delete;

  // False once the zone turned out not to be a tree; no bound holds then.
  bool usable() const { return usable_; }

  // The bound of walking on into to through bond.
  const RestBound& Into(ZQBondBase* bond, ZQAtomBase* to) {
    const std::size_t index = Index(bond, to);
    if (index >= limit_) {
      usable_ = false;
      return unbounded_;
    }
    if (tables_->state[index] != kKnown) Settle(bond, to);
    return usable_ ? tables_->rest[index] : unbounded_;
  }

  // The bound of a walk that starts at atom, the atom included, entered
  // through from (null for a chain end).
  RestBound FromStart(ZQAtomBase* atom, ZQBondBase* from = nullptr) {
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(atom);
      if (bond != from &&
          IsContinuation(ClassifyParentWalkBond(context_, zone_, senior_, bond, other)))
        Into(bond, other);
    });
    return usable_ ? Combine(atom, from) : unbounded_;
  }

 private:
  enum : std::uint8_t { kUnknown, kPending, kKnown };

  static std::size_t Index(const ZQBondBase* bond, const ZQAtomBase* to) {
    return 2 * std::size_t{bond->GetIdx()} + (to == bond->GetBeginAtom() ? 0 : 1);
  }

  // Finds the bound of (bond, to) after every bound it is made from.
  void Settle(ZQBondBase* bond, ZQAtomBase* to) {
    stack_.clear();
    stack_.push_back({bond, to});
    while (usable_ && !stack_.empty()) {
      ZQBondBase* const b = stack_.back().first;
      ZQAtomBase* const atom = stack_.back().second;
      const std::size_t index = Index(b, atom);
      if (tables_->state[index] == kKnown) {
        stack_.pop_back();
      } else if (tables_->state[index] == kUnknown) {
        tables_->state[index] = kPending;
        tables_->settled.push_back(index);
        ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* next) {
          if (next == b) return;
          ZQAtomBase* other = next->OtherEnd(atom);
          if (!IsContinuation(ClassifyParentWalkBond(context_, zone_, senior_, next, other)))
            return;
          const std::size_t nextIndex = Index(next, other);
          if (nextIndex >= limit_ || tables_->state[nextIndex] == kPending)
            usable_ = false;  // a cycle: the walk itself would not end
          else if (tables_->state[nextIndex] == kUnknown)
            stack_.push_back({next, other});
        });
      } else {
        tables_->rest[index] = Combine(atom, b);
        tables_->state[index] = kKnown;
        stack_.pop_back();
      }
    }
  }

  // The bound at atom, entered through from (null for a start), from the
  // known bounds of its continuations. The counts follow the walk: the
  // atom's principal attachments (or 1 for a group carbon), and each step
  // turns the group continuations not taken into principal groups.
  RestBound Combine(ZQAtomBase* atom, ZQBondBase* from) {
    const bool isGroup = senior_ != 0 && KindOf(context_, atom) == senior_;
    unsigned principal = 0, groups = 0;
    steps_.clear();
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      if (bond == from) return;
      ZQAtomBase* other = bond->OtherEnd(atom);
      const ParentBond use = ClassifyParentWalkBond(context_, zone_, senior_, bond, other);
      if (use == ParentBond::kPrincipal) ++principal;
      if (use == ParentBond::kGroup) ++groups;
      if (IsContinuation(use)) steps_.push_back({bond, other, use});
    });
    if (isGroup) principal = 1;
    RestBound r;
    r.principal = principal;
    r.length = 1;
    r.group = from != nullptr && isGroup ? 1 : 0;
    for (const Step& step : steps_) {
      const RestBound& next = tables_->rest[Index(step.bond, step.other)];
      const unsigned notTaken = groups - (step.use == ParentBond::kGroup ? 1 : 0);
      r.principal = std::max(r.principal, principal + notTaken + next.principal);
      r.multiple = std::max(r.multiple, (step.bond->GetOrder() > 1 ? 1u : 0u) + next.multiple);
      r.length = std::max(r.length, 1 + next.length);
      r.group = r.group | next.group;
    }
    return r;
  }

  struct Step {
    ZQBondBase* bond;
    ZQAtomBase* other;
    ParentBond use;
  };

  NamingContext& context_;
  const int zone_;
  const int senior_;
  bool usable_ = true;
  const std::size_t limit_;
  std::shared_ptr<ChainBoundTables> tables_;
  std::vector<std::pair<ZQBondBase*, ZQAtomBase*>> stack_;
  std::vector<Step> steps_;
  const RestBound unbounded_{~0u / 2, ~0u / 2, ~0u / 2, 1};
};

// The chain walks: the parent-chain walk, and the substituent-chain walks
// (attached: bonds to marked atoms count as principal groups while the
// atom is passed, and continuations must be unmarked). One frame per chain
// atom; its bonds are classified when the frame is entered.
enum class WalkMode { kParent, kSubstituent, kAttached };

class ChainWalk {
 public:
  ChainWalk(ChainCandidate& current, ChainCandidate& best, NamingContext& context, int zone,
            WalkMode mode)
      : current_(current), best_(best), context_(context),
        senior_(mode == WalkMode::kParent ? context.seniorKind : 0), zone_(zone), mode_(mode) {}

  // A parent walk that leaves out every continuation whose completions all
  // fall below the best chain so far or below known, a key some chain of the
  // zone reaches. Such a chain can never be the best, so the choice (the
  // first of the best chains in walking order) is the one of the whole walk.
  ChainWalk(ChainCandidate& current, ChainCandidate& best, NamingContext& context,
            ParentChainBounds& bounds, const ChainThreshold& known)
      : ChainWalk(current, best, context, static_cast<int>(context.parentZone),
                  WalkMode::kParent) {
    bounds_ = &bounds;
    known_ = known;
  }

  void Run(ZQAtomBase* start, ZQBondBase* from) {
    start_ = start;
    startBond_ = from;
    Enter(start, from);
    while (!frames_.empty()) {
      WalkFrame& f = frames_.back();
      if (f.before.length != 0) {
        // Back from the continuation just walked: undo its step.
        Restore(current_, f.before);
        f.before.length = 0;
      }
      while (f.bondPos < f.bondEnd && bonds_[f.bondPos].use == kSkip) ++f.bondPos;
      if (f.bondPos == f.bondEnd) {
        // Also withdraws the atom's own entries.
        Restore(current_, f.entry);
        bonds_.resize(f.bondBegin);
        frames_.pop_back();
        continue;
      }
      const WalkBond step = bonds_[f.bondPos++];
      f.before = Take(current_);
      RecordBondOrder(current_, step.bond, f.locant);
      if (mode_ == WalkMode::kParent) {
        // The continuations not taken become attachments of the atom.
        unsigned asSubstituents = f.plain, asPrincipal = f.group;
        if (step.use == kGroupContinuation)
          --asPrincipal;
        else
          --asSubstituents;
        AddSubstituents(f.locant, asSubstituents);
        AddPrincipalGroups(f.locant, asPrincipal);
      } else {
        AddSubstituents(f.locant, f.n - 1);
      }
      if (mode_ == WalkMode::kSubstituent && bounds_ == nullptr && f.plain > 1) BoundSubstituent();
      if (bounds_ != nullptr && Hopeless(step)) continue;  // undone at the top
      Extend(current_, step.other);
      Enter(step.other, step.bond);  // may invalidate f
    }
  }

 private:
  void AddSubstituents(LocantCode locant, unsigned copies) {
    AppendCopies(current_.substituentLocants, locant, copies);
    current_.substituents += copies;
  }
  void AddPrincipalGroups(LocantCode locant, unsigned copies) {
    AppendCopies(current_.principalGroupLocants, locant, copies);
    current_.principalGroups += copies;
  }

  // A substituent walk meets its first branch: from here on it leaves out
  // continuations as the parent walk does. Its chains have no principal
  // groups and no group carbons (kind 0), so the most multiple bonds under
  // style flag 3, else the greatest length, of its chains from the start
  // is a key one of them reaches.
  void BoundSubstituent() {
    ownBounds_ = std::make_unique<ParentChainBounds>(context_, zone_, 0);
    bounds_ = ownBounds_.get();
    const RestBound r = bounds_->FromStart(start_, startBond_);
    known_ = {};
    if (!bounds_->usable()) return;
    known_.multiple = r.multiple;
    known_.length = r.length;
    known_.depth = context_.style->Flag(3) ? 3 : 4;
  }

  // Whether no chain that goes on through step can be the best.
  bool Hopeless(const WalkBond& step) {
    const RestBound& rest = bounds_->Into(step.bond, step.other);
    if (!bounds_->usable()) return false;
    const bool unsaturationFirst = context_.style->Flag(3);
    if (EveryCompletionBelow(current_, rest, known_, unsaturationFirst)) return true;
    return best_.length != 0 &&
           EveryCompletionBelow(current_, rest, ThresholdOf(best_), unsaturationFirst);
  }

  // Classifies a bond of the parent walk; counts attachments.
  BondUse ClassifyParentBond(ZQBondBase* bond, ZQAtomBase* other, WalkFrame& f,
                             unsigned& substituents, unsigned& principal) {
    switch (ClassifyParentWalkBond(context_, zone_, senior_, bond, other)) {
      case ParentBond::kGroup:
        ++f.group;
        return kGroupContinuation;
      case ParentBond::kPlain:
        ++f.plain;
        return kPlainContinuation;
      case ParentBond::kPrincipal:
        ++principal;
        return kSkip;
      case ParentBond::kSubstituent:
        break;
    }
    ++substituents;
    return kSkip;
  }

  // Classifies a bond of a substituent walk.
  BondUse ClassifySubstituentBond(ZQBondBase* bond, ZQAtomBase* other, WalkFrame& f) {
    ++f.n;
    if (mode_ == WalkMode::kAttached && Marked(context_, other)) {
      current_.principalGroupLocants.push_back(f.locant);
      ++current_.principalGroups;
      --f.n;
      return kSkip;
    }
    if (InZone(context_, other, zone_) &&
        !IsCarbonKeptOutOfChain(other, bond, *context_.style, 0)) {
      ++f.plain;
      return kPlainContinuation;
    }
    return kSkip;
  }

  void Enter(ZQAtomBase* atom, ZQBondBase* from) {
    WalkFrame f{};
    f.atom = atom;
    f.entry = Take(current_);
    f.locant = PlainLocant(current_.length);
    f.bondBegin = f.bondPos = bonds_.size();
    unsigned substituents = 0, principal = 0;
    ForOtherBonds(atom, from, [&](ZQBondBase* bond, ZQAtomBase* other) {
      const BondUse use = mode_ == WalkMode::kParent
                              ? ClassifyParentBond(bond, other, f, substituents, principal)
                              : ClassifySubstituentBond(bond, other, f);
      bonds_.push_back({bond, other, use});
    });
    f.bondEnd = bonds_.size();
    const bool ends = f.plain + f.group == 0;

    if (mode_ == WalkMode::kParent) {
      // The atom itself is a group carbon: what hangs on it belongs to the
      // group.
      if (senior_ != 0 && KindOf(context_, atom) == senior_) {
        if (from == nullptr)
          current_.firstIsGroup = 1;
        else
          current_.lastIsGroup = 1;
        substituents = 0;
        principal = 1;
      }
      AddSubstituents(f.locant, substituents);
      AddPrincipalGroups(f.locant, principal);
    } else if (ends) {
      // The chain ends here; an attached walk compares it without the
      // principal-group entries of this atom.
      Restore(current_, f.entry);
      AddSubstituents(f.locant, f.n);
    }

    if (ends) {
      if (CompareChainCandidates(current_, best_, context_)) best_ = current_;
      Restore(current_, f.entry);
      bonds_.resize(f.bondBegin);
      return;
    }
    f.before.length = 0;
    frames_.push_back(f);
  }

  ChainCandidate& current_;
  ChainCandidate& best_;
  NamingContext& context_;
  const int senior_;
  const int zone_;
  const WalkMode mode_;
  std::vector<WalkFrame> frames_;
  std::vector<WalkBond> bonds_;
  ParentChainBounds* bounds_ = nullptr;
  std::unique_ptr<ParentChainBounds> ownBounds_;
  ChainThreshold known_;
  ZQAtomBase* start_ = nullptr;
  ZQBondBase* startBond_ = nullptr;
};

// Marks the chain atoms and gives each its previous mark back on
// destruction.
class ChainMarks {
 public:
  ChainMarks(NamingContext& context, const ChainCandidate& chain) : context_(context) {
    saved_.reserve(chain.atoms.size());
    for (ZQAtomBase* atom : chain.atoms) {
      std::uint8_t& mark = context.atoms[atom->GetIdx()].mark;
      saved_.push_back({atom, mark});
      mark = 1;
    }
  }
  ~ChainMarks() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      context_.atoms[it->first->GetIdx()].mark = it->second;
  }
  ChainMarks(const ChainMarks&) = delete;
  ChainMarks& operator=(const ChainMarks&) = delete;

 private:
  NamingContext& context_;
  std::vector<std::pair<ZQAtomBase*, std::uint8_t>> saved_;
};

int CompareCounts(unsigned x, unsigned y) { return x > y ? 1 : (x < y ? -1 : 0); }

// +1 when the set flag favours x, -1 when it favours y.
int CompareFlags(std::uint8_t x, std::uint8_t y) {
  return (x != 0) == (y != 0) ? 0 : (x != 0 ? 1 : -1);
}

}  // namespace

void ChainCandidate::Clear() {
  atoms.clear();
  multipleBondLocants.clear();
  doubleBondLocants.clear();
  tripleBondLocants.clear();
  substituentLocants.clear();
  principalGroupLocants.clear();
  multipleBonds = doubleBonds = principalGroups = substituents = length = 0;
  firstIsGroup = lastIsGroup = 0;
}

void ChainCandidate::Start(ZQAtomBase* atom) {
  Clear();
  atoms.push_back(atom);
  length = 1;
}

bool IsChainEndAtom(ZQAtomBase* atom, const NamingContext& context, int zone, int kind) {
  if (atom->GetAtomicNumber() != 6) return false;
  unsigned continuations = 0;
  bool result = true;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    if (!result) return;
    ZQAtomBase* other = bond->OtherEnd(atom);
    if (!InZone(context, other, zone) || Marked(context, other) ||
        IsCarbonKeptOutOfChain(other, bond, *context.style, kind))
      return;
    if (++continuations == 2 || IsCarbonKeptOutOfChain(atom, bond, *context.style, kind))
      result = false;
  });
  return result;
}

void ChooseParentChain(ChainCandidate& current, ChainCandidate& best, ZQAtomBase* atom,
                       ZQBondBase* from, NamingContext& context) {
  ChainWalk(current, best, context, static_cast<int>(context.parentZone), WalkMode::kParent)
      .Run(atom, from);
}

void ChooseSubstituentChain(ChainCandidate& current, ChainCandidate& best, ZQAtomBase* atom,
                            ZQBondBase* from, NamingContext& context, int zone) {
  ChainWalk(current, best, context, zone, WalkMode::kSubstituent).Run(atom, from);
}

void ChooseAttachedChain(ChainCandidate& current, ChainCandidate& best, ZQAtomBase* atom,
                         ZQBondBase* from, NamingContext& context, int zone) {
  ChainWalk(current, best, context, zone, WalkMode::kAttached).Run(atom, from);
}

void FindAttachedChainStarts(ChainCandidate& best, ZQAtomBase* start, ZQAtomBase* from,
                             NamingContext& context, int zone) {
  // Depth-first over the zone; each frame lists the neighbours still to
  // visit of one atom, in bond-list order.
  struct Frame {
    ZQAtomBase* atom;
    std::size_t begin, pos, end;
  };
  std::vector<Frame> frames;
  std::vector<ZQAtomBase*> next;
  ChainCandidate candidate;
  auto push = [&](ZQAtomBase* atom, ZQAtomBase* cameFrom) {
    Frame f{atom, next.size(), next.size(), 0};
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(atom);
      if (other != cameFrom && InZone(context, other, zone)) next.push_back(other);
    });
    f.end = next.size();
    frames.push_back(f);
  };
  push(start, from);
  while (!frames.empty()) {
    Frame& f = frames.back();
    if (f.pos == f.end) {
      next.resize(f.begin);
      frames.pop_back();
      continue;
    }
    ZQAtomBase* n = next[f.pos++];
    ZQAtomBase* atom = f.atom;
    if (IsChainEndAtom(n, context, zone, 0)) {
      candidate.Start(n);
      ChooseAttachedChain(candidate, best, n, nullptr, context, zone);
    } else {
      push(n, atom);  // may invalidate f
    }
  }
}

bool CompareChainCandidates(const ChainCandidate& x, const ChainCandidate& y,
                            NamingContext& context) {
  int c = CompareCounts(x.principalGroups, y.principalGroups);
  if (c != 0) return c > 0;
  if (x.principalGroups < 3) {
    if ((c = CompareFlags(x.firstIsGroup, y.firstIsGroup)) != 0) return c > 0;
    if ((c = CompareFlags(x.lastIsGroup, y.lastIsGroup)) != 0) return c > 0;
  }
  if (context.style->Flag(3) && (c = CompareCounts(x.multipleBonds, y.multipleBonds)) != 0)
    return c > 0;
  if ((c = CompareCounts(x.length, y.length)) != 0) return c > 0;
  if ((c = CompareCounts(x.multipleBonds, y.multipleBonds)) != 0) return c > 0;
  if ((c = CompareCounts(x.doubleBonds, y.doubleBonds)) != 0) return c > 0;
  if ((c = CompareLocantSets(x.principalGroupLocants, y.principalGroupLocants)) != 0) return c < 0;
  if ((c = CompareLocantSets(x.multipleBondLocants, y.multipleBondLocants)) != 0) return c < 0;
  if ((c = CompareLocantSets(x.doubleBondLocants, y.doubleBondLocants)) != 0) return c < 0;
  if ((c = CompareCounts(x.substituents, y.substituents)) != 0) return c > 0;
  if ((c = CompareLocantSets(x.substituentLocants, y.substituentLocants)) != 0) return c < 0;
  // The prefixes on the principal groups (N-methyl, N'-ethyl) count with
  // the chain's: their locants first, then all names in locant order.
  std::vector<LocantedName> xg, yg;
  if (x.length > 1 && context.seniorKind != 0 &&
      InZone(context, x.atoms.front(), static_cast<int>(context.parentZone))) {
    ChainGroupPrefixNames(context, x, xg);
    ChainGroupPrefixNames(context, y, yg);
    LocantList xl, yl;
    for (const LocantedName& e : xg) xl.push_back(e.locant);
    for (const LocantedName& e : yg) yl.push_back(e.locant);
    if ((c = CompareLocantSets(xl, yl)) != 0) return c < 0;
  }
  std::vector<LocantedName> xs, ys;
  std::vector<const std::string*> xn, yn;
  if ((x.substituents > 0 || !xg.empty()) && x.length > 1) {
    ChainSubstituentNameList(context, x, xs);
    ChainSubstituentNameList(context, y, ys);
    xs.insert(xs.end(), xg.begin(), xg.end());
    ys.insert(ys.end(), yg.begin(), yg.end());
    std::stable_sort(xs.begin(), xs.end(), LocantNameLess);
    std::stable_sort(ys.begin(), ys.end(), LocantNameLess);
    // Equal texts compare equal by the alphanumerical rule too: the lists
    // are compared from their first difference (tied chains of a symmetric
    // tree often carry the very same names).
    std::size_t same = 0;
    while (same < xs.size() && same < ys.size() && xs[same].name == ys[same].name) ++same;
    if (same != xs.size() || same != ys.size()) {
      xn.reserve(xs.size() - same);
      yn.reserve(ys.size() - same);
      for (std::size_t i = same; i < xs.size(); ++i) xn.push_back(&xs[i].name);
      for (std::size_t i = same; i < ys.size(); ++i) yn.push_back(&ys[i].name);
      if ((c = CompareNameLists(xn, yn)) != 0) return c < 0;
    }
  }
  if (x.length < 2 || !NamesCiteStereo(context)) return false;
  StereoLocants xl, yl;
  ChainStereoLocants(context, x, xl);
  ChainStereoLocants(context, y, yl);
  if ((c = CompareStereoLocants(xl, yl)) != 0) return c < 0;
  if ((c = CompareNameListDescriptors(xn, yn)) != 0) return c < 0;
  std::vector<LocantedName> xe, ye;
  ChainEsterNames(context, x, xe);
  ChainEsterNames(context, y, ye);
  return CompareEsterNameDescriptors(xe, ye) < 0;
}

void ChainEsterNames(NamingContext& context, const ChainCandidate& chain,
                     std::vector<LocantedName>& out) {
  if (!SeniorKindIsEster(context)) return;
  const int s = context.seniorKind;
  ChainMarks marks(context, chain);
  const std::size_t n = chain.atoms.size();
  for (std::size_t i = 0; i < n; ++i) {
    ZQAtomBase* atom = chain.atoms[i];
    const LocantCode locant = PlainLocant(static_cast<unsigned>(i + 1));
    if (KindOf(context, atom) == s) {
      EsterAlkylNames(context, atom, locant, out);
      continue;
    }
    // The group carbons on the chain's inner atoms, at those atoms'
    // positions (the chain's own neighbours are no such groups).
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(atom);
      if ((i > 0 && other == chain.atoms[i - 1]) || (i + 1 < n && other == chain.atoms[i + 1]))
        return;
      if (KindOf(context, other) == s) EsterAlkylNames(context, other, locant, out);
    });
  }
}

void ChainGroupPrefixNames(NamingContext& context, const ChainCandidate& chain,
                           std::vector<LocantedName>& out) {
  out.clear();
  const int s = context.seniorKind;
  {
    ChainMarks marks(context, chain);
    unsigned position = 0;
    for (ZQAtomBase* atom : chain.atoms) {
      ++position;
      const LocantCode locant = PlainLocant(position);
      // Every group at its numbered element locant (N1, N3, N3'), which
      // tells the groups apart whatever scheme the name then cites.
      if (KindOf(context, atom) == s) {
        GroupAtomPrefixNames(context, atom, false, false, locant, out);
        continue;
      }
      std::vector<ZQAtomBase*> groups;
      ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
        ZQAtomBase* other = bond->OtherEnd(atom);
        if (other->GetAtomicNumber() != 6 && KindOf(context, other) == s &&
            !InZone(context, other, static_cast<int>(context.parentZone)))
          groups.push_back(other);
      });
      for (ZQAtomBase* group : groups)
        GroupAtomPrefixNames(context, group, false, false, locant, out);
    }
  }
  std::stable_sort(out.begin(), out.end(), LocantNameLess);
}

namespace {

// Follows a chain's double bonds to cite E/Z as one unit per cumulated
// chain: a run of cumulated double bonds starts at an atom that is not
// inside one, and the E/Z of an odd run (stored on its middle bond) is
// cited at the run's first locant.
class CumulatedRuns {
 public:
  // The chain bond from previous (at position - 1) to the next atom.
  void Step(const ZQAtomBase* previous, unsigned position) {
    if (!ROVeza::ZQIsCumulatedCentre(*previous)) start_ = position - 1;
  }
  // Whether that bond starts a unit of its own.
  bool StartsUnit(const ZQAtomBase* previous) const { return !ROVeza::ZQIsCumulatedCentre(*previous); }
  // The position at which the bond's E/Z is cited.
  unsigned StereoPosition(const ZQBondBase& bond, unsigned position) const {
    return ROVeza::ZQDoubleBondStereoEnds(bond).cumulated ? start_ : position - 1;
  }

 private:
  unsigned start_ = 0;
};

}  // namespace

void ChainStereoLocants(NamingContext& context, const ChainCandidate& chain, StereoLocants& out) {
  ChainMarks marks(context, chain);
  ZQAtomBase* previous = nullptr;
  unsigned position = 1;
  CumulatedRuns runs;
  for (ZQAtomBase* atom : chain.atoms) {
    const LocantCode locant = PlainLocant(position);
    out.AddAtom(context, atom, locant);
    if (previous != nullptr) runs.Step(previous, position);
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(atom);
      // A chain bond is cited at its lower locant (a cumulated chain at
      // its first), a double bond to an atom off the chain at the chain
      // atom's.
      if (other == previous)
        out.AddBond(context, bond, PlainLocant(runs.StereoPosition(*bond, position)));
      else if (!Marked(context, other))
        out.AddBond(context, bond, locant);
    });
    previous = atom;
    ++position;
  }
  out.Sort();
}

void ChainSubstituentNameList(NamingContext& context, const ChainCandidate& candidate,
                              std::vector<LocantedName>& out) {
  out.clear();
  {
    ChainMarks marks(context, candidate);
    unsigned position = 0;
    for (ZQAtomBase* atom : candidate.atoms) {
      ++position;
      ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
        ZQAtomBase* other = bond->OtherEnd(atom);
        if (Marked(context, other)) return;
        GroupName group;
        CacheFunctionalGroup(context, atom, other, group);
        out.push_back({std::move(group.name), PlainLocant(position)});
      });
    }
  }
  std::stable_sort(out.begin(), out.end(), LocantNameLess);
}

void CollectChainParentPrefixes(std::string& out, NamingContext& context,
                                const ChainCandidate& chain, bool dropSingleLocant, bool& plain,
                                bool& enclose, PrefixList& list, bool inverted) {
  plain = true;
  const bool stereo = context.style->Flag(6);
  bool pending = false;
  StereoDescriptor pendingEZ;
  unsigned chainDoubleBonds = 0;
  {
    ChainMarks marks(context, chain);
    unsigned position = (chain.length > 1 || !list.prefixes.empty()) ? 1 : 0;
    ZQAtomBase* previous = nullptr;
    CumulatedRuns runs;
    for (ZQAtomBase* atom : chain.atoms) {
      const LocantCode locant = PlainLocant(position);
      context.atoms[atom->GetIdx()].locant = locant;
      ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
        ZQAtomBase* other = bond->OtherEnd(atom);
        if (Marked(context, other)) return;
        if (!AddSubstituentPrefix(list, atom, other, context, position != 0 ? locant : 0))
          plain = false;
      });
      if (stereo) {
        if (atom->HasStereoSpecified(ROVeza::ZQTagAnyStereo))
          AddAtomCIPDescriptor(list, atom, context, locant);
        ZQBondBase* link = previous != nullptr ? atom->FindBond(previous) : nullptr;
        if (link != nullptr && link->GetOrder() == 2) {
          // A cumulated chain counts as one double bond.
          runs.Step(previous, position);
          if (runs.StartsUnit(previous)) ++chainDoubleBonds;
          const char letter = link->HasStereoSpecified(ROVeza::ZQTagAnyStereo)
                                  ? CIPBondDescriptor(*context.mol, link)
                                  : 'N';
          if (const int code = BondDescriptorCode(letter); code != 0) {
            if (pending) list.stereo.push_back(pendingEZ);
            pendingEZ = {PlainLocant(runs.StereoPosition(*link, position)), code};
            pending = true;
          }
        }
      }
      previous = atom;
      ++position;
    }
  }
  if (pending) {
    if (chain.length == 2 || chainDoubleBonds == 1) pendingEZ.locant = kLocantUnspecified;
    list.stereo.push_back(pendingEZ);
  }
  if (dropSingleLocant && chain.length == 2 && list.prefixes.size() == 1 &&
      list.prefixes[0].count == 1) {
    for (LocantCode& locant : list.prefixes[0].locants) locant = 0;
  }
  enclose = list.prefixes.size() > 1 || !list.stereo.empty();
  out = AssemblePrefixString(list, context, plain, inverted);
}

void ChoosePrincipalChain(ChainCandidate& current, ChainCandidate& best, NamingContext& context) {
  const int zone = static_cast<int>(context.parentZone);
  const int senior = context.seniorKind;
  std::vector<ZQAtomBase*> starts;
  ROVeza::ZQForEachAtomOfMol(*context.mol, [&](ZQAtomBase* atom) {
    if (InZone(context, atom, zone) && IsChainEndAtom(atom, context, zone, senior))
      starts.push_back(atom);
  });
  // The leading criteria the best chain is sure to reach: the most
  // principal groups of any chain; without a senior group (no principal
  // groups, no group carbons) the most multiple bonds under style flag 3,
  // else the greatest length.
  ParentChainBounds bounds(context, zone, senior);
  ChainThreshold known;
  for (ZQAtomBase* atom : starts) {
    const RestBound r = bounds.FromStart(atom);
    known.principal = std::max(known.principal, r.principal);
    known.multiple = std::max(known.multiple, r.multiple);
    known.length = std::max(known.length, r.length);
  }
  if (!bounds.usable())
    known = {};
  else if (senior != 0)
    known.depth = 1;
  else
    known.depth = context.style->Flag(3) ? 3 : 4;
  for (ZQAtomBase* atom : starts) {
    current.Start(atom);
    ChainWalk(current, best, context, bounds, known).Run(atom, nullptr);
  }
}

std::string NameChainParent(NamingContext& context) {
  const int zone = static_cast<int>(context.parentZone);
  // A chain name says nothing of a charged carbon (a carbocation or
  // carbanion) or of one with a free valence (a radical or carbene):
  // "CC[CH2+]" is not "propane". Such a parent has no name here.
  if (zone > 0 && context.ZoneHasIonOrFreeValence(static_cast<unsigned>(zone))) return "BLAH";
  ChainCandidate best;
  ChainCandidate current;
  ChoosePrincipalChain(current, best, context);
  // Every chain zone has a chain end; an empty result means the context
  // names no chain zone, which has no name.
  if (best.length == 0) return "BLAH";
  // Numerical terms end at 9999 (the digits beyond the thousands would be
  // dropped, naming a shorter chain): a longer parent has no name.
  if (best.length > 9999) return "BLAH";

  std::string parent, lead;
  PrefixList list;
  bool hyphen = false;
  NameChainWithSuffix(best, context, parent, list, lead, hyphen);

  std::string prefixes;
  bool plain = true, enclose = false;
  CollectChainParentPrefixes(prefixes, context, best, context.seniorKind == 0, plain, enclose,
                             list, context.style->Flag(17));

  return JoinParentName(*context.style, std::move(prefixes), parent, lead, hyphen);
}

}  // namespace ZQIUPAC
