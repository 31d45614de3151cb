/*
 * Turns what hangs on a principal-group atom into name parts, choosing the action by the context's
 * senior group kind: substituents on its nitrogens (or other heteroatoms) become locanted
 * prefixes, and the alkyl part of an ester becomes separate words. AddGroupAtomPrefixes does the
 * per-group work. The list and chain forms decide for each group whether it takes plain N/N' or
 * numbered element locants, then call it once per group. GroupAtomPrefixNames and EsterAlkylNames
 * run the same code on a scratch list to get names for comparing numberings. All paths write the
 * per-atom mark array in the context, and those two name-only entry points save and restore every
 * mark they may touch.
 */
#include "iupac/principal_substituents.h"

#include <algorithm>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/neighbour_queries.h"
#include "iupac/group_kinds.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

namespace {

// Both ends are inclusive, so InRange(s, 12, 16) accepts 12 and 16.
bool InRange(int kind, int first, int last) { return kind >= first && kind <= last; }

int KindOf(const NamingContext& context, const ZQAtomBase* atom) {
  // Reads the atom's finalCode, not the pass1Code used by MarkGroupAtoms and FindNeighbourByCode,
  // and maps it under the current style.
  return GroupKindOfAtomCode(context.atoms[atom->GetIdx()].finalCode, *context.style);
}

bool IsNonRingNitrogen(const ZQAtomBase* atom) {
  // Ring nitrogens are excluded, so a nitrogen of a ring parent is never taken as a group
  // nitrogen.
  return atom->GetAtomicNumber() == 7 && !atom->IsInRing();
}

// The first non-ring nitrogen neighbour of atom other than skip.
ZQAtomBase* NitrogenBeyond(ZQAtomBase* atom, const ZQAtomBase* skip) {
  // The visitor returns nothing and cannot stop the walk, so the found == nullptr test keeps the
  // first match in bond order and ignores later ones.
  ZQAtomBase* found = nullptr;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    ZQAtomBase* other = bond->OtherEnd(atom);
    if (found == nullptr && other != skip && IsNonRingNitrogen(other)) found = other;
  });
  return found;
}

void Mark(NamingContext& context, const ZQAtomBase* atom) {
  // Overwrites whatever mark the atom had; callers that must leave marks unchanged save them
  // first, as GroupAtomPrefixNames does.
  context.atoms[atom->GetIdx()].mark = 1;
}

// The element locants of a group with locant L: N+L keeps L's number,
// letter and primes under the N kind; N'+L has L's lowest prime bit
// cleared and one prime set.
LocantCode WithKind(unsigned kind, LocantCode locant) {
  // Keeps the low 24 bits of locant and replaces only the top 8 bits with kind, so kind must fit
  // in eight bits.
  return (locant & 0x00ffffffu) | (kind << 24);
}
LocantCode NumberedN(LocantCode locant) { return WithKind(kLocantKindN, locant); }
LocantCode NumberedNPrime(LocantCode locant) {
  return WithKind(kLocantKindN, locant & ~1u) | 1u;
}
const LocantCode kPlainN = MakeLocant(kLocantKindN, 0);
const LocantCode kPlainNPrime = MakeLocant(kLocantKindN, 0, 0, 1);

// first wins over second. With both set, the result is plain N; with only second set, plain N';
// with neither set, N carrying the group's own number.
LocantCode SchemeA(bool first, bool second, LocantCode locant) {
  if (first) return kPlainN;
  if (second) return kPlainNPrime;
  return NumberedN(locant);
}

// Scheme B: the locant of the first nitrogen, or of the second one.
LocantCode SchemeB(bool first, bool second, LocantCode locant, bool secondNitrogen) {
  // Plain N or N' only for a lone group (first without second). A group that has both flags, as
  // both ends of a chain do, gets numbered forms. For example, a first end group gets N1-style
  // locants here, while SchemeA would give it plain N.
  if (first && !second) return secondNitrogen ? kPlainNPrime : kPlainN;
  return secondNitrogen ? NumberedNPrime(locant) : NumberedN(locant);
}

