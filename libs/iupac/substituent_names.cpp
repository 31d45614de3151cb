/*
 * Builds the algorithmic prefix names of substituents: the atoms reached from a parent atom
 * through its bond to the first atom are named as a hetero group, a chain, a ring system, or an
 * acyl-type group built on a carbon. NameSubstituentAlgorithmically picks the route from the zone
 * of the first atom: chain zones try AcylPrefixName before ChainSubstituentName, and ring zones go
 * to RingSubstituentName. Nested groups are named through CacheFunctionalGroup, and ScopedMark
 * keeps the near-side atom marked for that time so that the walk neither names it as a prefix nor
 * passes through it. Each result sets four GroupName flags (simpleMultiplier, noEnclosure,
 * parentheses, encloseMultiplied) that tell the caller how the name may be multiplied and
 * enclosed. When no name is found the text "BLAH" comes back with the flags 1, 1, 1, 0.
 */
#include "iupac/substituent_names.h"

#include <cstring>
#include <string>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/neighbour_queries.h"
#include "iupac/acid_names.h"
#include "iupac/chain_names.h"
#include "iupac/chain_parent.h"
#include "iupac/held_names.h"
#include "iupac/locants.h"
#include "iupac/monocycle_names.h"
#include "iupac/naming_core_seam.h"
#include "iupac/naming_seams.h"
#include "iupac/ring_parent.h"
#include "iupac/substituent_marks.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

