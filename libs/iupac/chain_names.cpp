/*
 * Builds the parent name of a chosen principal chain: the stem with its unsaturation, then the
 * suffix of the context's senior group kind with its locants, elision and multiplier, or a
 * retained name. NameChainWithSuffix picks the path by senior kind. Kinds whose carbon is a chain
 * atom go to ChainMultiSuffixName, kinds attached to chain atoms go to ChainSuffixName, and all
 * others get the plain hydrocarbon name. Both suffix paths mark the principal-group atoms in the
 * context's atom records, hand the groups' own prefixes to the list and take ester words into lead
 * and tail before the pieces are joined. ChainMultiSuffixName may trim the chain's end atoms, so
 * its stem and numbering follow the trimmed chain.
 */
#include "iupac/chain_names.h"

#include <cstdio>
#include <string>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/perceive/bond_walk.h"
#include "iupac/acid_names.h"
#include "iupac/group_kinds.h"
#include "iupac/locant_shift.h"
#include "iupac/locants.h"
#include "iupac/name_structure.h"
#include "iupac/numerical_terms.h"
#include "iupac/principal_substituents.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

namespace {

// The atom's group kind, from its final code under the context's style; comparing it with
// seniorKind tells whether an atom is a group of the principal kind.
int KindOf(const NamingContext& context, const ZQAtomBase* atom) {
  return GroupKindOfAtomCode(context.atoms[atom->GetIdx()].finalCode, *context.style);
}

bool InRange(int kind, int first, int last) { return kind >= first && kind <= last; }

// Groups whose carbon is a chain atom: acids, esters, acid halides, amides,
// nitriles, aldehydes and their chalcogen and imido forms.
bool IsChainCarbonGroupKind(int s) {
  // A senior kind in neither this set nor IsAttachedGroupKind gets only the plain chain name in
  // NameChainWithSuffix.
  return InRange(s, 4, 17) || s == 100 || InRange(s, 117, 137) || InRange(s, 251, 266) ||
         InRange(s, 358, 423) || s == 481 || s == 489 || s == 497 || s == 505 ||
         InRange(s, 513, 515) || InRange(s, 527, 530) || InRange(s, 534, 541);
}

// Groups attached to chain atoms: ketones, alcohols, thiols, amines, imines
// and the like.
bool IsAttachedGroupKind(int s) {
  return InRange(s, 22, 36) || InRange(s, 79, 82) || s == 97 || s == 98 || s == 116 ||
         InRange(s, 138, 152) || InRange(s, 267, 275) || InRange(s, 424, 456) ||
         InRange(s, 518, 523) || InRange(s, 531, 533) || InRange(s, 542, 548) || s == 551 ||
         s == 554 || s == 557 || s == 560 || s == 561;
}

// The stem's final "e" is dropped before a word starting with a, i or o ("butan" + "one"), and
// kept before any other letter ("propane-2-thiol").
bool ElidesStemE(char first) { return first == 'a' || first == 'i' || first == 'o'; }

std::string LocantListText(const LocantList& locants) {
  // Formats a copy, so the chain's own locant list is left as it was whatever the formatter does
  // with its argument.
  LocantList copy(locants);
  return FormatLocantList(copy, false);
}

void MarkAtom(NamingContext& context, const ZQAtomBase* atom) {
  // Marked atoms are treated as belonging to the principal group, so the prefix collection in
  // chain_parent.cpp passes over them.
  context.atoms[atom->GetIdx()].mark = 1;
}

// Plain chain name with the retained hydrocarbon names of style flag 1.
std::string PlainChainName(const ChainCandidate& chain, const NamingContext& context,
                           bool& hyphen) {
  if (context.style->Flag(1)) {
    // Two atoms with one multiple bond: "ethylene" if it is the double bond, otherwise (a triple
    // bond) "acetylene".
    if (chain.length == 2 && chain.multipleBonds == 1)
      return chain.doubleBonds == 1 ? "ethylene" : "acetylene";
    if (chain.length == 3 && chain.doubleBonds == 2) return "allene";
  }
  std::string name;
  // Every other chain is the stem with "an" for a saturated chain, plus "e", giving "propane" or
  // "but-2-ene".
  ChainStemName(chain, hyphen, name, context, true);
  return name + "e";
}

// The retained names of diacid halides and pseudohalides already carry the
// count of their halide word ("oxalyl dichloride", "adipoyl dibromide").
bool RetainedNameCountsItsGroups(int kind) { return InRange(kind, 358, 368); }

}  // namespace