// A zero locant means none, and is turned into kLocantUnspecified for descriptors.
LocantCode StereoLocant(LocantCode locant) { return locant == 0 ? kLocantUnspecified : locant; }

void AddDoubleBondStereo(NamingContext& context, PrefixList& list, ZQBondBase* bond,
                         LocantCode locant) {
  // A null bond is accepted because callers pass ZQFirstDoubleBond results directly; style flag 6
  // gates every stereodescriptor added in this file.
  if (bond != nullptr && context.style->Flag(6))
    AddBondCIPDescriptor(list, bond, context, StereoLocant(locant));
}

bool IsIminoKind(int s) {
  return InRange(s, 12, 16) || s == 28 || InRange(s, 128, 132) || s == 144 ||
         InRange(s, 262, 265) || InRange(s, 402, 412);
}
bool IsHydrazonoKind(int s) {
  return InRange(s, 17, 21) || InRange(s, 133, 137) || s == 266 || InRange(s, 413, 416);
}
bool IsAmideKind(int s) {
  return s == 24 || s == 99 || s == 100 || s == 140 || s == 481 || s == 489 || s == 497 ||
         s == 505 || InRange(s, 518, 523);
}

// Visits the group carbons on the inner atoms of a chain with inner groups,
// each with the position (in the chain as numbered once its end group
// carbons are dropped) of the chain atom that carries it. The group carbons
// at the chain's ends are met as neighbours of the atoms next to them, so
// they get the positions of those atoms.
template <class F>
void ForEachInnerGroupCarbon(const NamingContext& context, const ChainCandidate& chain,
                             bool firstIsGroup, F&& visit) {
  // Only atoms whose kind equals the senior kind are visited, so neighbours of other kinds are
  // passed over.
  const int s = context.seniorKind;
  // When the first chain atom is itself a group carbon it is dropped from the parent, so every
  // inner position shifts down by one. In a five-atom chain, the atom at index 1 gets locant 1
  // with firstIsGroup and 2 without it.
  const unsigned offset = firstIsGroup ? 1 : 0;
  // The loop covers indices 1 to length-2, skipping both chain ends; chains shorter than three
  // atoms visit nothing.
  for (unsigned i = 1; i + 1 < chain.length; ++i) {
    ZQAtomBase* atom = chain.atoms[i];
    const LocantCode locant = PlainLocant(i + 1 - offset);
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(atom);
      if (KindOf(context, other) == s) visit(other, locant);
    });
  }
}

// Steps 2 to 4 of the ester words: drop a single prefix's locants, build
// the words and place them by style flags 5 and 10.
void PlaceEsterWords(NamingContext& context, PrefixList& list, std::string& lead,
                     std::string& tail) {
  // EsterWord overwrites this whenever it returns a word, and the function returns before using it
  // otherwise.
  bool dropSingleLocant = true;
  const char* ester = EsterWord(context.seniorKind, dropSingleLocant);
  if (ester == nullptr || list.prefixes.empty()) return;
  // A lone alkyl needs no locant, so its locants are zeroed. Kinds 253 to 258 keep them, because
  // EsterWord clears dropSingleLocant for them.
  if (dropSingleLocant && list.prefixes.size() == 1)
    for (LocantCode& locant : list.prefixes[0].locants) locant = 0;
  const StylePreset& style = *context.style;
  std::string words = AssembleSeparatePrefixWords(list, context);
  // The ester word is appended only under flag 5, but flag 10 decides placement first. Flag 10
  // gives lead ", methyl" (plus " ester" if flag 5 is also set). Flag 5 alone gives tail " methyl
  // ester" after "butanoic acid". Neither gives lead "methyl " before "butanoate".
  if (style.Flag(5)) words += ester;
  if (style.Flag(10))
    lead = ", " + words;
  else if (style.Flag(5))
    tail = " " + words;
  else
    lead = words + " ";
}