namespace {

// Chains longer than this have no numerical term.
constexpr unsigned kLongestNamedChain = 9999;

// A name whose last character, as LastNameChar reports it, is ')' or ']' is already enclosed; the
// amide paths leave noEnclosure set only in that case.
bool EndsInClosingMark(const std::string& text) {
  const char last = LastNameChar(text);
  return last == ')' || last == ']';
}

// True when the last name character is a digit; the prefix text then gets a hyphen before the
// following name, so that the digit never runs straight into it.
bool EndsInDigit(const std::string& text) {
  const char last = LastNameChar(text);
  return last >= '0' && last <= '9';
}

// Writes the four flags in the order simpleMultiplier, noEnclosure, parentheses,
// encloseMultiplied, each narrowed to uint8_t; the calls here pass 0, 1 or another GroupName's
// flag.
void SetFlags(GroupName& out, int simple, int bare, int parentheses, int encloseMultiplied) {
  out.simpleMultiplier = static_cast<std::uint8_t>(simple);
  out.noEnclosure = static_cast<std::uint8_t>(bare);
  out.parentheses = static_cast<std::uint8_t>(parentheses);
  out.encloseMultiplied = static_cast<std::uint8_t>(encloseMultiplied);
}

// Whether a locant on the ring of fragment is left out: none, or 1 where
// every position is alike (benzene and coronene among them).
bool RingLocantOmitted(LocantCode locant, const NameFragment& fragment) {
  // An unspecified locant is never written. Locant 1 is dropped only on rings whose positions are
  // all alike, so locant 2 on benzene, or locant 1 on any other ring, is still written.
  if (IsUnspecifiedLocant(locant)) return true;
  return locant == PlainLocant(1) &&
         (fragment.allPositionsEquivalent != 0 || fragment.stem == "benzene" ||
          fragment.stem == "coronene");
}

// The ring system of zone named into fragment with its prefixes (every
// unmarked atom bonded to it); S is marked meanwhile so that it is neither a
// prefix nor walked into. plain tells whether the prefix text holds no
// enclosing marks.
struct RingParentOfGroup {
  // The named ring system; NameRingOfGroup overwrites its parentheses flag with whether the prefix
  // text is plain.
  NameFragment fragment;
  // The prefix entries that CollectRingParentPrefixes assembled the text from.
  PrefixList list;
  // Prefix text of the ring's substituents, empty when there are none; it is placed before the
  // acyl or benzyl name by AttachPrefixesToGroupName or RingCarbonylName.
  std::string prefixes;
  // What NameRingSystem returned for the zone.
  bool named = false;
};

// The mark lasts until this function returns, so it covers both the ring naming and the prefix
// collection, and S is unmarked again before the caller builds the name.
void NameRingOfGroup(NamingContext& context, ZQAtomBase* marked, unsigned zone,
                     RingParentOfGroup& ring) {
  ScopedMark mark(context, marked);
  ring.named = NameRingSystem(context, ring.fragment, zone);
  bool plain = true;
  ring.prefixes =
      CollectRingParentPrefixes(context, zone, plain, ring.list, context.style->Flag(17));
  // A value of 1 lets EnclosedGroupName use round brackets later; 0 makes it use square ones.
  ring.fragment.parentheses = plain ? 1 : 0;
}

// The general acyl step: R's prefix name, seen from S, followed by word.
bool AcylWithWord(NamingContext& context, ZQAtomBase* s, ZQAtomBase* r, GroupName& out,
                  const char* word, bool enclosed) {
  // g gets R's name as seen from S. S is marked only for that call, so R's name never walks back
  // into the group carbon or lists it as a prefix.
  GroupName g;
  {
    ScopedMark mark(context, s);
    CacheFunctionalGroup(context, s, r, g);
  }
  // When enclosed, the whole text "R-name + word" is wrapped (round brackets when R's own
  // parentheses flag is set, square ones otherwise) and needs no further enclosure. Otherwise the
  // name keeps R's noEnclosure and parentheses flags, so a bare R gives a bare acyl name.
  if (enclosed) {
    out.name = EnclosedGroupName(g.name + word, g.parentheses != 0);
    SetFlags(out, 0, 1, 0, 1);
  } else {
    out.name = g.name + word;
    SetFlags(out, 0, g.noEnclosure, g.parentheses, 1);
  }
  return true;
}

// Compares the first-pass code of the atom with four fixed codes. The acyl builders use the result
// to choose the amide-type words, such as "carbamoyl", over the carbonyl-type ones.
bool IsSubstitutedNitrogen(const NamingContext& context, const ZQAtomBase* atom) {
  const int code = Pass1Of(context, atom);
  return code == 27 || code == 28 || code == 29 || code == 38;
}

// Puts the prefixes of the chain's substituents before name and sets out's
// flags: a bare name without prefixes (simpleMultiplier = simple); with
// prefixes one that is enclosed when a locant or prefix precedes it, or
// enclosed at once when the chain has several kinds of prefix, stereo
// descriptors, or enclose is asked for.
std::string WithChainPrefixes(NamingContext& context, const ChainCandidate& chain,
                              std::string name, GroupName& out, bool simple, bool encloseAlways) {
  std::string prefixes;
  bool plain = true, enclose = false;
  PrefixList list;
  // CollectChainParentPrefixes fills prefixes and may clear plain or set enclose. The false
  // argument and style flag 17 are passed through unchanged.
  CollectChainParentPrefixes(prefixes, context, chain, false, plain, enclose, list,
                             context.style->Flag(17));
  out.parentheses = plain ? 1 : 0;
  out.encloseMultiplied = 1;
  // Without prefixes the name is returned as given and needs no enclosure. This is the only path
  // here that can set simpleMultiplier to 1.
  if (prefixes.empty()) {
    out.simpleMultiplier = simple ? 1 : 0;
    out.noEnclosure = 1;
    return name;
  }
  name = prefixes + name;
  out.simpleMultiplier = 0;
  out.noEnclosure = 0;
  // Once wrapped, the outer marks already enclose the name, so parentheses is cleared and
  // noEnclosure is set. For example, the prefixes "2-chloro" and the name "ethyl" become
  // "(2-chloroethyl)" when plain held.
  if (enclose || encloseAlways) {
    name = EnclosedGroupName(name, out.parentheses != 0);
    out.parentheses = 0;
    out.noEnclosure = 1;
  }
  return name;
}

// The acyl name of a chain zone that starts at S (the group carbon), of
// kind 20, 46, 115, 189, 254, 623 or 627.
std::string ChainAcylName(NamingContext& context, ZQAtomBase* s, ZQBondBase* bond, GroupName& out,
                          int kind) {
  const StylePreset& style = *context.style;
  const int zone = ZoneOfAtom(context, s);
  ChainCandidate current, chain;
  current.Start(s);
  // ChooseSubstituentChain extends current from S through S's zone and leaves the chosen chain in
  // chain. The bond passed in is the bond from the parent into S.
  ChooseSubstituentChain(current, chain, s, bond, context, zone);
  // No chain (length 0), or one beyond kLongestNamedChain, gives no name: the text is "BLAH", with
  // simple, bare and parentheses set and encloseMultiplied cleared.
  if (chain.length == 0 || chain.length > kLongestNamedChain) {
    SetFlags(out, 1, 1, 1, 0);
    return "BLAH";
  }

  // The acyl carbon is the chain's one acid group, at position 1.
  const char* stem = nullptr;
  // Unless style flag 4 is set, a copy of the chain is described as having one acid group at
  // locant 1 on its first atom, so that RetainedAcidStem can offer a retained stem for it.
  if (!style.Flag(4)) {
    ChainCandidate acid = chain;
    acid.principalGroups = 1;
    acid.firstIsGroup = 1;
    acid.principalGroupLocants.assign(1, PlainLocant(1));
    stem = RetainedAcidStem(acid, style, false);
    // The decanoic stem "capr" reads as the octanoic "capryl" before "yl"
    // and as the hexanoic "capro" before "o": it names no acyl group.
    if (stem != nullptr && std::strcmp(stem, "capr") == 0) stem = nullptr;
  }
  // usable decides whether the retained stem replaces the chain stem in the imidoyl, chalcogen,
  // hydroximoyl and hydrazonoyl words, and it also needs style flag 3. Case 46 uses the stem
  // whenever one exists.
  const bool usable = stem != nullptr && style.Flag(3);
  std::string chainStem;
  ChainUnsaturationName(chainStem, chain, true, style);
  // Stems listed by IsRetainedAcylStem take "oyl" and other retained stems take "yl". For example,
  // "stear" gives "stearoyl" in case 46.
  const std::string acylEnding =
      stem != nullptr && IsRetainedAcylStem(stem) ? std::string("oyl") : std::string("yl");

  std::string name;
  switch (kind) {
    case 20:
      name = usable ? std::string(stem) + "imidoyl" : chainStem + "imidoyl";
      break;
    case 46:
      name = stem != nullptr ? stem + acylEnding : chainStem + "oyl";
      break;
    case 115:
    case 189:
    case 254: {
      // The kind picks the chalcogen: 115 gives thio, 189 seleno and 254 telluro, each with its
      // chain word. For example, kind 189 on a chain longer than one carbon, with no usable stem,
      // gives chainStem + "eselenoyl".
      const char* chalcogen = kind == 115 ? "thio" : (kind == 189 ? "seleno" : "telluro");
      const char* chainWord = kind == 115 ? "ethioyl" : (kind == 189 ? "eselenoyl" : "etelluroyl");
      if (usable) {
        name = chalcogen + std::string(stem) + acylEnding;
      } else if (chain.length == 1) {
        // "carbonothioyl", "thiocarbonyl", "carbothioyl" and their selenium
        // and tellurium forms.
        if (style.Flag(15))
          name = std::string("carbono") + chalcogen + "yl";
        else if (style.Flag(13))
          name = std::string(chalcogen) + "carbonyl";
        else
          name = std::string("carbo") + chalcogen + "yl";
      } else {
        name = chainStem + chainWord;
      }
      break;
    }
    case 623:
      // A retained stem takes "ohydroximoyl" and a chain stem takes "ehydroximoyl". Case 627
      // follows the same pattern with "hydrazonoyl".
      name = usable ? std::string(stem) + "ohydroximoyl" : chainStem + "ehydroximoyl";
      break;
    case 627:
      name = usable ? std::string(stem) + "ohydrazonoyl" : chainStem + "ehydrazonoyl";
      break;
    default:
      // Any other kind gives "BLAH", which still passes through WithChainPrefixes below.
      name = "BLAH";
      break;
  }
  // A retained stem encloses the prefixed name even when it was not used.
  return WithChainPrefixes(context, chain, name, out, true, stem != nullptr);
}

// A row of the retained ring acyl names: a ring stem, the ring locant of the acyl carbon, the
// name, two style flags of which either suffices, and the effect on the fragment's locantFirst.
struct RingAcylRow {
  const char* stem;
  unsigned locant;  // 0: any
  const char* name;
  int flagA, flagB;  // style flags needed (either), 0 none
  int locantFirst;   // 1 set, 0 unchanged, -1 cleared
};

constexpr RingAcylRow kRingAcylNames[] = {
    {"benzene", 0, "benzoyl", 0, 0, 0},
    {"furan", 2, "2-furoyl", 3, 15, 1},
    {"furan", 3, "3-furoyl", 3, 15, 1},
    {"naphthalen", 1, "1-naphthoyl", 3, 15, 1},
    {"naphthalen", 2, "2-naphthoyl", 3, 15, 1},
    {"1,3-benzodioxol", 5, "piperonyloyl", 3, 0, -1},
    {"piperidin", 2, "pipecoloyl", 3, 0, 0},
    {"piperidin", 3, "nipecotoyl", 3, 0, 0},
    {"piperidin", 4, "isonipecotoyl", 3, 0, 0},
    {"pyrazin", 2, "pyrazinoyl", 3, 0, 0},
    {"pyridin", 2, "picolinoyl", 3, 0, 0},
    {"pyridin", 3, "nicotinoyl", 3, 0, 0},
    {"pyridin", 4, "isonicotinoyl", 3, 0, 0},
    {"pyrrolidin", 2, "prolyl", 3, 0, 0},
};

// The retained acyl name of the ring that carries the acyl carbon on ring
// atom r.
bool RingAcylName(NamingContext& context, ZQAtomBase* r, NameFragment& fragment, GroupName& out) {
  const StylePreset& style = *context.style;
  // Only a plain locant with no letter and no primes yields a number. Any other leaves number at
  // 0, which only rows with locant 0 (the benzene row) can match.
  const LocantCode locant = context.atoms[r->GetIdx()].locant;
  const unsigned number =
      LocantKindOf(locant) == kLocantKindPlain && LocantLetterOf(locant) == 0 &&
              LocantPrimesOf(locant) == 0
          ? LocantNumberOf(locant)
          : 0;
  for (const RingAcylRow& row : kRingAcylNames) {
    if (fragment.stem != row.stem) continue;
    if (row.locant != 0 && row.locant != number) continue;
    // A row with flagA needs flagA or, when it gives one, flagB. So the furan and naphthalene rows
    // pass under flag 3 or flag 15, the piperidine rows only under flag 3, and the benzene row
    // always.
    if (row.flagA != 0 && !style.Flag(static_cast<unsigned>(row.flagA)) &&
        !(row.flagB != 0 && style.Flag(static_cast<unsigned>(row.flagB))))
      continue;
    out.name = row.name;
    // The change is written into the caller's fragment, so the later AttachPrefixesToGroupName
    // call sees it.
    if (row.locantFirst > 0) fragment.locantFirst = 1;
    if (row.locantFirst < 0) fragment.locantFirst = 0;
    return true;
  }
  return false;
}

// The ring name + locant + word of an acyl carbon on a ring ("pyridine-3-
// carbonyl"); the ring's prefixes are attached.
void RingCarbonylName(NamingContext& context, ZQAtomBase* r, RingParentOfGroup& ring,
                      GroupName& out, const char* word) {
  // The name is stem + ending, then "-locant-" unless RingLocantOmitted, then the word. For
  // example, stem "pyridin", ending "e", locant 3 and "carbonyl" give "pyridine-3-carbonyl", while
  // benzene at locant 1 gives "benzenecarbonyl".
  const LocantCode locant = context.atoms[r->GetIdx()].locant;
  std::string name = ring.fragment.stem + ring.fragment.ending;
  if (!RingLocantOmitted(locant, ring.fragment)) {
    name += '-';
    name += FormatLocant(locant, false);
    name += '-';
  }
  out.name = name + word;
  // Wraps the prefixes and the name together, using the ring's locantFirst to decide on a joining
  // hyphen.
  AttachPrefixesToGroupName(ring.prefixes, ring.fragment.parentheses != 0, out,
                            ring.fragment.locantFirst != 0);
}

// The "-C(=N-R')-" groups (kind 28).
bool ImineAcylName(NamingContext& context, ZQAtomBase* p, ZQAtomBase* s, ZQAtomBase* x,
                   ZQAtomBase* r, int sameZone, GroupName& out, ZQBondBase* bond) {
  const StylePreset& style = *context.style;
  // Under style flag 13 or 15 no name is made here, and the caller gets false.
  if (style.Flag(13) || style.Flag(15)) return false;
  (void)p;
  PrefixList list;
  bool plain = true;
  // Under style flag 6, a stereo-specified bond between S and X adds its CIP descriptor, with no
  // locant, to the list before any prefix.
  if (style.Flag(6)) {
    ZQBondBase* sx = s->FindBond(x);
    if (sx != nullptr && sx->HasStereoSpecified(ROVeza::ZQTagAnyStereo))
      AddBondCIPDescriptor(list, sx, context, kLocantUnspecified);
  }
  // n is an atom on X other than S, and its first-pass code chooses the word family: 21 gives
  // hydrazonoyl, 47 under style flag 3 gives hydroximoyl, and anything else gives the imidoyl and
  // amidine forms. When there is no such atom the code is 0.
  ZQAtomBase* n = ROVeza::ZQFirstOtherNbr(x, s);
  const int nCode = n != nullptr ? Pass1Of(context, n) : 0;
  // Locants for prefixes on the N side (two forms, the second with its last field set to 1) and on
  // the group carbon.
  const LocantCode locantN = MakeLocant(kLocantKindN, 0);
  const LocantCode locantN1 = MakeLocant(kLocantKindN, 0, 0, 1);
  const LocantCode locantC = MakeLocant(kLocantKindC, 0);
  // addPrefix clears plain whenever AddSubstituentPrefix returns false, which later moves the
  // enclosure to square brackets.
  auto addPrefix = [&](ZQAtomBase* from, ZQAtomBase* to, LocantCode locant) {
    if (!AddSubstituentPrefix(list, from, to, context, locant)) plain = false;
  };
  std::string word;
  if (nCode == 21) {
    // When R lies in S's zone, the chain carries the group. X is marked so that the chain walk
    // leaves it out, and ChainAcylName sets out's flags as well as giving the name.
    if (sameZone) {
      ScopedMark mark(context, x);
      out.name = ChainAcylName(context, s, bond, out, 627);
      return true;
    }
    // S stays marked until the function returns, so the prefixes gathered on R and X never lead
    // back through the group carbon.
    ScopedMark mark(context, s);
    // When IsSubstitutedNitrogen holds for R, R's own prefixes are listed under the N locant with
    // the carbamo word. Otherwise R itself becomes a prefix on the carbon, with no locant under
    // style flag 1.
    if (r != nullptr && IsSubstitutedNitrogen(context, r)) {
      AddSubstituentPrefixesOfAtomTracked(list, r, context, locantN, plain);
      word = "carbamohydrazonoyl";
    } else {
      if (r != nullptr) addPrefix(s, r, style.Flag(1) ? kLocantUnspecified : locantC);
      word = style.Flag(3) ? "carbohydrazonoyl" : "carbonohydrazonoyl";
    }
  } else if (nCode == 47 && style.Flag(3)) {
    if (sameZone) {
      ScopedMark mark(context, x);
      out.name = ChainAcylName(context, s, bond, out, 623);
      return true;
    }
    ScopedMark mark(context, s);
    if (r != nullptr && IsSubstitutedNitrogen(context, r)) {
      AddSubstituentPrefixesOfAtomTracked(list, r, context, locantN, plain);
      word = "carbamohydrohydroximoyl";
    } else {
      if (r != nullptr) addPrefix(s, r, kLocantUnspecified);
      word = "carbohydroximoyl";
    }
  } else {
    // An R with first-pass code 21 is named as an amide-type group from S to X, with locantN1 and
    // bond stereo allowed, and that result is returned directly.
    if (r != nullptr && Pass1Of(context, r) == 21)
      return NameAmideTypeGroup(context, s, x, out,
                                style.Flag(3) ? "amidino" : "carbamimidoyl", locantN1, false,
                                true);
    ScopedMark mark(context, s);
    if (r != nullptr && IsSubstitutedNitrogen(context, r)) {
      AddSubstituentPrefixesOfAtomTracked(list, r, context, locantN, plain);
      AddSubstituentPrefixesOfAtomTracked(list, x, context, locantN1, plain);
      word = style.Flag(3) ? "amidino" : "carbamimidoyl";
    } else {
      if (r != nullptr) addPrefix(s, r, locantC);
      AddSubstituentPrefixesOfAtomTracked(list, x, context, locantN, plain);
      word = "carbonimidoyl";
    }
  }
  // Always forced, so the assembled name is enclosed whatever the number of prefixes.
  return AssembleGroupWithWord(context, list, out, word, plain, true);
}

// Traditional benzyl, benzylidene and benzylidyne (codes 16, 15, 14).
bool BenzylName(NamingContext& context, ZQAtomBase* p, ZQAtomBase* s, int code, GroupName& out) {
  // Only under style flag 3. Codes 15 and 14 also need a double or a triple bond from P to S
  // respectively; code 16 accepts any order.
  if (!context.style->Flag(3)) return false;
  ZQBondBase* bond = p->FindBond(s);
  const unsigned order = bond != nullptr ? bond->GetOrder() : 0;
  if ((code == 15 && order != 2) || (code == 14 && order != 3)) return false;
  // t is S's first neighbour other than P. It must lie in a ring zone that differs from S's zone,
  // so S lies outside the ring it is bonded to.
  ZQAtomBase* t = ROVeza::ZQFirstOtherNbr(s, p);
  if (t == nullptr) return false;
  const int zone = ZoneOfAtom(context, t);
  if (!IsRingZone(context, zone) || zone == ZoneOfAtom(context, s)) return false;
  RingParentOfGroup ring;
  NameRingOfGroup(context, s, static_cast<unsigned>(zone), ring);
  // Any ring other than benzene gives false here, even though the ring was named above.
  if (ring.fragment.stem != "benzene") return false;
  out.name = code == 16 ? "benzyl" : (code == 15 ? "benzylidene" : "benzylidyne");
  AttachPrefixesToGroupName(ring.prefixes, ring.fragment.parentheses != 0, out, false);
  return true;
}

// The chalcogen acyl groups C(=S), C(=Se), C(=Te) (kinds 115, 189, 254).
bool ChalcogenAcylName(NamingContext& context, ZQAtomBase* s, ZQAtomBase* x, ZQAtomBase* r,
                       bool sameZone, bool ringZone, GroupName& out, ZQBondBase* bond, int kind) {
  const StylePreset& style = *context.style;
  // When R is in S's zone the chain keeps the group, and ChainAcylName chooses the word from the
  // kind.
  if (sameZone) {
    ScopedMark mark(context, x);
    out.name = ChainAcylName(context, s, bond, out, kind);
    return true;
  }
  // Only kind 115 gets the ring forms here ("thiobenzoyl" or ring + "carbothioyl"). Kinds 189 and
  // 254 on a ring fall through to the words below.
  if (kind == 115 && ringZone && !style.Flag(15) && !style.Flag(4)) {
    RingParentOfGroup ring;
    NameRingOfGroup(context, s, static_cast<unsigned>(ZoneOfAtom(context, r)), ring);
    if (ring.fragment.stem == "benzene" && style.Flag(3)) {
      out.name = "thiobenzoyl";
      AttachPrefixesToGroupName(ring.prefixes, ring.fragment.parentheses != 0, out,
                                ring.fragment.locantFirst != 0);
    } else {
      RingCarbonylName(context, r, ring, out, "carbothioyl");
    }
    return true;
  }
  const char* amide = nullptr;
  const char* word = nullptr;
  // For the word, f15 wins over f13, which wins over the "carbo..." form; f3 puts the chalcogen
  // before "carbamoyl" in the amide word.
  const bool f3 = style.Flag(3), f13 = style.Flag(13), f15 = style.Flag(15);
  if (kind == 115) {
    amide = f3 ? "thiocarbamoyl" : "carbamothioyl";
    word = f15 ? "carbonothioyl" : (f13 ? "thiocarbonyl" : "carbothioyl");
  } else if (kind == 189) {
    amide = f3 ? "selenocarbamoyl" : "carbamoselenoyl";
    word = f15 ? "carbonoselenoyl" : (f13 ? "selenocarbonyl" : "carboselenoyl");
  } else {
    amide = f3 ? "tellurocarbamoyl" : "carbamotelluroyl";
    word = f15 ? "carbonotelluroyl" : (f13 ? "tellurocarbonyl" : "carbotelluroyl");
  }
  // The amide-type name is kept bare only when it already ends in a closing mark.
  if (IsSubstitutedNitrogen(context, r)) {
    NameAmideTypeGroup(context, s, r, out, amide, 0, false, false);
    if (!EndsInClosingMark(out.name)) out.noEnclosure = 0;
    return true;
  }
  // Otherwise R's prefix name is followed directly by the word, unenclosed, keeping R's enclosure
  // flags.
  return AcylWithWord(context, s, r, out, word, false);
}

}  // namespace