// A suffix of two or more words whose last word names one more part of
// every group ("one oxime", "amine oxide", "carbonyl chloride", "oic acid
// amide", "oic acid anion") takes the group count on that word too:
// butane-2,3-dione dioxime, propane-1,2,3-tricarbonyl trichloride and
// propanedioic acid diamide, where "dione oxime" or "tricarbonyl chloride"
// would name a single oxime or chloride. The word "acid", with or without
// the atom that carries its hydrogen ("O-acid", "S-acid", "Se-acid",
// "Te-acid"), is part of the acid suffix itself ("dioic acid",
// "tricarbothioic S-acid"), ester words of a retained acid name carry their
// multiplier on the alkyl words ("malonic acid diethyl ester") and an
// enclosed word ("bis(thioic acid)") has its own, so none of them takes one.
void MultiplySecondWord(std::string& text, unsigned count, const StylePreset& style) {
  // A single group, a one-word text or a text ending in a space is left unchanged; "one oxime"
  // with count 2 becomes "one dioxime".
  if (count < 2) return;
  const std::size_t space = text.rfind(' ');
  if (space == std::string::npos || space + 1 == text.size()) return;
  const std::string last = text.substr(space + 1);
  // ends_with("acid") also covers "O-acid", "S-acid" and the like.
  if (last.ends_with("acid") || last == "ester" || last.find_first_of("()") != std::string::npos)
    return;
  text.insert(space + 1, MultiplyingPrefix(count, style));
}

void ChainUnsaturationName(std::string& out, const ChainCandidate& chain, bool an,
                           const StylePreset& style) {
  const unsigned b = chain.multipleBonds;
  const unsigned c = chain.doubleBonds;
  const bool longChain = chain.length > 2;
  out += NumericalTerm(chain.length, style);
  bool single = true;
  if (b > 0) {
    // b counts double and triple bonds together, so b - c is the number of triple bonds; single
    // holds when there is at most one triple bond.
    single = b == c || b - c == 1;
    // An "a" follows the numerical term when there are two or more double bonds, or no double bond
    // and two or more triple bonds, as in "buta-1,3-dien".
    if (c > 1 || (c == 0 && !single)) out += 'a';
  }
  if (c > 0) {
    // Chains of one or two atoms get no bond locants ("ethen", "ethyn").
    if (longChain) {
      out += '-';
      out += LocantListText(chain.doubleBondLocants);
    }
    if (c > 1) out += MultiplyingPrefix(c, style);
    out += "en";
  }
  // Triple bonds are present only when the counts differ.
  if (b != c) {
    if (longChain) {
      out += '-';
      out += LocantListText(chain.tripleBondLocants);
    }
    if (!single) out += MultiplyingPrefix(b - c, style);
    out += "yn";
  }
  // "an" is written only for a saturated chain, and only when the caller asks for it.
  if (b == 0 && an) out += "an";
}

void ChainStemName(const ChainCandidate& chain, bool& hyphen, std::string& out,
                   const NamingContext& context, bool an) {
  const StylePreset& style = *context.style;
  // Flag 2 applies only with exactly one multiple bond; the locant comes first, and hyphen tells
  // the caller the name now begins with a locant.
  if (style.Flag(2) && chain.multipleBonds == 1) {
    const bool isDouble = chain.doubleBonds == 1;
    if (chain.length > 2) {
      out += LocantListText(isDouble ? chain.doubleBondLocants : chain.tripleBondLocants);
      hyphen = true;
    }
    out += NumericalTerm(chain.length, style);
    out += isDouble ? "en" : "yn";
    return;
  }
  ChainUnsaturationName(out, chain, an, style);
}

void TrimChainCandidate(ChainCandidate& chain, bool dropFirst, bool dropLast) {
  // The length checks keep a one-atom chain from being emptied twice: with both drops asked for,
  // only the last atom goes.
  if (dropLast && chain.length > 0) {
    chain.atoms.pop_back();
    --chain.length;
  }
  if (dropFirst && chain.length > 0) {
    chain.atoms.erase(chain.atoms.begin());
    // Removing the first atom moves each bond one position down, so the bond locants follow;
    // dropping the last atom changes no locant.
    ShiftLocantsDown(chain.multipleBondLocants);
    ShiftLocantsDown(chain.doubleBondLocants);
    ShiftLocantsDown(chain.tripleBondLocants);
    --chain.length;
  }
}

void NameChainWithSuffix(ChainCandidate& chain, NamingContext& context, std::string& name,
                         PrefixList& list, std::string& lead, bool& hyphen) {
  const int s = context.seniorKind;
  if (IsChainCarbonGroupKind(s)) {
    ChainMultiSuffixName(chain, context, name, list, lead, hyphen);
  } else if (IsAttachedGroupKind(s)) {
    ChainSuffixName(chain, context, name, list, lead, hyphen);
  } else {
    name = PlainChainName(chain, context, hyphen);
  }
}

