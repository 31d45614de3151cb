/*
 * Builds the name of a ring parent: the ring system of context.parentZone with its principal
 * suffix groups, its substituent prefixes and its stereodescriptors. NameRingParent is the entry
 * point: when a senior kind is set, NameRingParentWithSuffix marks the principal groups, names the
 * system through NameRingSystem, reads the locants the atoms then carry and forms either a
 * retained name or stem, ending, locants and suffix word, with RingSuffixWord choosing the word;
 * otherwise the system is named bare. CollectRingParentPrefixes then walks the zone's bonds,
 * turning each unmarked outside neighbour into a prefix and adding CIP descriptors, and
 * JoinParentName joins the parts. The per-atom mark and locant in context.atoms are the shared
 * state: marks set while taking suffix groups keep those groups out of the prefixes.
 */
#include "iupac/ring_parent.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>
#include <utility>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/cumulated_stereo.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/bond_walk.h"
#include "chem/perceive/ring_perception.h"
#include "iupac/acid_names.h"
#include "iupac/chain_names.h"
#include "iupac/group_kinds.h"
#include "iupac/locants.h"
#include "iupac/monocycle_names.h"
#include "iupac/name_structure.h"
#include "iupac/numerical_terms.h"
#include "iupac/principal_substituents.h"
#include "iupac/retained_ring_names.h"