// plain chooses round brackets, otherwise square ones. For example, ("2-chloroethyl", true) gives
// "(2-chloroethyl)" and with false gives "[2-chloroethyl]".
std::string EnclosedGroupName(const std::string& text, bool plain) {
  return (plain ? "(" : "[") + text + (plain ? ")" : "]");
}

// Picks the free-valence ending from the bond order: 3 gives "ylidyne", 2 gives "ylidene", and any
// other order, 0 and 1 included, gives "yl".
const char* YlSuffix(unsigned order) {
  if (order == 3) return "ylidyne";
  if (order == 2) return "ylidene";
  return "yl";
}

// Exact, case-sensitive match against sixteen stems; a listed stem takes "oyl" in ChainAcylName
// rather than "yl".
bool IsRetainedAcylStem(const std::string& stem) {
  static const char* const kOylStems[] = {
      "acryl", "arachid", "behen", "ceromeliss", "ceroplast", "cerot", "gedd",    "laccer",
      "laur",  "lignocer", "meliss", "montan",   "myrist",    "palmit", "propiol", "stear"};
  for (const char* oyl : kOylStems)
    if (stem == oyl) return true;
  return false;
}

void AttachPrefixesToGroupName(const std::string& prefixes, bool plain, GroupName& out,
                               bool locantFirst) {
  // With no prefixes the name is untouched and the flags become 0, 0, 1, 1: not simple, enclosure
  // still possible, plain.
  if (prefixes.empty()) {
    SetFlags(out, 0, 0, 1, 1);
    return;
  }
  std::string text = prefixes;
  // A hyphen joins the prefixes to the name when the name leads with a locant and the text does
  // not already end in a hyphen, or whenever the text ends in a digit.
  if ((locantFirst && LastNameChar(text) != '-') || EndsInDigit(text)) text += "-";
  out.name = EnclosedGroupName(text + out.name, plain);
  SetFlags(out, 0, 1, 0, 1);
}