void ChainSuffixName(ChainCandidate& chain, NamingContext& context, std::string& name,
                     PrefixList& list, std::string& lead, bool& hyphen) {
  const StylePreset& style = *context.style;
  const int s = context.seniorKind;
  LocantList groupLocants;
  LocantList plainLocants;
  std::vector<ZQAtomBase*> groups;

  // A one-atom chain keeps position 0, so its groups get no locant.
  unsigned position = chain.length > 1 ? 1 : 0;
  for (ZQAtomBase* atom : chain.atoms) {
    const bool atomIsGroup = KindOf(context, atom) == s;
    unsigned onAtom = 0;
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(atom);
      // If the chain atom is itself of the senior kind, its members are the neighbours whose
      // first-pass codes IsGroupMemberCode accepts. Otherwise a group is any non-carbon neighbour
      // of the senior kind.
      const bool member =
          atomIsGroup ? IsGroupMemberCode(s, context.atoms[other->GetIdx()].pass1Code)
                      : (other->GetAtomicNumber() != 6 && KindOf(context, other) == s);
      if (!member) return;
      MarkAtom(context, other);
      const LocantCode plain = position != 0 ? PlainLocant(position) : 0;
      // The low four bits count the groups on one atom, which keeps two groups on the same
      // position apart in groupLocants. plainLocants keeps the bare positions that are written in
      // the name.
      groupLocants.push_back(plain | (onAtom & 0xfu));
      plainLocants.push_back(plain);
      groups.push_back(other);
      ++onAtom;
    });
    ++position;
  }
  const unsigned n = static_cast<unsigned>(groups.size());

  // No group was found: the senior kind falls to 0 and the chain is named as a plain hydrocarbon.
  if (n == 0) {
    if (NamingDebugLevel != 0) std::printf("Error: Couldn't find suffix on parent!\n");
    context.seniorKind = 0;
    name.clear();
    ChainStemName(chain, hyphen, name, context, true);
    name += "e";
    return;
  }
  // A lone group on a two-atom chain needs no locant ("ethanol"), so both lists get 0, as a
  // one-atom chain does.
  if (n == 1 && chain.length == 2) {
    groupLocants[0] = 0;
    plainLocants[0] = 0;
  }

  std::string stem;
  ChainStemName(chain, hyphen, stem, context, true);
  std::string word = AttachedSuffixWord(style, s);
  MultiplySecondWord(word, n, style);

  // Exactly one group on each end atom, each the first group found on its atom, goes through the
  // two-call form; every other layout goes through the list form.
  if (n == 2 && chain.length > 1 && groupLocants[0] == PlainLocant(1) &&
      groupLocants[1] == PlainLocant(chain.length)) {
    AddGroupAtomPrefixes(context, list, groups[0], true, true, groupLocants[0]);
    AddGroupAtomPrefixes(context, list, groups[1], false, true, groupLocants[1]);
  } else {
    AddGroupAtomPrefixesOfList(context, groups, list, groupLocants, n);
  }

  std::string tail;
  EsterParentName(context, lead, tail, groups, groupLocants, n);

  std::string infix;
  const char first = word.empty() ? '\0' : word[0];
  // With one group, the locant is written inline ("propan-2-ol"). Under flag 2 it goes in front
  // ("2-propanol") unless the stem already begins with its own locant.
  if (n < 2) {
    if (!ElidesStemE(first)) infix = "e";
    if (!IsUnspecifiedLocant(plainLocants[0])) {
      const std::string locant = FormatLocant(plainLocants[0], false);
      if (style.Flag(2) && !hyphen) {
        hyphen = true;
        name = locant + "-" + stem + infix + word + tail;
        return;
      }
      infix += "-" + locant + "-";
    }
  } else if (chain.length == 1) {
    // With two or more groups the multiplying prefix follows, so the stem keeps its "e"; a
    // one-atom chain writes no locants.
    infix = "e" + ElidedMultiplyingPrefix(n, first, style);
  } else {
    infix = "e-" + LocantListText(plainLocants) + ElidedMultiplyingPrefix(n, first, style);
  }
  name = stem + infix + word + tail;
  if (style.Flag(3) && name == "propan-2-one") name = "acetone";
}