namespace ZQIUPAC {

namespace {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

// Atoms whose index lies past the zone table count as zone 0, so the lookup never reads out of
// range.
int ZoneOf(const NamingContext& context, const ZQAtomBase* atom) {
  const unsigned idx = atom->GetIdx();
  return idx < context.zones.size() ? context.zones[idx] : 0;
}

int KindOf(const NamingContext& context, const ZQAtomBase* atom) {
  // The kind is derived from the atom's finalCode under the current style, and it is what the
  // senior kind s is compared with.
  return GroupKindOfAtomCode(context.atoms[atom->GetIdx()].finalCode, *context.style);
}

// Whether the bond carries a principal group of kind s on its outer end
// (the imines and imine oxides only through a double bond).
bool IsPrincipalGroupBond(const NamingContext& context, const ZQBondBase* bond,
                          const ZQAtomBase* outer, int s) {
  if (KindOf(context, outer) != s) return false;
  // For any other kind the order of the bond does not matter.
  return (s != 561 && s != 98) || bond->GetOrder() == 2;
}

bool StartsWithVowelAIO(const std::string& word) {
  // An empty word counts as not starting with one of these vowels.
  return !word.empty() && (word[0] == 'a' || word[0] == 'i' || word[0] == 'o');
}

// Whether every ring atom that carries one of the ketones (carriers) lies on
// a fully conjugated ring of the zone: a cycle of zone atoms each of which is
// a ketone carbon or takes part in a double or aromatic bond within the zone.
// Only such diones are quinones (benzo-, naphtho-, anthraquinones); an sp3
// ring atom (cyclohexane-1,3-dione) or an NH (uracil) breaks the conjugation.
bool KetonesFormQuinone(const NamingContext& context, int zone,
                        const std::vector<ZQAtomBase*>& carriers) {
  // Atoms without a zone entry belong to no zone.
  const std::size_t count = context.zones.size();
  // Indexes past the zone table fall in no zone.
  auto zoneAtom = [&](const ZQAtomBase* atom) {
    return atom->GetIdx() < count && context.zones[atom->GetIdx()] == zone;
  };
  // The flags start with the ketone carbons themselves; the loop below then adds both ends of
  // every zone-internal bond of order 2.
  std::vector<std::uint8_t> conjugated(count, 0);
  for (ZQAtomBase* carrier : carriers) {
    // A carrier outside the zone fails the whole test at once.
    if (!zoneAtom(carrier)) return false;
    conjugated[carrier->GetIdx()] = 1;
  }
  ROVeza::ZQForEachBondOfMol(*context.mol, [&](ZQBondBase* bond) {
    ZQAtomBase* b = bond->GetBeginAtom();
    ZQAtomBase* e = bond->GetEndAtom();
    if (!zoneAtom(b) || !zoneAtom(e) || bond->GetOrder() != 2) return;
    conjugated[b->GetIdx()] = 1;
    conjugated[e->GetIdx()] = 1;
  });
  auto inZone = [&](const ZQAtomBase* atom) { return zoneAtom(atom) && conjugated[atom->GetIdx()] != 0; };
  // A carrier lies on such a cycle when two of its conjugated neighbours are
  // joined through conjugated atoms of the zone without passing through it.
  std::vector<std::uint8_t> seen(count);
  std::vector<ZQAtomBase*> queue;
  for (ZQAtomBase* carrier : carriers) {
    std::vector<ZQAtomBase*> neighbours;
    ROVeza::ZQForEachBondOfAtom(carrier, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(carrier);
      if (inZone(other)) neighbours.push_back(other);
    });
    // With fewer than two conjugated zone neighbours no cycle can pass through the carrier.
    if (neighbours.size() < 2) return false;
    std::fill(seen.begin(), seen.end(), 0);
    // Marking the carrier as seen keeps the search from passing through it, so reaching any other
    // neighbour from the first one proves a cycle around the carrier.
    seen[carrier->GetIdx()] = 1;
    seen[neighbours[0]->GetIdx()] = 1;
    queue.assign(1, neighbours[0]);
    bool cycle = false;
    // Breadth-first search from the first neighbour; it stops once expanding an atom has reached
    // any other neighbour.
    for (std::size_t head = 0; head < queue.size() && !cycle; ++head) {
      ROVeza::ZQForEachBondOfAtom(queue[head], [&](ZQBondBase* bond) {
        ZQAtomBase* other = bond->OtherEnd(queue[head]);
        if (!inZone(other) || seen[other->GetIdx()] != 0) return;
        seen[other->GetIdx()] = 1;
        queue.push_back(other);
      });
      for (std::size_t k = 1; k < neighbours.size(); ++k) {
        if (seen[neighbours[k]->GetIdx()] != 0) cycle = true;
      }
    }
    // Every carrier must close its own cycle; with no carriers at all the loop is skipped and the
    // test passes.
    if (!cycle) return false;
  }
  return true;
}

const char* const kChalcogenPrefix[] = {"thio", "seleno", "telluro"};
// Eleven words, indexed by s - 402 for kinds 402 to 412 and by s - 413 for kinds 413 to 423.
const char* const kHalideWords[] = {"fluoride",       "chloride",         "bromide",
                                    "iodide",         "azide",            "cyanide",
                                    "isocyanide",     "isocyanate",       "isothiocyanate",
                                    "isoselenocyanate", "isotellurocyanate"};

// The suffix word of kind s for n groups on the ring, or a whole name (into
// whole) where a retained form applies.
std::string RingSuffixWord(int s, unsigned n, const LocantList& plain, const NameFragment& fragment,
                           const std::string& tail, const StylePreset& style, bool quinone,
                           std::string& whole) {
  const bool benzene = fragment.stem == "benzene";
  const bool f1 = style.Flag(1), f2 = style.Flag(2), f3 = style.Flag(3), f5 = style.Flag(5),
             f13 = style.Flag(13), f15 = style.Flag(15);
  // Wherever a retained stem applies, a case fills whole and returns an empty word, and the caller
  // checks whole first; x550 consults RetainedAcylStemOrPiperonyl and x549 RetainedAcylStem, and
  // an empty result means no retained stem applies.
  auto x550 = [&](unsigned count) {
    return RetainedAcylStemOrPiperonyl(count, plain, fragment, style);
  };
  auto x549 = [&](unsigned count) { return RetainedAcylStem(count, plain, fragment, style); };
  std::string x;
  switch (s) {
    case 4:
      if (!(x = x550(n)).empty()) {
        // Under flag 13 only a single group takes "ic acid anion"; otherwise the retained stem
        // takes "ate".
        whole = x + (f13 && n == 1 ? "ic acid anion" : "ate");
        return {};
      }
      return f13 ? "carboxylic acid anion" : "carboxylate";
    case 6:
    case 7:
    case 8: {
      const char* pre = kChalcogenPrefix[s - 6];
      if (!(x = x549(n)).empty()) {
        whole = pre + x + (f13 && n == 1 ? "ic acid anion" : "ate");
        return {};
      }
      static const char* const anion[] = {"carbothioic acid anion", "carboselenoic acid anion",
                                          "carbotelluroic acid anion"};
      static const char* const plainWord[] = {"carbothioate", "carboselenoate",
                                              "carbotelluroate"};
      return f13 ? anion[s - 6] : plainWord[s - 6];
    }
    case 117:
      if (!(x = x550(n)).empty()) {
        whole = x + "ic acid";
        return {};
      }
      return "carboxylic acid";
    case 119:
    case 120:
    case 121:
    case 122:
    case 123:
    case 124: {
      // c pairs the six kinds: 119 and 120 give thio, 121 and 122 seleno, 123 and 124 telluro.
      const unsigned c = static_cast<unsigned>(s - 119) / 2;
      if (n == 1 && (f3 || f13)) {
        if (benzene) {
          whole = std::string(kChalcogenPrefix[c]) + "benzoic acid";
          return {};
        }
        if (!(x = x549(1)).empty()) {
          whole = kChalcogenPrefix[c] + x + "ic acid";
          return {};
        }
      }
      // The even member of each pair gets the O-acid and the odd one the lettered acid, or under
      // flag 13 the unlettered acid; for example s = 122 gives c = 1 and an odd offset, so without
      // flag 13 the word is "carboselenoic Se-acid".
      if ((s - 119) % 2 == 0) {
        static const char* const oAcid[] = {"carbothioic O-acid", "carboselenoic O-acid",
                                            "carbotelluroic O-acid"};
        return oAcid[c];
      }
      static const char* const anyAcid[] = {"carbothioic acid", "carboselenoic acid",
                                            "carbotelluroic acid"};
      static const char* const xAcid[] = {"carbothioic S-acid", "carboselenoic Se-acid",
                                          "carbotelluroic Te-acid"};
      return f13 ? anyAcid[c] : xAcid[c];
    }
    case 128:
      if (f3 && !(x = x549(n)).empty()) {
        whole = x + "imidic acid";
        return {};
      }
      return "carboximidic acid";
    case 133:
      if (f3 && !(x = x549(n)).empty()) {
        whole = x + "ohydrazonic acid";
        return {};
      }
      return "carbohydrazonic acid";
    case 251:
      if (n == 1) {
        if (benzene) {
          // tail is joined into whole only here and in kinds 253 to 258, under flag 5; the caller
          // appends tail only to a returned word.
          whole = f5 ? "benzoic acid" + tail : "benzoate";
          return {};
        }
        if (!(x = x550(1)).empty()) {
          whole = f5 ? x + "ic acid" + tail : x + "ate";
          return {};
        }
      }
      return f5 ? "carboxylic acid" : "carboxylate";
    case 253:
    case 254:
    case 255:
    case 256:
    case 257:
    case 258: {
      // Same pairing as above (253 and 254 thio, 255 and 256 seleno, 257 and 258 telluro), but
      // both members of a pair give the same word.
      const unsigned c = static_cast<unsigned>(s - 253) / 2;
      if (n == 1 && benzene && (f3 || f13)) {
        whole = f5 ? kChalcogenPrefix[c] + std::string("benzoic acid") + tail
                   : kChalcogenPrefix[c] + std::string("benzoate");
        return {};
      }
      static const char* const acid[] = {"carbothioic acid", "carboselenoic acid",
                                         "carbotelluroic acid"};
      static const char* const ate[] = {"carbothioate", "carboselenoate", "carbotelluroate"};
      return f5 ? acid[c] : ate[c];
    }
    case 481:
      if (f1 && !(x = x550(n)).empty()) {
        whole = x + "amide";
        return {};
      }
      return f13 ? "carboxylic acid amide" : "carboxamide";
    case 489:
    case 497:
    case 505: {
      // Kinds 489, 497 and 505 lie eight apart, so c is 0, 1 or 2.
      const unsigned c = static_cast<unsigned>(s - 489) / 8;
      if (n == 1 && f3) {
        if (benzene) {
          whole = kChalcogenPrefix[c] + std::string("benzamide");
          return {};
        }
        if (!(x = x549(1)).empty()) {
          whole = kChalcogenPrefix[c] + x + "amide";
          return {};
        }
      }
      static const char* const acid[] = {"carbothioic acid amide", "carboselenoic acid amide",
                                         "carbotelluroic acid amide"};
      static const char* const amide[] = {"carbothioamide", "carboselenoamide",
                                          "carbotelluroamide"};
      return f13 ? acid[c] : amide[c];
    }
    case 514:
      if (f1 && n == 1 && benzene) {
        whole = "benzohydroximic acid";
        return {};
      }
      if (f3 && !(x = x549(n)).empty()) {
        whole = x + "ohydroximic acid";
        return {};
      }
      return "carbohydroximic acid";
    case 515:
      if (n == 1 && f3 && !(x = x549(1)).empty()) {
        whole = x + "amidine";
        return {};
      }
      return f1 ? "carboxamidine" : "carboximidamide";
    case 527:
      if (n == 1 && !(x = x549(1)).empty()) {
        whole = x + "ohydrazide";
        return {};
      }
      return f13 ? "carboxylic acid hydrazide" : "carbohydrazide";
    case 534:
      if ((f1 || f13 || f15) && !(x = x550(n)).empty()) {
        whole = x + "onitrile";
        return {};
      }
      return "carbonitrile";
    case 535:
      if (n == 1 && (f1 || f13 || f15) && !(x = x549(1)).empty()) {
        whole = x + "onitrile oxide";
        return {};
      }
      return "carbonitrile oxide";
    case 536:
      if (!(x = x550(n)).empty()) {
        whole = x + "aldehyde";
        return {};
      }
      return f2 ? "carboxaldehyde" : "carbaldehyde";
    case 537:
      if (n == 1 && benzene) {
        whole = f3 ? "benzaldoxime" : "benzaldehyde oxime";
        return {};
      }
      if (!(x = x549(n)).empty()) {
        whole = x + "aldehyde oxime";
        return {};
      }
      return f2 ? "carboxaldehyde oxime" : "carbaldehyde oxime";
    case 538:
      if (n == 1 && benzene) {
        whole = "benzaldehyde hydrazone";
        return {};
      }
      if (!(x = x549(n)).empty()) {
        whole = x + "aldehyde hydrazone";
        return {};
      }
      return f2 ? "carboxaldehyde hydrazone" : "carbaldehyde hydrazone";
    case 539:
    case 540:
    case 541: {
      const unsigned c = static_cast<unsigned>(s - 539);
      if (n == 1) {
        if (f3 && benzene) {
          whole = kChalcogenPrefix[c] + std::string("benzaldehyde");
          return {};
        }
        if (!(x = x549(1)).empty()) {
          whole = kChalcogenPrefix[c] + x + "aldehyde";
          return {};
        }
      }
      if (s == 539) return f2 ? "carbothioaldehyde" : "carbothialdehyde";
      return s == 540 ? "carboselenoaldehyde" : "carbotelluroaldehyde";
    }
    case 542:
      // "quinone" needs flag 3, an even group count and the caller's KetonesFormQuinone result;
      // the caller then counts one quinone per two groups.
      return f3 && n % 2 == 0 && quinone ? "quinone" : "one";
    default:
      break;
  }
  // The two halide ranges run in parallel through kHalideWords: kinds 405 and 416 both give index
  // 3, "iodide".
  if (s >= 402 && s <= 412) {
    const char* halide = kHalideWords[s - 402];
    if (f1 && n == 1 && benzene) {
      whole = std::string("benzimidoyl ") + halide;
      return {};
    }
    if (f3 && !(x = x549(n)).empty()) {
      whole = x + "imidoyl " + halide;
      return {};
    }
    return std::string("carboximidoyl ") + halide;
  }
  if (s >= 413 && s <= 423) {
    const char* halide = kHalideWords[s - 413];
    if (f1 && n == 1 && benzene) {
      whole = std::string("benzohydrazonoyl ") + halide;
      return {};
    }
    if (f3 && !(x = x549(n)).empty()) {
      whole = x + "ohydrazonoyl " + halide;
      return {};
    }
    return std::string("carbohydrazonoyl ") + halide;
  }
  // Any kind not handled above takes its plain word from AttachedSuffixWord.
  return AttachedSuffixWord(style, s);
}

}  // namespace