bool AssembleGroupWithWord(NamingContext& context, PrefixList& list, GroupName& out,
                           const std::string& word, bool plain, bool force) {
  const bool inverted = context.style->Flag(17);
  // joined drops the word's leading hyphen when the text already ends in one, so the join never
  // makes a double hyphen.
  auto joined = [](const std::string& text, const std::string& w) {
    if (!w.empty() && w.front() == '-' && LastNameChar(text) == '-')
      return text + w.substr(1);
    return text + w;
  };
  // A single prefix with no stereo descriptor, when not forced and without style flag 13, is
  // written unenclosed and keeps that prefix group's noEnclosure. Every other case is enclosed.
  if (!context.style->Flag(13) && !force && list.prefixes.size() == 1 && list.stereo.empty()) {
    const std::uint8_t bare = list.prefixes[0].group.noEnclosure;
    bool parentheses = plain;
    const std::string text = AssemblePrefixString(list, context, parentheses, inverted);
    out.name = joined(text, word);
    out.parentheses = parentheses ? 1 : 0;
    out.noEnclosure = bare;
  } else {
    // parentheses starts from plain and may be changed by AssemblePrefixString; the brackets
    // follow its final value.
    bool parentheses = plain;
    const std::string text = AssemblePrefixString(list, context, parentheses, inverted);
    out.name = EnclosedGroupName(joined(text, word), parentheses);
    out.parentheses = 0;
    out.noEnclosure = 1;
  }
  // Both branches end with the same multiplier flags: never simple, always enclosed when
  // multiplied.
  out.simpleMultiplier = 0;
  out.encloseMultiplied = 1;
  return true;
}