void ChainMultiSuffixName(ChainCandidate& chain, NamingContext& context, std::string& name,
                          PrefixList& list, std::string& lead, bool& hyphen) {
  const StylePreset& style = *context.style;
  const int s = context.seniorKind;
  const unsigned length = chain.length;
  ZQAtomBase* firstAtom = chain.atoms.front();
  ZQAtomBase* lastAtom = chain.atoms.back();

  const bool firstIsGroup = KindOf(context, firstAtom) == s;
  // A one-atom chain has no distinct last atom, so its group counts only as the first.
  const bool lastIsGroup = length > 1 && KindOf(context, lastAtom) == s;
  if (firstIsGroup) {
    MarkAtom(context, firstAtom);
    MarkGroupAtoms(firstAtom, context);
  }
  if (lastIsGroup) {
    MarkAtom(context, lastAtom);
    MarkGroupAtoms(lastAtom, context);
  }

  LocantList groupLocants;
  std::vector<ZQAtomBase*> groups;
  if (firstIsGroup) {
    groupLocants.push_back(PlainLocant(length > 1 ? 1 : 0));
    groups.push_back(firstAtom);
  }

  // Inner groups: their locants are the positions in the chain as it is
  // numbered after the group carbons at its ends are dropped.
  const unsigned offset = firstIsGroup ? 1 : 0;
  unsigned inner = 0;
  for (unsigned i = 1; i + 1 < length; ++i) {
    ZQAtomBase* atom = chain.atoms[i];
    const ZQAtomBase* before = chain.atoms[i - 1];
    const ZQAtomBase* after = chain.atoms[i + 1];
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(atom);
      // Only the inner atoms are scanned, and their chain neighbours are skipped, so just side
      // atoms of the senior kind are counted.
      if (other == before || other == after || KindOf(context, other) != s) return;
      MarkAtom(context, other);
      groupLocants.push_back(PlainLocant(i + 1 - offset));
      groups.push_back(other);
      ++inner;
    });
  }
  // End groups join this list only when there are inner groups; otherwise the ends are named by
  // chain suffix words.
  if (inner > 0 && lastIsGroup) {
    groupLocants.push_back(PlainLocant(length - 1 - offset));
    groups.push_back(lastAtom);
  }

  AddGroupAtomPrefixesOfChain(context, chain, list, inner, firstIsGroup, lastIsGroup);
  std::string tail;
  EsterParentNameOfChain(context, chain, lead, tail, inner, firstIsGroup, lastIsGroup);

  if (!style.Flag(4) && firstIsGroup && inner == 0) {
    std::string retained = RetainedChainAcidName(context, chain, tail, lastIsGroup);
    if (!retained.empty()) {
      // A retained name for both ends gets "di" on its last word ("malonyl dichloride") unless its
      // kind already counts its groups.
      if (lastIsGroup && !RetainedNameCountsItsGroups(s)) MultiplySecondWord(retained, 2, style);
      name = std::move(retained);
      return;
    }
  }

  std::string suffix;
  if (inner > 0) {
    // Trimming drops the group carbons at the ends, so the stem and locants name the shorter chain
    // ("propane" from five atoms).
    TrimChainCandidate(chain, firstIsGroup, lastIsGroup);
    const unsigned m = inner + (firstIsGroup ? 1 : 0) + (lastIsGroup ? 1 : 0);
    // A lone group takes no multiplying prefix ("propane-2-carboxylic
    // acid", not "...-2-monocarboxylic acid").
    const std::string multiplier = m > 1 ? MultiplyingPrefix(m, style) : std::string();
    if (chain.length == 1)
      suffix = "e" + multiplier;
    else
      suffix = "e-" + LocantListText(groupLocants) + multiplier;
    std::string word = AttachedSuffixWord(style, s);
    MultiplySecondWord(word, m, style);
    suffix += word;
  } else {
    // With group carbons at both ends, a special two-ended word is used if there is one; otherwise
    // "edi" goes before the word ("butanedioic acid"). With one end group, the "e" is elided as
    // before ("butanoic acid", "butanenitrile").
    const char* diacid = lastIsGroup ? DiacidSuffixWord(s, style) : "";
    if (*diacid != '\0') {
      suffix = diacid;
    } else {
      std::string word = ChainSuffixWord(style, s);
      if (lastIsGroup) MultiplySecondWord(word, 2, style);
      if (lastIsGroup)
        suffix = "edi";
      else if (word.empty() || !ElidesStemE(word[0]))
        suffix = "e";
      suffix += word;
    }
  }
  std::string stem;
  // The stem is taken after any trimming, so it matches the locants above.
  ChainStemName(chain, hyphen, stem, context, true);
  name = stem + suffix + tail;
}

}  // namespace ZQIUPAC