std::string NameRingParentWithSuffix(NamingContext& context, NameFragment& fragment, bool& hyphen,
                                     PrefixList& list, std::string& lead) {
  const StylePreset& style = *context.style;
  const int s = context.seniorKind;
  const int zone = static_cast<int>(context.parentZone);

  // The outer atom of each zone-leaving bond that carries a principal group is marked before
  // NameRingSystem runs; the locants read further down are those present after it.
  ROVeza::ZQForEachBondOfMol(*context.mol, [&](ZQBondBase* bond) {
    ZQAtomBase* b = bond->GetBeginAtom();
    ZQAtomBase* e = bond->GetEndAtom();
    const bool bIn = ZoneOf(context, b) == zone, eIn = ZoneOf(context, e) == zone;
    if (bIn == eIn) return;
    ZQAtomBase* outer = bIn ? e : b;
    if (IsPrincipalGroupBond(context, bond, outer, s)) context.atoms[outer->GetIdx()].mark = 1;
  });

  NameRingSystem(context, fragment, context.parentZone);
  // hyphen records whether the system name already begins with a locant.
  hyphen = fragment.locantFirst != 0;

  LocantList groupLocants, plain;
  std::vector<ZQAtomBase*> groups;
  std::vector<ZQAtomBase*> carriers;  // the ring atoms that carry the groups
  // Zone atoms are visited in the part's order; each principal group adds its outer atom to groups
  // and its ring atom's locant to plain, and each carrying ring atom enters carriers once.
  ROVeza::ZQForEachAtomOfMol(*context.mol, [&](ZQAtomBase* atom) {
    if (ZoneOf(context, atom) != zone) return;
    unsigned onAtom = 0;
    const LocantCode locant = context.atoms[atom->GetIdx()].locant;
    ROVeza::ZQForEachBondOfAtom(atom, [&](ZQBondBase* bond) {
      ZQAtomBase* other = bond->OtherEnd(atom);
      if (ZoneOf(context, other) == zone || !IsPrincipalGroupBond(context, bond, other, s)) return;
      if (onAtom == 0) carriers.push_back(atom);
      // A group's locant is ORed with its rank on that ring atom (masked to four bits), so two
      // groups on one atom stay distinct in groupLocants while plain repeats the same locant
      // twice.
      groupLocants.push_back(locant | (onAtom & 0xfu));
      plain.push_back(locant);
      groups.push_back(other);
      ++onAtom;
      // The ring atom is marked as a carrier of a principal group.
      context.atoms[atom->GetIdx()].mark = 1;
    });
  });
  const unsigned n = static_cast<unsigned>(groups.size());
  // With no group found, seniorKind is reset to 0 and the bare stem and ending are returned.
  if (n == 0) {
    if (NamingDebugLevel != 0) std::printf("Error: Couldn't find suffix on parent!\n");
    context.seniorKind = 0;
    return fragment.stem + fragment.ending;
  }

  // The group atoms' own prefixes go into list, and EsterParentName fills lead and tail, before
  // any suffix word is chosen.
  AddGroupAtomPrefixesOfList(context, groups, list, groupLocants, n);
  std::string tail;
  EsterParentName(context, lead, tail, groups, groupLocants, n);

  {
    // The retained-name lookup gets a copy, so plain stays as collected for the steps below; a
    // non-empty retained name is the whole result.
    LocantList locants = plain;
    std::string retained = RetainedFunctionalRingName(s, locants, fragment.stem, style, hyphen);
    if (!retained.empty()) return retained;
  }

  std::string whole;
  // The conjunction short-circuits, so KetonesFormQuinone runs only for kind 542 under flag 3 with
  // an even count.
  const bool quinone = s == 542 && style.Flag(3) && n % 2 == 0 &&
                       KetonesFormQuinone(context, zone, carriers);
  std::string word = RingSuffixWord(s, n, plain, fragment, tail, style, quinone, whole);
  if (!whole.empty()) {
    // "isophthalaldehyde dioxime": the retained stem names both groups, the
    // second word must count them too.
    MultiplySecondWord(whole, n, style);
    return whole;
  }
  // Kind 585 is cited as a separate word: stem and ending, a space, the locant list, a multiplying
  // prefix when n > 1, then "oxide".
  if (s == 585) {
    LocantList locants = plain;
    std::string name = fragment.stem + fragment.ending + " " + FormatLocantList(locants, false);
    if (n > 1) name += MultiplyingPrefix(n, style);
    return name + "oxide";
  }
  MultiplySecondWord(word, n, style);
  word += tail;

  std::string infix;
  if (n < 2) {
    // The fragment's ending is kept only before a word that does not start with a, i or o.
    if (!StartsWithVowelAIO(word)) infix = fragment.ending;
    LocantCode locant = plain[0];
    // Locant 1 is dropped (set to 0) for benzene, and under flag 1 or 15 when every position of
    // the ring is equivalent.
    if (locant == PlainLocant(1) &&
        (fragment.stem == "benzene" ||
         ((style.Flag(1) || style.Flag(15)) && fragment.allPositionsEquivalent != 0)))
      locant = 0;
    if (!IsUnspecifiedLocant(locant)) {
      // Under flag 9, when no locant leads the name yet, the locant moves to the front of the
      // whole name and hyphen is set to report that the name now begins with one.
      if (style.Flag(9) && !hyphen) {
        hyphen = true;
        return FormatLocant(locant, false) + "-" + fragment.stem + infix + word;
      }
      infix += "-" + FormatLocant(locant, false) + "-";
    }
  } else {
    LocantList locants = plain;
    const std::string list = FormatLocantList(locants, false);
    // With two or more groups all locants follow the ending, joined by a hyphen; an empty list
    // leaves just the ending.
    infix = list.empty() ? fragment.ending : fragment.ending + "-" + list;
    // Two oxo groups make one quinone, which takes no multiplying prefix
    // ("phenanthrene-9,10-quinone", not "-monoquinone").
    const unsigned count = word == "quinone" ? n / 2 : n;
    // For example, four oxo groups that form quinones give count 2, so a multiplying prefix for
    // two, elided against the word's first letter, is put before "quinone"; two such groups give
    // count 1 and no prefix.
    if (count >= 2) word = ElidedMultiplyingPrefix(count, word.empty() ? '\0' : word[0], style) + word;
  }
  return fragment.stem + infix + word;
}