bool NameAmideTypeGroup(NamingContext& context, ZQAtomBase* c, ZQAtomBase* n, GroupName& out,
                        const std::string& word, LocantCode locant, bool force, bool stereo,
                        bool atomStereo) {
  PrefixList list;
  bool plain = true;
  // Descriptors are added only under style flag 6. N's atom descriptor (with the locant, or
  // unspecified when the locant is 0) is tried when stereo or atomStereo is set; the C=N
  // descriptor only when stereo is set and the bond is a stereo-specified double bond. Each
  // descriptor added makes the name non-plain.
  if ((stereo || atomStereo) && context.style->Flag(6)) {
    if (n->HasStereoSpecified(ROVeza::ZQTagAnyStereo) &&
        AddAtomCIPDescriptor(list, n, context, locant != 0 ? locant : kLocantUnspecified))
      plain = false;
    ZQBondBase* bond = c->FindBond(n);
    if (stereo && bond != nullptr && bond->GetOrder() == 2 &&
        bond->HasStereoSpecified(ROVeza::ZQTagAnyStereo) &&
        AddBondCIPDescriptor(list, bond, context, kLocantUnspecified))
      plain = false;
  }
  {
    // C is marked while N's prefixes are gathered, so the walk from N does not come back through
    // C.
    ScopedMark mark(context, c);
    AddSubstituentPrefixesOfAtomTracked(list, n, context, locant, plain);
  }
  // A nonzero locant forces enclosure, so a prefix that carries a locant is never left bare before
  // the word.
  if (locant != 0) force = true;
  return AssembleGroupWithWord(context, list, out, word, plain, force);
}

