#include "iupac/substituent_cache.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_copy.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/held_names.h"
#include "iupac/name_dictionary.h"
#include "iupac/name_structure.h"
#include "iupac/naming_seams.h"
#include "iupac/prefixes.h"
#include "iupac/substituent_marks.h"
#include "iupac/remembered_keys.h"
#include "iupac/substituent_shapes.h"
#include "iupac/zones.h"

namespace ZQIUPAC {

namespace {

// The atoms of a substituent: how many, and the summary of its heavy atoms
// that its key determines (see SubstituentKeyIndex).
struct SubstituentAtoms {
  unsigned count = 0;
  unsigned heavy = 0;  // atoms other than hydrogen and "*"
  std::uint64_t elements = 0;  // the sum of their atomic numbers
  std::uint64_t summary = 0;
};

SubstituentAtoms AtomsOfTotals(const SubstituentTotals& totals) {
  SubstituentAtoms atoms;
  atoms.count = totals.atoms;
  atoms.heavy = totals.heavy;
  atoms.elements = totals.elements;
  atoms.summary = (static_cast<std::uint64_t>(totals.heavy) << 32) ^ totals.elements;
  return atoms;
}

void AddAtom(SubstituentTotals& totals, const ROVeza::ZQAtomBase* atom) {
  ++totals.atoms;
  const unsigned z = atom != nullptr ? atom->GetAtomicNumber() : 0;
  if (z <= 1) return;
  ++totals.heavy;
  totals.elements += z;
}

// The atom at the other end of a bond of atom.
ROVeza::ZQAtomBase* OtherEnd(const ROVeza::ZQBondBase* bond, const ROVeza::ZQAtomBase* atom) {
  return bond->GetBeginAtom() == atom ? bond->GetEndAtom() : bond->GetBeginAtom();
}

// Marks by atom index, all clear between uses: grown to the largest index
// limit met, so that a walk over one substituent costs in proportion to it.
std::vector<std::uint8_t>& ThreadAtomMarks(std::size_t limit) {
  thread_local std::vector<std::uint8_t> marks;
  if (marks.size() < limit) marks.resize(limit, 0);
  return marks;
}

// Lists in members the atoms on first's side of the bond to parent, in the
// order a breadth-first walk meets them, and sums them up. The walk uses
// the list as its queue and clears the marks it set.
SubstituentAtoms MarkSubstituentAtoms(NamingContext& context, ROVeza::ZQAtomBase* parent,
                                      ROVeza::ZQAtomBase* first,
                                      std::vector<ROVeza::ZQAtomBase*>& members) {
  std::vector<std::uint8_t>& marks =
      ThreadAtomMarks(std::max<std::size_t>(context.atomIdxLimit, context.mol->AtomIdxLimit()));
  const unsigned p = parent->GetIdx();
  marks[p] = 1;
  members.clear();
  marks[first->GetIdx()] = 1;
  members.push_back(first);
  for (std::size_t i = 0; i < members.size(); ++i) {
    ROVeza::ZQAtomBase* atom = members[i];
    ROVeza::ZQForEachBondOfAtom(atom, [&](ROVeza::ZQBondBase* bond) {
      ROVeza::ZQAtomBase* next = OtherEnd(bond, atom);
      std::uint8_t& mark = marks[next->GetIdx()];
      if (mark != 0) return;
      mark = 1;
      members.push_back(next);
    });
  }
  SubstituentTotals totals;
  for (const ROVeza::ZQAtomBase* atom : members) {
    const unsigned i = atom->GetIdx();
    marks[i] = 0;
    if (i < context.atomIdxLimit) AddAtom(totals, context.atomPointers[i]);
  }
  marks[p] = 0;
  return AtomsOfTotals(totals);
}

// Sums up the substituents of a part without walking each of them: across
// a bond that is no ring bond, a substituent is its first atom, or the ring
// system of its first atom, with the substituents one bond further out.
// Each bond direction is summed once, from an explicit stack.
class SubstituentSummer {
 public:
  explicit SubstituentSummer(NamingContext& context) : context_(context) {
    if (context_.substituentTotals.empty())
      context_.substituentTotals.resize(2 * static_cast<std::size_t>(context_.bondIdxLimit));
  }