std::string CollectRingParentPrefixes(NamingContext& context, unsigned zone, bool& plain,
                                      PrefixList& list, bool inverted) {
  // plain stays true unless AddSubstituentPrefix fails for some substituent; NameRingParent turns
  // it into the fragment's parentheses flag.
  plain = true;
  const int z = static_cast<int>(zone);
  const bool stereo = context.style->Flag(6);
  // The ring atom is marked only while its prefix is built, and its earlier mark, such as a
  // principal-group mark, is restored afterwards.
  auto add = [&](ZQAtomBase* ring, ZQAtomBase* outer) {
    std::uint8_t& mark = context.atoms[ring->GetIdx()].mark;
    const std::uint8_t saved = mark;
    mark = 1;
    if (!AddSubstituentPrefix(list, ring, outer, context, context.atoms[ring->GetIdx()].locant))
      plain = false;
    mark = saved;
  };
  // Outer atoms already marked, such as principal groups taken as suffixes, give no prefix.
  auto marked = [&](const ZQAtomBase* atom) { return context.atoms[atom->GetIdx()].mark != 0; };
  // The zone's own bonds and those leaving it, in the part's order.
  const auto [firstBond, endBond] = context.BondsOfZone(zone);
  // Double bonds with stereo in rings of eight or more atoms (which hold
  // either configuration): the only one of a monocycle cites its descriptor
  // even where the name cites no locants (cyclooctene); several need their
  // locants.
  const auto largeRingStereoBond = [&](const ZQBondBase* bond) {
    return ZoneOf(context, bond->GetBeginAtom()) == z && ZoneOf(context, bond->GetEndAtom()) == z &&
           bond->GetOrder() == 2 && bond->HasStereoSpecified(ROVeza::ZQTagAnyStereo) &&
           ROVeza::ZQMinRingThroughBond(bond) > 7;
  };
  // Computed only under flag 6, by counting the qualifying bonds among the zone's bonds.
  const bool loneLargeRingBond =
      stereo && std::count_if(firstBond, endBond, largeRingStereoBond) == 1;
  const auto monocycle = [&](const ZQBondBase* bond) {
    const auto [firstAtom, endAtom] = context.AtomsOfZone(zone);
    // The zone is a single ring when the bond's smallest ring has as many atoms as the zone:
    // cyclooctene has 8 atoms and its double bond's smallest ring is 8.
    return static_cast<std::ptrdiff_t>(ROVeza::ZQMinRingThroughBond(bond)) == endAtom - firstAtom;
  };
  for (auto it = firstBond; it != endBond; ++it) {
    ZQBondBase* bond = *it;
    ZQAtomBase* b = bond->GetBeginAtom();
    ZQAtomBase* e = bond->GetEndAtom();
    const bool bIn = ZoneOf(context, b) == z, eIn = ZoneOf(context, e) == z;
    // For a zone-leaving bond the inner end is passed first and the outer end second, whichever
    // way round the bond is stored.
    if (bIn && !eIn) {
      if (!marked(e)) add(b, e);
    } else if (eIn && !bIn) {
      if (!marked(b)) add(e, b);
    } else if (stereo && largeRingStereoBond(bond)) {
      // Cited at the lower locant of its ends, a cumulated chain at that of
      // the chain's end atoms.
      const ROVeza::ZQStereoEnds ends = ROVeza::ZQDoubleBondStereoEnds(*bond);
      const LocantCode lb = context.atoms[ends.begin->GetIdx()].locant;
      const LocantCode le = context.atoms[ends.end->GetIdx()].locant;
      // With both end locants known, the descriptor goes to the lower of them; otherwise only the
      // lone large-ring bond of a monocycle is cited, without a locant.
      if (!IsUnspecifiedLocant(lb) && !IsUnspecifiedLocant(le))
        AddBondCIPDescriptor(list, bond, context, LocantCodeLess(lb, le) ? lb : le);
      else if (loneLargeRingBond && monocycle(bond))
        AddBondCIPDescriptor(list, bond, context, kLocantUnspecified);
    }
  }
  // Atom descriptors are added only under flag 6, for atoms that have both a locant and specified
  // stereo; stereo atoms without a locant are skipped.
  if (stereo) {
    const auto [firstAtom, endAtom] = context.AtomsOfZone(zone);
    for (auto it = firstAtom; it != endAtom; ++it) {
      ZQAtomBase* atom = *it;
      const LocantCode locant = context.atoms[atom->GetIdx()].locant;
      if (IsUnspecifiedLocant(locant) || !atom->HasStereoSpecified(ROVeza::ZQTagAnyStereo)) continue;
      AddAtomCIPDescriptor(list, atom, context, locant);
    }
  }
  return AssemblePrefixString(list, context, plain, inverted);
}

std::string NameRingParent(NamingContext& context) {
  NameFragment fragment;
  std::string parent, lead;
  PrefixList list;
  bool hyphen = false;
  // A nonzero senior kind takes the suffix route, which resets seniorKind itself when it finds no
  // group on the ring.
  if (context.seniorKind != 0) {
    parent = NameRingParentWithSuffix(context, fragment, hyphen, list, lead);
  } else {
    NameRingSystem(context, fragment, context.parentZone);
    parent = fragment.stem + fragment.ending;
    hyphen = fragment.locantFirst != 0;
  }
  bool plain = true;
  // Flag 17 of the style is passed as the inverted argument, and list already holds any prefixes
  // added on the suffix route.
  std::string prefixes = CollectRingParentPrefixes(context, context.parentZone, plain, list,
                                                   context.style->Flag(17));
  fragment.parentheses = plain ? 1 : 0;

  // The prefixes, parent, lead words and the hyphen flag are joined last, so every earlier step
  // must have settled its part before this call.
  return JoinParentName(*context.style, std::move(prefixes), parent, lead, hyphen);
}

}  // namespace ZQIUPAC