std::string ChainSubstituentName(NamingContext& context, ZQAtomBase* first, ZQBondBase* bond,
                                 GroupName& out, const std::string& suffix, bool noWalk) {
  const StylePreset& style = *context.style;
  std::string name;
  bool simple = true;
  const int zone = ZoneOfAtom(context, first);

  ChainCandidate best;
  // The first attempt is skipped under noWalk, style flag 1 or 13, or when first is a chain end.
  // Each unmarked same-zone neighbour either starts a chain at once (when it is an end) or is
  // searched for chain starts; best keeps the winner.
  if (!noWalk && !style.Flag(1) && !style.Flag(13) &&
      !IsChainEndAtom(first, context, zone, 0)) {
    ChainCandidate current;
    ROVeza::ZQForEachBondOfAtom(first, [&](ZQBondBase* b) {
      ZQAtomBase* n = b->OtherEnd(first);
      if (ZoneOfAtom(context, n) != zone || context.atoms[n->GetIdx()].mark != 0) return;
      if (IsChainEndAtom(n, context, zone, 0)) {
        current.Start(n);
        ChooseAttachedChain(current, best, n, nullptr, context, zone);
      } else {
        FindAttachedChainStarts(best, n, first, context, zone);
      }
    });
    // Accepted only with exactly one principal group that has a locant. The name is then stem +
    // "-locant-" before the suffix; for example, stem "propan" with locant 2 and suffix "yl" gives
    // "propan-2-yl".
    if (best.principalGroups == 1 && !best.principalGroupLocants.empty() &&
        best.length <= kLongestNamedChain) {
      ChainUnsaturationName(name, best, true, style);
      name += "-" + FormatLocant(best.principalGroupLocants[0], false) + "-";
      // Only a chain without multiple bonds keeps simpleMultiplier.
      simple = best.multipleBonds == 0;
    }
  }
  // Fallback: the chain is chosen from first itself, and best is cleared so nothing from the first
  // attempt carries over.
  if (name.empty()) {
    best.Clear();
    ChainCandidate current;
    current.Start(first);
    ChooseSubstituentChain(current, best, first, bond, context, zone);
    // Same rule as in ChainAcylName: no chain, or a chain too long, gives "BLAH" with the flags 1,
    // 1, 1, 0.
    if (best.length == 0 || best.length > kLongestNamedChain) {
      SetFlags(out, 1, 1, 1, 0);
      return "BLAH";
    }
    ChainUnsaturationName(name, best, false, style);
    simple = best.multipleBonds == 0;
    // The free valence of a two-carbon chain needs no locant, which keeps
    // "ethenyl" (and so "vinyl") under the acdname forms as well.
    if (style.Flag(15) && best.multipleBonds > 0 && best.length > 2 &&
        suffix.rfind("yl", 0) == 0)
      name += "-1-";
  }
  name += suffix;
  // Whole-name swaps under style flag 1, 13 or 15. For example, "prop-2-enyl" becomes "allyl", and
  // the swapped name is always simple.
  if (style.Flag(1) || style.Flag(13) || style.Flag(15)) {
    static const char* const kTraditional[][2] = {{"ethenyl", "vinyl"},
                                                  {"ethenoxy", "vinyloxy"},
                                                  {"methylidene", "methylene"},
                                                  {"prop-2-enyl", "allyl"},
                                                  {"prop-2-enoxy", "allyloxy"}};
    for (const auto& pair : kTraditional) {
      if (name == pair[0]) {
        name = pair[1];
        simple = true;
        break;
      }
    }
  }

  return WithChainPrefixes(context, best, name, out, simple, false);
}