// The number of groups that both arrays hold, at most n.
unsigned UsableCount(const std::vector<ZQAtomBase*>& groups, const LocantList& locants,
                     unsigned n) {
  // Clamping to the shorter array keeps groups[i] and locants[i] in range for every i below the
  // returned count.
  const std::size_t held = std::min(groups.size(), locants.size());
  return n < held ? n : static_cast<unsigned>(held);
}

// The sulfur of a single sulfinamide or sulfinic ester group (or the
// phosphorus of an amide group, or the nitrogen of an amine oxide) may be a
// stereocentre; its descriptor has no locant
// ("(S)-2-methylpropane-2-sulfinamide", "ethyl (S)-methanesulfinate").
void AddSingleGroupAtomDescriptor(NamingContext& context, PrefixList& list, ZQAtomBase* group,
                                  bool first, bool second) {
  const unsigned z = group->GetAtomicNumber();
  // Phosphorus and sulfur group atoms always qualify; nitrogen qualifies only when the senior kind
  // is 97.
  const bool candidate = z == 15 || z == 16 || (z == 7 && context.seniorKind == 97);
  // Only a lone group (first and not second) gets the locant-free descriptor, and only if style
  // flag 6 is set and the atom has stereo specified.
  if (first && !second && candidate && context.style->Flag(6) &&
      group->HasStereoSpecified(ROVeza::ZQTagAnyStereo))
    AddAtomCIPDescriptor(list, group, context, kLocantUnspecified);
}

}  // namespace

bool HasGroupAtomPrefixes(int kind) {
  // Every kind listed here has a branch in AddGroupAtomPrefixes, and callers return early for
  // kinds not listed. A new branch therefore needs its kind added here as well.
  return InRange(kind, 12, 21) || kind == 24 || kind == 25 || kind == 28 ||
         InRange(kind, 97, 100) || InRange(kind, 128, 137) || kind == 140 || kind == 141 ||
         kind == 144 || InRange(kind, 262, 266) || kind == 268 || InRange(kind, 402, 416) ||
         kind == 481 || kind == 489 || kind == 497 || kind == 505 || kind == 515 ||
         InRange(kind, 518, 523) || InRange(kind, 527, 533) || kind == 537 || kind == 538 ||
         kind == 543 || kind == 544 || kind == 560 || kind == 561;
}

void MarkGroupAtoms(ZQAtomBase* atom, NamingContext& context) {
  const int s = context.seniorKind;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    ZQAtomBase* other = bond->OtherEnd(atom);
    // Tests the first-pass code of each neighbour against the senior kind. It only sets marks,
    // never clears them.
    if (IsGroupMemberCode(s, context.atoms[other->GetIdx()].pass1Code)) Mark(context, other);
  });
}

ZQAtomBase* FindNeighbourByCode(ZQAtomBase* atom, const NamingContext& context, int pass1Code) {
  ZQAtomBase* found = nullptr;
  ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
    ZQAtomBase* other = bond->OtherEnd(atom);
    // Returns the first neighbour in bond order with that exact pass1Code; later matches are
    // ignored.
    if (found == nullptr && context.atoms[other->GetIdx()].pass1Code == pass1Code) found = other;
  });
  return found;
}

// With a null skip, no neighbour is excluded, so any non-ring nitrogen bonded to atom qualifies.
ZQAtomBase* FirstChainNitrogen(ZQAtomBase* atom) { return NitrogenBeyond(atom, nullptr); }