  // False when the substituent must be walked instead (its bond is a ring
  // bond, or the rings are not labelled as zones).
  bool Sum(ROVeza::ZQAtomBase* parent, ROVeza::ZQAtomBase* first, SubstituentAtoms& atoms) {
    if (Slot({parent, first}) < 0) return false;
    std::vector<Direction> stack{{parent, first}};
    while (!stack.empty()) {
      const Direction d = stack.back();
      SubstituentTotals& totals = Totals(d);
      if (totals.state == 1 || totals.state == 2) {
        stack.pop_back();
        continue;
      }
      if (!Describe(d)) {
        totals.state = 2;
        stack.pop_back();
        continue;
      }
      bool walk = false;
      bool pending = false;
      for (const Direction& c : outward_) {
        // A direction met again while its own substituents are summed
        // would be a cycle through bonds said to be in no ring.
        const std::uint8_t state = Totals(c).state;
        walk = walk || state == 2 || state == 3;
        pending = pending || state == 0;
      }
      if (walk) {
        totals.state = 2;
        stack.pop_back();
        continue;
      }
      if (pending) {
        totals.state = 3;
        for (const Direction& c : outward_)
          if (Totals(c).state == 0) stack.push_back(c);
        continue;
      }
      SubstituentTotals sum;
      for (const ROVeza::ZQAtomBase* atom : own_) AddAtom(sum, atom);
      for (const Direction& c : outward_) {
        const SubstituentTotals& t = Totals(c);
        sum.atoms += t.atoms;
        sum.heavy += t.heavy;
        sum.elements += t.elements;
      }
      sum.state = 1;
      totals = sum;
      stack.pop_back();
    }
    const SubstituentTotals& top = Totals({parent, first});
    if (top.state != 1) return false;
    atoms = AtomsOfTotals(top);
    return true;
  }

 private:
  struct Direction {
    ROVeza::ZQAtomBase* parent;
    ROVeza::ZQAtomBase* first;
  };

  int Slot(const Direction& d) const { return SubstituentSlotIndex(context_, d.parent, d.first); }
  SubstituentTotals& Totals(const Direction& d) {
    return context_.substituentTotals[static_cast<std::size_t>(Slot(d))];
  }

  int RingZone(const ROVeza::ZQAtomBase* atom) const {
    const unsigned idx = atom->GetIdx();
    const int z = idx < context_.zones.size() ? context_.zones[idx] : 0;
    return z >= 1 && static_cast<unsigned>(z) <= context_.ringSystemCount ? z : 0;
  }

  // The atoms of the direction's own block into own_ and the directions
  // leaving it into outward_; false when the block is not one a bond that
  // is no ring bond leads into.
  bool Describe(const Direction& d) {
    own_.clear();
    outward_.clear();
    const ROVeza::ZQBondBase* in = d.parent->FindBond(d.first);
    if (in == nullptr || in->IsInRing()) return false;
    const int zone = RingZone(d.first);
    if (zone == 0) {
      if (d.first->IsInRing()) return false;
      own_.push_back(d.first);
      bool fault = false;
      ROVeza::ZQForEachBondOfAtom(d.first, [&](ROVeza::ZQBondBase* bond) {
        ROVeza::ZQAtomBase* other = bond->OtherEnd(d.first);
        if (other == d.parent) return;
        if (Slot({d.first, other}) < 0) fault = true;
        outward_.push_back({d.first, other});
      });
      return !fault;
    }
    if (RingZone(d.parent) == zone) return false;
    const unsigned z = static_cast<unsigned>(zone);
    const auto [firstAtom, endAtom] = context_.AtomsOfZone(z);
    own_.assign(firstAtom, endAtom);
    const auto [firstBond, endBond] = context_.BondsOfZone(z);
    for (auto it = firstBond; it != endBond; ++it) {
      ROVeza::ZQAtomBase* b = (*it)->GetBeginAtom();
      ROVeza::ZQAtomBase* e = (*it)->GetEndAtom();
      const bool bIn = RingZone(b) == zone, eIn = RingZone(e) == zone;
      if (bIn == eIn) continue;
      if ((*it)->IsInRing()) return false;
      ROVeza::ZQAtomBase* inner = bIn ? b : e;
      ROVeza::ZQAtomBase* outer = bIn ? e : b;
      if (inner == d.first && outer == d.parent) continue;
      if (Slot({inner, outer}) < 0) return false;
      outward_.push_back({inner, outer});
    }
    return true;
  }