bool RingSubstituentName(NamingContext& context, ZQAtomBase* parent, ZQAtomBase* first,
                         GroupName& out) {
  const StylePreset& style = *context.style;
  const unsigned zone = static_cast<unsigned>(ZoneOfAtom(context, first));
  ZQBondBase* bond = parent->FindBond(first);
  // Bond order 1 is assumed when the atoms are not bonded; the order only picks the ending through
  // YlSuffix.
  const unsigned order = bond != nullptr ? bond->GetOrder() : 1;

  NameFragment fragment;
  PrefixList list;
  // named is the function's result, and the text below is built even when it is false.
  const bool named = NameRingSystem(context, fragment, zone);
  bool plain = true;
  const std::string prefixes =
      CollectRingParentPrefixes(context, zone, plain, list, style.Flag(17));
  fragment.parentheses = plain ? 1 : 0;

  // An alternative stem, when present, replaces the stem and also changes where the locant is
  // placed.
  const std::string& alternative = fragment.alternativeStem;
  std::string name = alternative.empty() ? fragment.stem : alternative;
  out.encloseMultiplied = 1;
  // Without prefixes the ring fragment's own multiplier and bareness flags carry over; with
  // prefixes the name will be wrapped, so it is marked enclosed.
  if (prefixes.empty()) {
    out.parentheses = 1;
    out.simpleMultiplier = fragment.simpleMultiplier;
    out.noEnclosure = fragment.bare;
  } else {
    out.parentheses = 0;
    out.simpleMultiplier = 0;
    out.noEnclosure = 1;
  }

  const LocantCode locant = context.atoms[first->GetIdx()].locant;
  // The locant follows the stem ("-3-") when the fragment's locantFirst is already set, or when
  // there is no alternative stem and style flag 9 is clear. Otherwise it leads ("3-" + name), and
  // locantFirst is set.
  if (!RingLocantOmitted(locant, fragment)) {
    const std::string text = FormatLocant(locant, false);
    if (fragment.locantFirst != 0 || (alternative.empty() && !style.Flag(9))) {
      name += "-" + text + "-";
    } else {
      name = text + "-" + name;
      fragment.locantFirst = 1;
    }
  }
  // For example, stem "pyridin", then "-3-", then order 1 gives "pyridin-3-yl".
  name += YlSuffix(order);

  // Whole-name swaps under style flag 3, such as "morpholin-4-yl" to "morpholino". The swapped
  // name has no leading locant, so locantFirst is cleared.
  if (style.Flag(3)) {
    static const char* const kTraditional[][2] = {{"1-piperidyl", "piperidino"},
                                                  {"morpholin-4-yl", "morpholino"},
                                                  {"piperazin-1-yl", "piperazino"},
                                                  {"pyrrolidin-1-yl", "pyrrolidino"}};
    for (const auto& pair : kTraditional) {
      if (name == pair[0]) {
        name = pair[1];
        fragment.locantFirst = 0;
        break;
      }
    }
  }
  // A name that leads with a locant is never simple and may need enclosure.
  if (fragment.locantFirst != 0) {
    out.encloseMultiplied = 1;
    out.simpleMultiplier = 0;
    out.noEnclosure = 0;
  }
  // Prefixes are joined with the same hyphen rule as in AttachPrefixesToGroupName and then wrapped
  // using the fragment's parentheses flag.
  if (!prefixes.empty()) {
    std::string text = prefixes;
    if ((fragment.locantFirst != 0 && LastNameChar(text) != '-') || EndsInDigit(text))
      text += "-";
    name = EnclosedGroupName(text + name, fragment.parentheses != 0);
    out.parentheses = 0;
  }
  out.name = name;
  return named;
}