void AddGroupAtomPrefixes(NamingContext& context, PrefixList& list, ZQAtomBase* group, bool first,
                          bool second, LocantCode locant) {
  const int s = context.seniorKind;
  // Computed once for the branches that use scheme A; the scheme-B branches build their own
  // locants per nitrogen.
  const LocantCode a = SchemeA(first, second, locant);
  if (IsIminoKind(s)) {
    // The prefixes come from the atom across the group atom's first double bond. If there is no
    // double bond, nothing is added, not even stereo.
    ZQBondBase* bond = ROVeza::ZQFirstDoubleBond(group);
    if (bond == nullptr) return;
    AddSubstituentPrefixesOfAtom(list, bond->OtherEnd(group), context, a);
    AddDoubleBondStereo(context, list, bond, locant);
  } else if (IsHydrazonoKind(s)) {
    ZQBondBase* bond = ROVeza::ZQFirstDoubleBond(group);
    if (bond == nullptr) return;
    ZQAtomBase* imino = bond->OtherEnd(group);
    // The second nitrogen is looked for beyond the first, away from the group atom. Both are
    // marked only when it exists, but the C=N stereodescriptor is added either way.
    ZQAtomBase* nitrogen = NitrogenBeyond(imino, group);
    if (nitrogen != nullptr) {
      Mark(context, imino);
      Mark(context, nitrogen);
      AddSubstituentPrefixesOfAtom(list, nitrogen, context, a);
    }
    AddDoubleBondStereo(context, list, bond, locant);
  } else if (IsAmideKind(s)) {
    // Only a nitrogen bonded directly to the group atom is considered, and only the first one
    // found.
    if (ZQAtomBase* nitrogen = FirstChainNitrogen(group))
      AddSubstituentPrefixesOfAtom(list, nitrogen, context, a);
    AddSingleGroupAtomDescriptor(context, list, group, first, second);
  } else if (s == 268) {
    AddSingleGroupAtomDescriptor(context, list, group, first, second);
  } else if (InRange(s, 527, 533)) {
    ZQAtomBase* n1 = FirstChainNitrogen(group);
    if (n1 == nullptr) return;
    // n2 is looked for beyond n1, away from the group. For a lone group, n1 gets N and n2 gets N';
    // for groups in a list, both get numbered forms of the group's locant.
    ZQAtomBase* n2 = NitrogenBeyond(n1, group);
    Mark(context, n1);
    if (n2 != nullptr) Mark(context, n2);
    AddSubstituentPrefixesOfAtom(list, n1, context, SchemeB(first, second, locant, false));
    if (n2 != nullptr)
      AddSubstituentPrefixesOfAtom(list, n2, context, SchemeB(first, second, locant, true));
  } else if (s == 537 || s == 538 || s == 543 || s == 544) {
    // Only stereo is added for these kinds; a missing double bond is passed as null and ignored by
    // AddDoubleBondStereo.
    AddDoubleBondStereo(context, list, ROVeza::ZQFirstDoubleBond(group), locant);
  } else if (s == 25 || s == 141) {
    ZQAtomBase* n1 = FirstChainNitrogen(group);
    if (n1 == nullptr) return;
    AddSubstituentPrefixesOfAtom(list, n1, context, SchemeB(first, second, locant, false));
    // A further nitrogen on the group atom is the second one.
    ZQAtomBase* n2 = nullptr;
    // Unlike kinds 527 to 533, the second nitrogen here sits on the group atom itself, not beyond
    // n1.
    ROVeza::ZQForEachBondOfAtom(group, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(group);
      if (n2 == nullptr && other != n1 && IsNonRingNitrogen(other)) n2 = other;
    });
    if (n2 != nullptr)
      AddSubstituentPrefixesOfAtom(list, n2, context, SchemeB(first, second, locant, true));
  } else if (s == 515) {
    ROVeza::ZQForEachBondOfAtom(group, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(group);
      if (!IsNonRingNitrogen(other)) return;
      // The nitrogen joined by a bond that is not single gets the N' form. Any number of singly
      // bonded nitrogens each get the N form.
      const bool secondNitrogen = bond->GetOrder() != 1;
      AddSubstituentPrefixesOfAtom(list, other, context,
                                   SchemeB(first, second, locant, secondNitrogen));
    });
  } else if (s == 97 || s == 98 || s == 560 || s == 561) {
    const int parentZone = static_cast<int>(context.parentZone);
    ROVeza::ZQForEachBondOfAtom(group, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(group);
      // Neighbours lying in the parent's zone belong to the parent and are skipped. Every other
      // neighbour becomes its own prefix through AddSubstituentPrefix.
      if (context.zones[other->GetIdx()] == parentZone) return;
      if (s == 97 || s == 98) {
        const int code = context.atoms[other->GetIdx()].finalCode;
        if (code == 45 || code == 49) return;
      }
      AddSubstituentPrefix(list, group, other, context, a);
    });
    // The C=N bond of an imine or imine oxide carries E/Z as the other C=N
    // groups do.
    if (s == 561 || s == 98)
      AddDoubleBondStereo(context, list, ROVeza::ZQFirstDoubleBond(group), locant);
    // Kind 97 is also the only kind whose nitrogen group atom can get the lone-group descriptor
    // (see AddSingleGroupAtomDescriptor).
    if (s == 97) AddSingleGroupAtomDescriptor(context, list, group, first, second);
  }
}