  NamingContext& context_;
  std::vector<const ROVeza::ZQAtomBase*> own_;
  std::vector<Direction> outward_;
};

// Substituents recur across molecules (methoxy, chloro, phenyl), and the
// key of one is fixed by the subset SubstituentKey builds: its atoms in the
// order listed with all the writer reads of them, the bonds among them and
// the cut bonds (each of which becomes a bond to a new "*") by the places
// of their ends in that list, and whether stereo is written. Keys of
// listings without stereo marks are remembered per thread under that
// listing.
constexpr std::size_t kRememberedSubsets = 4096;

// The listing as text; empty where it has stereo marks or a value out of
// range (such a key is written each time).
std::string SubsetListing(const std::vector<ROVeza::ZQAtomBase*>& members,
                          const std::vector<ROVeza::ZQBondBase*>& bonds,
                          const std::vector<ROVeza::ZQBondBase*>& cuts, bool stereo) {
  if (members.size() > 0xffff) return std::string();
  std::string text(1, stereo ? 'S' : 'P');
  text.reserve(1 + 8 * (members.size() + bonds.size() + cuts.size()));
  const auto append = [&text](std::uint64_t code) {
    text.append(reinterpret_cast<const char*>(&code), sizeof code);
  };
  // The place of an atom in members, or 0xffff: looked up by index in a
  // table of the thread, whose entries are put back when the listing is done.
  thread_local std::vector<std::uint16_t> placeByIdx;
  struct PutBack {
    const std::vector<ROVeza::ZQAtomBase*>& members;
    ~PutBack() {
      for (const ROVeza::ZQAtomBase* atom : members) placeByIdx[atom->GetIdx()] = 0xffff;
    }
  };
  for (std::size_t i = 0; i < members.size(); ++i) {
    const unsigned idx = members[i]->GetIdx();
    if (idx >= placeByIdx.size()) placeByIdx.resize(static_cast<std::size_t>(idx) + 1, 0xffff);
    placeByIdx[idx] = static_cast<std::uint16_t>(i);
  }
  const PutBack putBack{members};
  const auto place = [&members](const ROVeza::ZQAtomBase* atom) -> std::uint64_t {
    const unsigned idx = atom->GetIdx();
    const std::uint16_t at = idx < placeByIdx.size() ? placeByIdx[idx] : 0xffff;
    return at != 0xffff && members[at] == atom ? at : 0xffff;
  };
  for (const ROVeza::ZQAtomBase* atom : members) {
    const unsigned z = atom->GetAtomicNumber(), h = atom->GetImplicitHCount(), mass = atom->GetMass(),
                   valence = atom->GetValence();
    const int charge = atom->GetFormalCharge();
    if (atom->HasStereoSpecified(ROVeza::ZQTagAnyStereo) || z > 0xffff || h > 0xff || mass > 0xffff ||
        valence > 0xff || charge < -127 || charge > 127)
      return std::string();
    const std::uint64_t flags = (atom->IsInRing() ? 1u : 0u) | (atom->IsAromatic() ? 2u : 0u);
    append(z | static_cast<std::uint64_t>(charge + 128) << 16 | static_cast<std::uint64_t>(h) << 24 |
           static_cast<std::uint64_t>(mass) << 32 | static_cast<std::uint64_t>(valence) << 48 | flags << 56);
  }
  for (const std::vector<ROVeza::ZQBondBase*>* list : {&bonds, &cuts}) {
    text += '|';
    for (const ROVeza::ZQBondBase* bond : *list) {
      const unsigned order = bond->GetOrder();
      if (bond->HasStereoSpecified(ROVeza::ZQTagAnyStereo) || order > 0xff) return std::string();
      const std::uint64_t flags = (bond->IsInRing() ? 1u : 0u) | (bond->IsAromatic() ? 2u : 0u);
      append(place(bond->GetBeginAtom()) | place(bond->GetEndAtom()) << 16 |
             static_cast<std::uint64_t>(order) << 32 | flags << 40);
    }
  }
  return text;
}

// The canonical SMILES of the substituent of members (as listed by
// MarkSubstituentAtoms; sorted here), with an atom "*" in place of parent.
// The part lists its atoms and bonds in index order (it is numbered afresh
// for naming), so the subset is made of the atoms, the bonds among them and
// the bonds to parent each sorted by index: the subset of the molecule's
// atoms in its own order, built without a walk over the molecule.
std::string SubstituentKey(NamingContext& context, const ROVeza::ZQAtomBase* parent,
                           std::vector<ROVeza::ZQAtomBase*>& members) {
  const auto byIdx = [](const auto* a, const auto* b) { return a->GetIdx() < b->GetIdx(); };
  std::sort(members.begin(), members.end(), byIdx);
  thread_local std::vector<ROVeza::ZQBondBase*> bonds;
  thread_local std::vector<ROVeza::ZQBondBase*> cuts;
  bonds.clear();
  cuts.clear();
  // Every neighbour of a member other than parent is a member: each bond
  // among them is taken from its begin atom, each bond to parent is cut.
  for (ROVeza::ZQAtomBase* atom : members) {
    ROVeza::ZQForEachBondOfAtom(atom, [&](ROVeza::ZQBondBase* bond) {
      if (OtherEnd(bond, atom) == parent)
        cuts.push_back(bond);
      else if (bond->GetBeginAtom() == atom)
        bonds.push_back(bond);
    });
  }
  std::sort(bonds.begin(), bonds.end(), byIdx);
  std::sort(cuts.begin(), cuts.end(), byIdx);

  const auto write = [&] {
    ROVeza::ZQGraphMol group(ROVeza::ZQMolTypeDefault);
    ROVeza::ZQSubsetMolOfLists(*group, *context.mol, members, bonds, cuts, false, true);
    std::string key;
    WriteNamingKey(key, *group, *context.style);
    return key;
  };
  thread_local RememberedKeys remembered(kRememberedSubsets);
  return remembered.Get(SubsetListing(members, bonds, cuts, context.style->Flag(6)), write);
}

// Whether the key of a substituent has to be written whatever the cache
// holds: a dictionary record might hold it (a key of the same summary, and
// a key has at least one character per heavy atom), or a key that a namer
// set in place of the written one, or the naming traces print it.
bool KeyNeeded(const NamingContext& context, const SubstituentAtoms& atoms) {
  return NamingDebugLevel >= 1 ||
         (atoms.heavy <= LongestGroupPrefixKey() &&
          GroupPrefixKeyMayMatch(KeyAtomSummary{atoms.heavy, atoms.elements})) ||
         atoms.heavy <= context.substituentKeys.longestReplacedKey;
}

// Whether an earlier record of the same shape answers for a substituent
// without its key, even where a dictionary record might hold the key: a
// record of the same shape has the same key, and no record of a key that
// a namer set in place of the written one can hold it. The naming traces
// print every key.
bool ShapeMayDecide(const NamingContext& context, const SubstituentAtoms& atoms) {
  return NamingDebugLevel < 1 && atoms.heavy > context.substituentKeys.longestReplacedKey;
}

// Whether a key has stereo marks. The descriptors in the name of such a
// substituent rank the atoms beyond its attachment too (an anomeric carbon
// of a glycosyl group is R on one parent and S on another), so a name found
// for the key holds only for the bond it was made for, and is never shared
// with another bond of the same key.
bool KeyHasStereo(const std::string& key) {
  return key.find_first_of("@/\\") != std::string::npos;
}

// Records that a record of the cache holds key (the first such record is
// the one a match finds).
void IndexKey(SubstituentKeyIndex& index, const std::string& key, int record) {
  if (key.empty() || KeyHasStereo(key)) return;
  auto [it, added] = index.firstWithKey.emplace(key, record);
  if (!added && record < it->second) it->second = record;
}

// Writes the keys of the records of the summary named without them, so
// that a new key can be matched against them.
void WriteUnwrittenKeys(NamingContext& context, std::vector<SubstituentKeyIndex::Named>& named) {
  std::vector<ROVeza::ZQAtomBase*> members;
  for (SubstituentKeyIndex::Named& n : named) {
    if (n.written) continue;
    MarkSubstituentAtoms(context, n.parent, n.first, members);
    std::string& key = context.substituentCache[static_cast<std::size_t>(n.record)].key;
    key = SubstituentKey(context, n.parent, members);
    IndexKey(context.substituentKeys, key, n.record);
    n.written = true;
  }
}

// The record of the cache that holds the same substituent as parent-first
// by its shape, without any key written: the first record of the same
// summary, when both have a shape and the shapes are equal; -1 otherwise.
int SameShapedRecord(NamingContext& context, const std::vector<SubstituentKeyIndex::Named>& named,
                     ROVeza::ZQAtomBase* parent, ROVeza::ZQAtomBase* first) {
  const SubstituentKeyIndex::Named& earliest = named.front();
  const std::uint32_t shape = SubstituentShape(context, parent, first);
  if (shape == 0 || SubstituentShape(context, earliest.parent, earliest.first) != shape) return -1;
  return earliest.record;
}

// The unnameable group: the algorithmic namer's "BLAH" with its flags.
void SetUnnamed(GroupName& out) {
  out.name = "BLAH";
  out.simpleMultiplier = 1;
  out.noEnclosure = 1;
  out.parentheses = 1;
  out.encloseMultiplied = 0;
}

}  // namespace

int SubstituentSlotIndex(const NamingContext& context, const ROVeza::ZQAtomBase* parent,
                         const ROVeza::ZQAtomBase* first) {
  const ROVeza::ZQBondBase* bond = parent->FindBond(first);
  if (bond == nullptr || bond->GetIdx() >= context.bondIdxLimit) return -1;
  return static_cast<int>(2 * bond->GetIdx() + (bond->GetBeginAtom() == parent ? 1 : 0));
}

namespace {

// Answers one request from the cache or by naming it, keeping what is named
// in the cache; false when the answer was made with a placeholder for a
// deferred substituent somewhere inside (or is that placeholder), in which
// case nothing is kept.
bool NameOrFind(NamingContext& context, ROVeza::ZQAtomBase* parent, ROVeza::ZQAtomBase* first,
                int slot, GroupName& result) {
  const bool trace = NamingDebugLevel >= 2;
  std::vector<GroupName>& cache = context.substituentCache;
  const int held = context.substituentSlots[static_cast<std::size_t>(slot)];
  if (held >= 0) {
    result = cache[static_cast<std::size_t>(held)];
    if (trace) std::printf("Cache Hit: %d %s %s\n", held, result.key.c_str(), result.name.c_str());
    return true;
  }

  std::vector<ROVeza::ZQAtomBase*> members;
  SubstituentAtoms atoms;
  const bool summed = SubstituentSummer(context).Sum(parent, first, atoms);
  if (!summed) atoms = MarkSubstituentAtoms(context, parent, first, members);

  // Records of another summary never hold the same key. Among those of
  // the same summary, the first one matches when it has the same shape;
  // otherwise the keys decide.
  SubstituentKeyIndex& keys = context.substituentKeys;
  const auto sameSummary = keys.bySummary.find(atoms.summary);
  const bool peers = sameSummary != keys.bySummary.end();
  bool keyed = KeyNeeded(context, atoms);

  if (peers && ShapeMayDecide(context, atoms)) {
    const int same = SameShapedRecord(context, sameSummary->second, parent, first);
    if (same >= 0) {
      context.substituentSlots[static_cast<std::size_t>(slot)] = same;
      result = cache[static_cast<std::size_t>(same)];
      if (trace) std::printf("Cache Hit: %d %s %s\n", same, result.key.c_str(), result.name.c_str());
      return true;
    }
    keyed = true;
  }
  std::string written;
  bool named = false;
  if (keyed) {
    if (peers) WriteUnwrittenKeys(context, sameSummary->second);
    if (summed) MarkSubstituentAtoms(context, parent, first, members);
    written = SubstituentKey(context, parent, members);
    result.key = written;
    if (NamingDebugLevel >= 1) std::printf("Functional Group: %s\n", result.key.c_str());
    // An empty key is a key the SMILES writer could not write: it tells
    // nothing of the substituent and matches no other; nor does a key with
    // stereo marks (see KeyHasStereo).
    const auto hit = result.key.empty() || KeyHasStereo(result.key) ? keys.firstWithKey.end()
                                                                    : keys.firstWithKey.find(result.key);
    if (hit != keys.firstWithKey.end()) {
      const int i = hit->second;
      context.substituentSlots[static_cast<std::size_t>(slot)] = i;
      result = cache[static_cast<std::size_t>(i)];
      if (trace) std::printf("Cache Hit: %d %s %s\n", i, result.key.c_str(), result.name.c_str());
      return true;
    }
    named = LookupGroupPrefixName(result.key, *context.style, result);
  }
  if (!named) {
    const unsigned nesting = context.substituentBase + context.substituentDepth;
    if (nesting > context.atomIdxLimit) {
      // Nested deeper than the part has atoms: the requests go round in a
      // cycle, and the innermost one is left unnamed.
      SetUnnamed(result);
      ++NamingSeamUseCounts().substituents;
    } else if (context.substituentDepth >= kLiveSubstituentNesting ||
               context.substituentDeferrals != context.deferralsBeforeAttempt) {
      // Too deep to name inside the others, or asked for after a deferral in
      // the same attempt: the enclosing levels are not kept anyway, and
      // naming this one inside them (and again for each of their requests,
      // none of which is kept) would cost in proportion to the number of
      // ways down, which grows exponentially with the nesting.
      context.deferredSubstituents.push_back({parent, first, nesting});
      ++context.substituentDeferrals;
      SetUnnamed(result);
      return false;
    } else {
      const unsigned long deferrals = context.substituentDeferrals;
      ++context.substituentDepth;
      if (context.substituentDepth > context.deepestSubstituent)
        context.deepestSubstituent = context.substituentDepth;
      named = NameSubstituentAlgorithmically(context, parent, first, result);
      --context.substituentDepth;
      if (context.substituentDeferrals != deferrals) return false;
      if (!named && NamingDebugLevel >= 1)
        std::printf("Unknown Group \"%s\"!\n", result.key.c_str());
    }
  }

  const int index = static_cast<int>(context.substituentCache.size());
  context.substituentCache.push_back(result);
  context.substituentSlots[static_cast<std::size_t>(slot)] = index;
  if (result.key != written) {
    // The namer put a key of its own in place of the substituent's.
    keys.longestReplacedKey = std::max(keys.longestReplacedKey, result.key.size());
  } else {
    keys.bySummary[atoms.summary].push_back({index, parent, first, keyed});
  }
  IndexKey(keys, result.key, index);
  if (trace)
    std::printf("Cache Miss: %d %s %s\n", index, result.key.c_str(), result.name.c_str());
  return true;
}

// Answers a request of the parent's naming in full. The requests deferred
// while it is answered are named from an explicit stack, the latest first
// (it lies inside the one deferred before it), each with its parent atom
// marked as the naming of the level above would have it; one that defers
// others in turn stays on the stack and is named again once they are in the
// cache, and so is the parent's request.
void NameFromTheTop(NamingContext& context, ROVeza::ZQAtomBase* parent, ROVeza::ZQAtomBase* first,
                    int slot, GroupName& result) {
  std::vector<NamingContext::DeferredSubstituent>& deferred = context.deferredSubstituents;
  const std::size_t base = deferred.size();
  for (;;) {
    context.deferralsBeforeAttempt = context.substituentDeferrals;
    if (NameOrFind(context, parent, first, slot, result)) break;
    while (deferred.size() > base) {
      const NamingContext::DeferredSubstituent next = deferred.back();
      const int at = SubstituentSlotIndex(context, next.parent, next.first);
      if (context.substituentSlots[static_cast<std::size_t>(at)] >= 0) {
        deferred.pop_back();
        continue;
      }
      const std::size_t before = deferred.size();
      context.substituentBase = next.nesting;
      context.deferralsBeforeAttempt = context.substituentDeferrals;
      GroupName named;
      bool complete;
      {
        ScopedMark mark(context, next.parent);
        complete = NameOrFind(context, next.parent, next.first, at, named);
      }
      context.substituentBase = 0;
      if (complete && deferred.size() == before) deferred.pop_back();
    }
  }
}

}  // namespace

void CacheFunctionalGroup(NamingContext& context, ROVeza::ZQAtomBase* parent,
                          ROVeza::ZQAtomBase* first, GroupName& out) {
  if (NamingDebugLevel >= 2)
    std::printf("CacheFunctionalGroup %d->%d\n", static_cast<int>(parent->GetIdx()),
                static_cast<int>(first->GetIdx()));

  // The answer is built in a record of its own and copied out at the end:
  // naming the group may append to the cache, which moves its records.
  std::vector<GroupName>& cache = context.substituentCache;
  const GroupName* base = cache.data();
  const std::less<const GroupName*> before;
  const bool outInCache = !before(&out, base) && before(&out, base + cache.size());
  const std::size_t outIndex = outInCache ? static_cast<std::size_t>(&out - base) : 0;

  GroupName result;
  const int slot = SubstituentSlotIndex(context, parent, first);
  if (slot < 0) {
    // Not a bond of the part: nothing hangs on it, and nothing is cached.
    SetUnnamed(result);
  } else if (context.substituentDepth > 0) {
    // Inside another substituent: a placeholder when deferred, which the
    // enclosing levels do not keep.
    NameOrFind(context, parent, first, slot, result);
  } else {
    NameFromTheTop(context, parent, first, slot, result);
  }
  // A long name is held once, in its record: the caller gets a reference
  // to it, which the names made from this one carry in its place. The
  // naming traces print every name whole, and a record of the cache is
  // never given a reference (it might be to itself).
  if (slot >= 0 && NamingDebugLevel < 1 && !outInCache) {
    const int record = context.substituentSlots[static_cast<std::size_t>(slot)];
    if (record >= 0) {
      std::string reference = HeldNameReference(cache, static_cast<std::size_t>(record));
      if (!reference.empty()) result.name = std::move(reference);
    }
  }
  if (outInCache)
    context.substituentCache[outIndex] = result;
  else
    out = result;
}

}  // namespace ZQIUPAC