bool AcylPrefixName(NamingContext& context, ZQAtomBase* parent, ZQAtomBase* first,
                    GroupName& out) {
  const StylePreset& style = *context.style;
  // Style flag 2 turns off every acyl and benzyl form.
  if (style.Flag(2)) return false;
  const int code = Pass1Of(context, first);
  // Codes 14 to 16 go to the benzyl names. Only code 17 continues, and only over a single bond
  // from the parent.
  if (code == 14 || code == 15 || code == 16) return BenzylName(context, parent, first, code, out);
  if (code != 17) return false;
  ZQBondBase* bond = parent->FindBond(first);
  if (bond == nullptr || bond->GetOrder() != 1) return false;

  ZQAtomBase* x = nullptr;
  ZQAtomBase* r = nullptr;
  int kind = 0;
  // Each neighbour of S other than the parent is sorted. A neighbour with one of the group codes
  // (20, 46, 115, 189, 254, or 28 over a double bond) becomes X, with that code as kind; any other
  // becomes R. When several match, the last one seen is kept.
  ROVeza::ZQForEachBondOfAtom(first, [&](ZQBondBase* b) {
    ZQAtomBase* v = b->OtherEnd(first);
    if (v == parent) return;
    const int c = Pass1Of(context, v);
    if (c == 20 || c == 46 || c == 115 || c == 189 || c == 254 ||
        (c == 28 && b->GetOrder() == 2)) {
      x = v;
      kind = c;
    } else {
      r = v;
    }
  });
  // S needs both a group atom and one other neighbour; lacking either, no acyl name is made.
  if (x == nullptr || r == nullptr) return false;
  const int sZone = ZoneOfAtom(context, first);
  const int rZone = ZoneOfAtom(context, r);
  // sameZone sends the group into the chain name, while ringZone opens the ring forms.
  const bool sameZone = rZone == sZone;
  const bool ringZone = IsRingZone(context, rZone);

  switch (kind) {
    // The order of tries is: chain acyl, retained ring acyl, ring carbonyl (unless style flag 15),
    // carbamoyl (unless style flag 15), then R's name + "carbonyl", which is enclosed under flag
    // 15.
    case 46: {
      if (sameZone) {
        ScopedMark mark(context, x);
        out.name = ChainAcylName(context, first, bond, out, 46);
        return true;
      }
      if (ringZone && !style.Flag(4)) {
        RingParentOfGroup ring;
        NameRingOfGroup(context, first, static_cast<unsigned>(rZone), ring);
        if (RingAcylName(context, r, ring.fragment, out)) {
          AttachPrefixesToGroupName(ring.prefixes, ring.fragment.parentheses != 0, out,
                                    ring.fragment.locantFirst != 0);
          return true;
        }
        if (!style.Flag(15)) {
          RingCarbonylName(context, r, ring, out, "carbonyl");
          return true;
        }
      }
      if (!style.Flag(15) && IsSubstitutedNitrogen(context, r)) {
        NameAmideTypeGroup(context, first, r, out, "carbamoyl", 0, false, false);
        if (!EndsInClosingMark(out.name)) out.noEnclosure = 0;
        return true;
      }
      return AcylWithWord(context, first, r, out, "carbonyl", style.Flag(15));
    }
    case 20: {
      // Style flags 13 and 15 give no imidoyl names.
      if (style.Flag(13) || style.Flag(15)) return false;
      if (sameZone) {
        ScopedMark mark(context, x);
        out.name = ChainAcylName(context, first, bond, out, 20);
        return true;
      }
      if (ringZone && !style.Flag(4)) {
        RingParentOfGroup ring;
        NameRingOfGroup(context, first, static_cast<unsigned>(rZone), ring);
        if (ring.fragment.stem == "benzene" && style.Flag(3)) {
          out.name = "benzimidoyl";
          AttachPrefixesToGroupName(ring.prefixes, ring.fragment.parentheses != 0, out,
                                    ring.fragment.locantFirst != 0);
        } else {
          RingCarbonylName(context, r, ring, out, "carboximidoyl");
        }
        return true;
      }
      if (IsSubstitutedNitrogen(context, r))
        return NameAmideTypeGroup(context, first, r, out,
                                  style.Flag(3) ? "amidino" : "carbamimidoyl",
                                  MakeLocant(kLocantKindN, 0), false, false);
      if (style.Flag(1)) return AcylWithWord(context, first, r, out, "carbonimidoyl", true);
      // Without style flag 1, R becomes a single prefix on the carbon while S is marked; plain is
      // whatever AddSubstituentPrefix returned.
      PrefixList list;
      bool plain;
      {
        ScopedMark mark(context, first);
        plain = AddSubstituentPrefix(list, first, r, context, MakeLocant(kLocantKindC, 0));
      }
      // Forced, so the name is always enclosed, for example "(...carbonimidoyl)".
      return AssembleGroupWithWord(context, list, out, "carbonimidoyl", plain, true);
    }
    case 28:
      return ImineAcylName(context, parent, first, x, r, sameZone, out, bond);
    case 115:
    case 189:
    case 254:
      return ChalcogenAcylName(context, first, x, r, sameZone, ringZone, out, bond, kind);
    default:
      return false;
  }
}

bool NameSubstituentAlgorithmically(NamingContext& context, ZQAtomBase* parent, ZQAtomBase* first,
                                    GroupName& out) {
  ZQBondBase* bond = parent->FindBond(first);
  const unsigned order = bond != nullptr ? bond->GetOrder() : 1;
  const int zone = ZoneOfAtom(context, first);
  // Zone 0 tries only the hetero names. When they fail, the use counter is raised and "BLAH" is
  // returned with false.
  if (zone == 0) {
    if (HeteroSubstituentName(context, parent, first, out)) return true;
    ++NamingSeamUseCounts().substituents;
    SetFlags(out, 1, 1, 1, 0);
    out.name = "BLAH";
    return false;
  }
  // A chain zone is refused first when ZoneHasIonOrFreeValence holds for it.
  if (!IsRingZone(context, zone)) {
    // As for a chain parent: a chain substituent with a charged carbon or
    // one with a free valence has no name here ("C=[C+]CO-" is not
    // "allyloxy").
    if (context.ZoneHasIonOrFreeValence(static_cast<unsigned>(zone))) {
      ++NamingSeamUseCounts().substituents;
      SetFlags(out, 1, 1, 1, 0);
      out.name = "BLAH";
      return false;
    }
    // The acyl and benzyl forms are tried first; only when they give nothing is the chain name
    // with the bond-order ending built.
    if (AcylPrefixName(context, parent, first, out)) return true;
    out.name = ChainSubstituentName(context, first, bond, out, YlSuffix(order), false);
    // ChainSubstituentName reports failure only through the "BLAH" text, so the text is compared
    // here.
    if (out.name == "BLAH") {
      ++NamingSeamUseCounts().substituents;
      return false;
    }
    return true;
  }
  // For ring zones the result is whatever NameRingSystem reported, and a name is written into out
  // either way.
  return RingSubstituentName(context, parent, first, out);
}

}  // namespace ZQIUPAC