void GroupAtomPrefixNames(NamingContext& context, ZQAtomBase* group, bool first, bool second,
                          LocantCode locant, std::vector<LocantedName>& out) {
  // For kinds without group-atom prefixes, out is left untouched.
  if (!HasGroupAtomPrefixes(context.seniorKind)) return;
  // AddGroupAtomPrefixes marks nitrogens of the group, one or two bonds
  // from its atom; their marks are given back.
  std::vector<std::pair<ZQAtomBase*, std::uint8_t>> saved;
  auto save = [&](ZQAtomBase* atom) {
    saved.emplace_back(atom, context.atoms[atom->GetIdx()].mark);
  };
  // Saves the marks of every atom one bond from the group and every atom two bonds away, skipping
  // only the path back over the same bond. An atom reached by two paths is saved twice.
  ROVeza::ZQForEachBondOfAtom(group, [&](ZQBondBase* bond) {
    ZQAtomBase* near = bond->OtherEnd(group);
    save(near);
    ROVeza::ZQForEachBondOfAtom(near, [&](ZQBondBase* next) {
      if (next != bond) save(next->OtherEnd(near));
    });
  });
  PrefixList list;
  // The prefixes go to a scratch list; only their names and locants reach out.
  AddGroupAtomPrefixes(context, list, group, first, second, locant);
  // Restoring in reverse order means the first saved value of a twice-saved atom is written last,
  // so its original mark is what remains.
  for (auto it = saved.rbegin(); it != saved.rend(); ++it)
    context.atoms[it->first->GetIdx()].mark = it->second;
  // Each locant of a prefix gives its own entry, so a prefix with two locants appears twice.
  for (const SubstituentPrefix& p : list.prefixes)
    for (LocantCode at : p.locants) out.push_back({p.group.name, at});
}

bool SeniorKindIsEster(const NamingContext& context) { return InRange(context.seniorKind, 251, 275); }

void EsterAlkylNames(NamingContext& context, ZQAtomBase* group, LocantCode locant,
                     std::vector<LocantedName>& out) {
  if (!SeniorKindIsEster(context)) return;
  // The group atom is marked while its ester atom's substituents are
  // named, and AddEsterAlkylPrefixes marks the oxygens of a peroxy ester,
  // one and two bonds from it; all these marks are given back.
  std::vector<std::pair<ZQAtomBase*, std::uint8_t>> saved;
  // Saved before it is set to 1, so the restore below also undoes this mark.
  saved.emplace_back(group, context.atoms[group->GetIdx()].mark);
  context.atoms[group->GetIdx()].mark = 1;
  ROVeza::ZQForEachBondOfAtom(group, [&](ZQBondBase* bond) {
    ZQAtomBase* near = bond->OtherEnd(group);
    saved.emplace_back(near, context.atoms[near->GetIdx()].mark);
    ROVeza::ZQForEachBondOfAtom(near, [&](ZQBondBase* next) {
      ZQAtomBase* far = next->OtherEnd(near);
      if (next != bond) saved.emplace_back(far, context.atoms[far->GetIdx()].mark);
    });
  });
  PrefixList list;
  // AddEsterAlkylPrefixes does nothing unless the senior kind is an ester kind, which was already
  // checked above.
  AddEsterAlkylPrefixes(locant, context, list, group);
  for (auto it = saved.rbegin(); it != saved.rend(); ++it)
    context.atoms[it->first->GetIdx()].mark = it->second;
  for (const SubstituentPrefix& p : list.prefixes)
    for (LocantCode at : p.locants) out.push_back({p.group.name, at});
}

int CompareEsterNameDescriptors(std::vector<LocantedName>& x, std::vector<LocantedName>& y) {
  // Lists of different lengths never decide; 0 means no preference.
  if (x.size() != y.size()) return 0;
  // Both vectors are sorted in place, so the caller's order changes. The stable sort keeps
  // equal-key entries in their original order.
  std::stable_sort(x.begin(), x.end(), LocantNameLess);
  std::stable_sort(y.begin(), y.end(), LocantNameLess);
  std::vector<const std::string*> xn, yn;
  for (std::size_t i = 0; i < x.size(); ++i) {
    // Any locant mismatch at the same position ends the comparison with no decision.
    if (x[i].locant != y[i].locant) return 0;
    xn.push_back(&x[i].name);
    yn.push_back(&y[i].name);
  }
  // The names must compare equal by CompareNameLists before their descriptors may decide.
  if (CompareNameLists(xn, yn) != 0) return 0;
  return CompareNameListDescriptors(xn, yn);
}

void AddGroupAtomPrefixesOfList(NamingContext& context, const std::vector<ZQAtomBase*>& groups,
                                PrefixList& list, const LocantList& locants, unsigned n) {
  n = UsableCount(groups, locants, n);
  if (!HasGroupAtomPrefixes(context.seniorKind) || n == 0) return;
  if (n == 1) {
    // A single group is passed first=true, so it gets plain N (or its scheme-B equivalent).
    AddGroupAtomPrefixes(context, list, groups[0], true, false, locants[0]);
    return;
  }
  if (n == 2 && context.style->Flag(3)) {
    // Both groups are passed second=true, and the lower-locant one is also passed first. Under
    // scheme A, with locants 5 and 2, groups[1] gets N and groups[0] gets N'. Scheme-B kinds give
    // both groups numbered forms.
    const std::size_t lower = LocantCodeLess(locants[1], locants[0]) ? 1 : 0;
    for (std::size_t i = 0; i < 2; ++i)
      AddGroupAtomPrefixes(context, list, groups[i], i == lower, true, locants[i]);
    return;
  }
  // Three or more groups, or two without flag 3, all get numbered locants.
  for (unsigned i = 0; i < n; ++i)
    AddGroupAtomPrefixes(context, list, groups[i], false, false, locants[i]);
}

void AddGroupAtomPrefixesOfChain(NamingContext& context, const ChainCandidate& chain,
                                 PrefixList& list, unsigned innerGroups, bool firstIsGroup,
                                 bool lastIsGroup) {
  const int s = context.seniorKind;
  if (!HasGroupAtomPrefixes(s) || chain.length == 0) return;
  // Inner groups take precedence: the end groups are not handled here, and ForEachInnerGroupCarbon
  // meets them as neighbours.
  if (innerGroups > 0) {
    ForEachInnerGroupCarbon(context, chain, firstIsGroup, [&](ZQAtomBase* group, LocantCode at) {
      AddGroupAtomPrefixes(context, list, group, false, false, at);
    });
    return;
  }
  if (firstIsGroup)
    AddGroupAtomPrefixes(context, list, chain.atoms.front(), true, lastIsGroup, PlainLocant(1));
  if (lastIsGroup)
    AddGroupAtomPrefixes(context, list, chain.atoms.back(), false, true,
                         PlainLocant(chain.length));
}

void AddEsterAlkylPrefixes(LocantCode locant, NamingContext& context, PrefixList& list,
                           ZQAtomBase* groupCarbon) {
  const int s = context.seniorKind;
  if (!InRange(s, 251, 275)) return;
  // c is the locant's number; none marks a zero locant, meaning the group has no number.
  const unsigned c = LocantNumberOf(locant);
  const bool none = locant == 0;
  ZQAtomBase* esterAtom = nullptr;
  LocantCode at = 0;
  switch (s) {
    case 252: {
      // The first atom is the oxygen bonded to the group carbon, and the second is its first
      // neighbour other than the group carbon. The element of that second atom is not checked.
      ZQAtomBase* first = FindNeighbourByCode(groupCarbon, context, 54);
      if (first == nullptr) return;
      ZQAtomBase* second = nullptr;
      ROVeza::ZQForEachBondOfAtom(first, [&](ZQBondBase* bond) {
        ZQAtomBase* other = bond->OtherEnd(first);
        if (second == nullptr && other != groupCarbon) second = other;
      });
      // The first atom stays marked even when no second atom is found and nothing is added.
      Mark(context, first);
      if (second == nullptr) return;
      Mark(context, second);
      esterAtom = second;
      at = none ? kLocantUnspecified : MakeLocant(kLocantKindO, c);
      break;
    }
    default: {
      // The ester atom by the chalcogen of the kind; the thioester kinds 253
      // to 258 keep an element locant even without a number.
      unsigned kind = kLocantKindO;
      int code = 54;
      if (s == 254 || s == 259 || s == 263) {
        kind = kLocantKindS;
        code = 123;
      } else if (s == 256 || s == 260 || s == 264) {
        kind = kLocantKindSe;
        code = 197;
      } else if (s == 258 || s == 261 || s == 265) {
        kind = kLocantKindTe;
        code = 262;
      }
      esterAtom = FindNeighbourByCode(groupCarbon, context, code);
      // With locant 0, kinds 253 to 258 still get an element locant with number 0, while other
      // kinds get 0. Kind 251 at locant 3 gives O3.
      at = (none && !InRange(s, 253, 258)) ? 0 : MakeLocant(kind, c);
      break;
    }
  }
  // Nothing is added when no neighbour carries the expected code.
  if (esterAtom != nullptr) AddSubstituentPrefixesOfAtom(list, esterAtom, context, at);
}

void EsterParentName(NamingContext& context, std::string& lead, std::string& tail,
                     const std::vector<ZQAtomBase*>& groups, const LocantList& locants,
                     unsigned n) {
  n = UsableCount(groups, locants, n);
  if (!InRange(context.seniorKind, 251, 275) || n == 0) return;
  PrefixList list;
  if (n == 1)
    AddEsterAlkylPrefixes(0, context, list, groups[0]);
  else
    for (unsigned i = 0; i < n; ++i) AddEsterAlkylPrefixes(locants[i], context, list, groups[i]);
  PlaceEsterWords(context, list, lead, tail);
}

void EsterParentNameOfChain(NamingContext& context, const ChainCandidate& chain,
                            std::string& lead, std::string& tail, unsigned innerGroups,
                            bool firstIsGroup, bool lastIsGroup) {
  if (!InRange(context.seniorKind, 251, 275) || chain.length == 0) return;
  PrefixList list;
  if (innerGroups > 0) {
    // A three-atom chain keeps one atom, whose groups need no locants.
    const bool numbered = chain.length != 3;
    ForEachInnerGroupCarbon(context, chain, firstIsGroup, [&](ZQAtomBase* group, LocantCode at) {
      AddEsterAlkylPrefixes(numbered ? at : 0, context, list, group);
    });
  } else {
    if (firstIsGroup)
      AddEsterAlkylPrefixes(lastIsGroup ? PlainLocant(1) : 0, context, list,
                            chain.atoms.front());
    if (lastIsGroup)
      AddEsterAlkylPrefixes(PlainLocant(chain.length), context, list, chain.atoms.back());
  }
  PlaceEsterWords(context, list, lead, tail);
}

const char* EsterWord(int kind, bool& dropSingleLocant) {
  if (!InRange(kind, 251, 275)) return nullptr;
  dropSingleLocant = !InRange(kind, 253, 258);
  // Every ester kind gets the same word; only the locant rule differs.
  return " ester";
}

}  // namespace ZQIUPAC
