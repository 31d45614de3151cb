/*
 * Finds retained trivial names for rings carrying principal groups, keyed by group kind, group
 * count, exact ring stem text and plain numeric locants, and gated by style flags.
 * RetainedFunctionalRingName builds acid-halide names on benzene from two word arrays and
 * otherwise searches kEntries. RetainedAcylStem searches kAcylStems with kind 0, and the piperonyl
 * variant adds one fallback when that search fails. Every table search goes through FindEntry,
 * which returns the first matching row in table order, so row order within a kind and count
 * decides between alternatives. A match may also set the caller's hyphen flag.
 */
#include "iupac/retained_ring_names.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ZQIUPAC {
namespace {

// Conditions of an entry: 0 every style, +k style flag k set, -k style flag
// k clear, kFlag1Or13 style flag 1 or 13 set.
constexpr int kFlag1Or13 = 100;

// Hyphen values written on a match.
constexpr signed char F = 0;  // false
// A match with T sets needsHyphen to true, and one with F sets it to false.
constexpr signed char T = 1;  // true
// Used by the multi-group acid rows, so the caller's hyphen setting survives those matches.
constexpr signed char U = 2;  // needsHyphen unchanged

// One decision: groups of a kind, their count n, the ring stem and the
// locants (all 0: any locant, used only with n = 1).
struct Entry {
  // Compared for equality with the requested group kind; every row of kAcylStems uses 0, which
  // RetainedAcylStem passes.
  short kind;
  // Must equal the number of locants given, so a row for two groups never matches three locants.
  unsigned char n;
  // Compared as an exact string, so "pyridin" and "1H-pyridin" need separate rows.
  const char* ring;
  // Plain locant numbers. Two are matched in either order, and three or four against the caller's
  // list sorted ascending.
  std::array<unsigned char, 4> locants;
  // Evaluated by ConditionHolds against the style.
  short condition;
  const char* name;
  // One of F, T or U.
  signed char hyphen;
};

// Entries of one kind and count are tried in table order; the first that
// matches wins, so condition-dependent alternatives stand most specific
// first and the two-ketone entries stand in the order flag 3, 1, 13, 15.
constexpr Entry kEntries[] = {
    // Single benzene entries.
    {4, 1, "benzene", {}, 13, "benzoic acid anion", F},
    {4, 1, "benzene", {}, 0, "benzoate", F},
    {22, 1, "benzene", {}, 3, "besylate", F},
    {79, 1, "benzene", {}, 0, "phenolate", F},
    {100, 1, "benzene", {}, 0, "benzonitrilium", F},
    {118, 1, "benzene", {}, 3, "perbenzoic acid", F},
    {128, 1, "benzene", {}, 1, "benzimidic acid", F},
    {138, 1, "benzene", {}, 3, "besylic acid", F},
    {535, 1, "benzene", {}, -4, "benzonitrile oxide", F},
    // Carboxylates of other rings.
    {4, 1, "furan", {2}, 3, "2-furoate", T},
    {4, 1, "furan", {3}, 3, "3-furoate", T},
    {4, 1, "naphthalen", {1}, 3, "1-naphthoate", T},
    {4, 1, "naphthalen", {2}, 3, "2-naphthoate", T},
    {4, 1, "thiophen", {2}, 3, "2-thenoate", T},
    {4, 1, "thiophen", {3}, 3, "3-thenoate", T},
    // Carboxylic acids.
    {117, 1, "benzene", {}, 0, "benzoic acid", F},
    {117, 1, "1,2,5,6-tetrahydropyridin", {3}, 3, "guvacine", F},
    {117, 1, "5,6-dihydro-2H-pyridin", {3}, 3, "guvacine", F},
    {117, 1, "benzofuran", {2}, 3, "coumarilic acid", F},
    {117, 1, "furan", {2}, 3, "2-furoic acid", T},
    {117, 1, "furan", {3}, 3, "3-furoic acid", T},
    {117, 1, "naphthalen", {1}, 3, "1-naphthoic acid", T},
    {117, 1, "naphthalen", {2}, 3, "2-naphthoic acid", T},
    {117, 1, "pyrazin", {2}, 3, "pyrazinoic acid", F},
    {117, 1, "pyrrolidin", {2}, 3, "proline", F},
    {117, 1, "thiophen", {2}, 3, "2-thenoic acid", T},
    {117, 1, "thiophen", {3}, 3, "3-thenoic acid", T},
    {117, 2, "quinolin", {2, 3}, 3, "acridic acid", F},
    {117, 3, "benzene", {1, 2, 3}, 3, "hemimellitic acid", U},
    {117, 3, "benzene", {1, 2, 4}, 3, "trimellitic acid", U},
    {117, 3, "benzene", {1, 3, 5}, 3, "trimesic acid", U},
    {117, 3, "pyridin", {2, 4, 5}, 3, "berberonic acid", U},
    {117, 4, "benzene", {1, 2, 3, 4}, 3, "mellophanic acid", U},
    {117, 4, "benzene", {1, 2, 3, 5}, 3, "prehnitic acid", U},
    {117, 4, "benzene", {1, 2, 4, 5}, 3, "pyromellitic acid", U},
    // Amides, amidines, hydrazides, nitriles, aldehydes.
    {481, 1, "benzene", {}, 0, "benzamide", F},
    {481, 1, "furan", {2}, 3, "2-furamide", T},
    {481, 1, "furan", {3}, 3, "3-furamide", T},
    {481, 1, "naphthalen", {1}, 3, "1-naphthamide", T},
    {481, 1, "naphthalen", {2}, 3, "2-naphthamide", T},
    {515, 1, "benzene", {}, kFlag1Or13, "benzamidine", F},
    {515, 1, "benzene", {}, 0, "benzenecarboximidamide", F},
    {515, 1, "naphthalen", {1}, 3, "1-naphthamidine", T},
    {515, 1, "naphthalen", {2}, 3, "2-naphthamidine", T},
    {527, 1, "benzene", {}, 0, "benzohydrazide", F},
    {527, 1, "furan", {2}, 3, "2-furohydrazide", T},
    {527, 1, "furan", {3}, 3, "3-furohydrazide", T},
    {534, 1, "benzene", {}, -4, "benzonitrile", F},
    {534, 1, "furan", {2}, 3, "2-furonitrile", T},
    {534, 1, "furan", {3}, 3, "3-furonitrile", T},
    {536, 1, "benzene", {}, 0, "benzaldehyde", F},
    {536, 1, "1,3-benzodioxol", {5}, 3, "piperonal", F},
    {536, 1, "furan", {2}, 3, "furfural", F},
    // One ketone.
    {542, 1, "1,7-dihydropurin", {6}, 3, "7H-hypoxanthine", T},
    {542, 1, "1,9-dihydropurin", {6}, 3, "9H-hypoxanthine", T},
    {542, 1, "1H-purin", {6}, 3, "hypoxanthine", F},
    {542, 1, "1H-pyridin", {2}, 3, "2-pyridone", T},
    {542, 1, "pyridin", {2}, 3, "2-pyridone", T},
    {542, 1, "1H-pyridin", {4}, 3, "4-pyridone", T},
    {542, 1, "pyridin", {4}, 3, "4-pyridone", T},
    {542, 1, "1H-quinolin", {2}, 3, "carbostyril", F},
    {542, 1, "quinolin", {2}, 3, "carbostyril", F},
    {542, 1, "1H-quinolin", {4}, 3, "4-quinolone", T},
    {542, 1, "quinolin", {4}, 3, "4-quinolone", T},
    {542, 1, "2H-isoquinolin", {1}, 3, "isocarbostyril", F},
    {542, 1, "isoquinolin", {1}, 3, "isocarbostyril", F},
    {542, 1, "2H-isoquinolin", {3}, 3, "3-isoquinolone", T},
    {542, 1, "isoquinolin", {3}, 3, "3-isoquinolone", T},
    {542, 1, "3,4-dihydroquinolin", {2}, 3, "3,4-dihydrocarbostyril", T},
    {542, 1, "3,4-dihydro-1H-quinolin", {2}, 3, "3,4-dihydrocarbostyril", T},
    {542, 1, "3,4-dihydroisoquinolin", {1}, 3, "3,4-dihydroisocarbostyril", T},
    {542, 1, "3,4-dihydro-2H-isoquinolin", {1}, 3, "3,4-dihydroisocarbostyril", T},
    {542, 1, "chromen", {2}, 3, "coumarin", F},
    {542, 1, "chromen", {4}, 3, "chromone", F},
    {542, 1, "imidazolidin", {2}, 3, "2-imidazolidinone", T},
    {542, 1, "imidazolidin", {4}, 3, "4-imidazolidinone", T},
    {542, 1, "indolin", {2}, 3, "oxindole", F},
    {542, 1, "indolin", {3}, 3, "pseudoindoxyl", F},
    {542, 1, "isochromen", {1}, 3, "isocoumarin", F},
    {542, 1, "phthalan", {1}, 3, "phthalide", F},
    {542, 1, "piperidin", {2}, 3, "2-piperidone", T},
    {542, 1, "piperidin", {3}, 3, "3-piperidone", T},
    {542, 1, "piperidin", {4}, 3, "4-piperidone", T},
    {542, 1, "pyrrolidin", {2}, 3, "2-pyrrolidone", T},
    {542, 1, "pyrrolidin", {3}, 3, "3-pyrrolidone", T},
    {542, 1, "xanthen", {3}, 3, "fluorone", F},
    {542, 1, "xanthen", {9}, 3, "xanthone", F},
    // Two ketones: flag 3 first, then flags 1, 13 and 15.
    {542, 2, "1,2,4-triazolidin", {3, 5}, 3, "urazole", F},
    {542, 2, "1H-pyrimidin", {2, 4}, 3, "uracil", F},
    {542, 2, "3,7-dihydropurin", {2, 6}, 3, "7H-xanthine", T},
    {542, 2, "3,9-dihydropurin", {2, 6}, 3, "9H-xanthine", T},
    {542, 2, "3H-purin", {2, 6}, 3, "xanthine", F},
    {542, 2, "purin", {2, 6}, 3, "xanthine", F},
    {542, 2, "acenaphthen", {1, 2}, 3, "acenaphthoquinone", F},
    {542, 2, "anthracen", {1, 2}, 3, "1,2-anthraquinone", T},
    {542, 2, "anthracen", {1, 4}, 3, "1,4-anthraquinone", T},
    {542, 2, "anthracen", {2, 3}, 3, "2,3-anthraquinone", T},
    {542, 2, "anthracen", {9, 10}, 3, "9,10-anthraquinone", T},
    {542, 2, "cyclohexa-2,5-dien", {1, 4}, 3, "p-benzoquinone", T},
    {542, 2, "cyclohexa-3,5-dien", {1, 2}, 3, "o-benzoquinone", T},
    {542, 2, "hexahydropyrimidin", {2, 4}, 3, "5,6-dihydrouracil", T},
    {542, 2, "imidazolidin", {2, 4}, 3, "hydantoin", F},
    {542, 2, "indolin", {2, 3}, 3, "isatin", F},
    {542, 2, "isoviolanthren", {9, 18}, 3, "isoviolanthrone", F},
    {542, 2, "naphthalen", {1, 2}, 3, "1,2-naphthoquinone", T},
    {542, 2, "naphthalen", {1, 4}, 3, "1,4-naphthoquinone", T},
    {542, 2, "naphthalen", {2, 3}, 3, "2,3-naphthoquinone", T},
    {542, 2, "violanthren", {5, 10}, 3, "violanthrone", F},
    {542, 2, "cyclohexa-2,5-dien", {1, 4}, 1, "1,4-benzoquinone", T},
    {542, 2, "cyclohexa-3,5-dien", {1, 2}, 1, "1,2-benzoquinone", T},
    {542, 2, "cyclohexa-2,5-dien", {1, 4}, 13, "[1,4]benzoquinone", T},
    {542, 2, "cyclohexa-3,5-dien", {1, 2}, 13, "[1,2]benzoquinone", T},
    {542, 2, "9,10-dihydroanthracen", {9, 10}, 15, "anthra-9,10-quinone", F},
    {542, 2, "cyclohexa-2,5-dien", {1, 4}, 15, "benzo-1,4-quinone", F},
    {542, 2, "cyclohexa-3,5-dien", {1, 2}, 15, "benzo-1,2-quinone", F},
    {542, 2, "naphthalen", {1, 4}, 15, "naphthoquinone", F},
    // Three and four ketones (sorted locants).
    {542, 3, "1H-quinolin", {2, 3, 4}, 3, "quinisatin", F},
    {542, 3, "quinolin", {2, 3, 4}, 3, "quinisatin", F},
    {542, 3, "1,3,5-triazinan", {2, 4, 6}, 3, "isocyanuric acid", F},
    {542, 3, "3,7-dihydropurin", {2, 6, 8}, 3, "uric acid", F},
    {542, 3, "3,9-dihydropurin", {2, 6, 8}, 3, "uric acid", F},
    {542, 3, "3H-purin", {2, 6, 8}, 3, "uric acid", F},
    {542, 3, "7,9-dihydro-3H-purin", {2, 6, 8}, 3, "uric acid", F},
    {542, 3, "7,9-dihydropurin", {2, 6, 8}, 3, "uric acid", F},
    {542, 3, "purin", {2, 6, 8}, 3, "uric acid", F},
    {542, 3, "hexahydropyrimidin", {2, 4, 6}, 3, "barbituric acid", F},
    {542, 4, "hexahydropyrimidin", {2, 4, 5, 6}, 3, "alloxane", F},
    // Ketone oxime and thioketone.
    {543, 1, "xanthen", {9}, 3, "xanthoxime", F},
    {545, 1, "xanthen", {9}, 3, "xanthione", F},
    // Alcohols.
    {548, 1, "benzene", {}, 0, "phenol", F},
    {548, 1, "1,3-benzodioxol", {5}, 3, "sesamol", F},
    {548, 1, "1H-indol", {3}, 3, "indoxyl", F},
    {548, 1, "3,4-dihydroisoquinolin", {1}, 3, "3,4-dihydroisocarbostyril", T},
    {548, 1, "3,4-dihydroquinolin", {2}, 3, "3,4-dihydrocarbostyril", T},
    {548, 1, "9H-xanthen", {9}, 3, "xanthydrol", F},
    {548, 1, "anthracen", {1}, 3, "1-anthrol", T},
    {548, 1, "anthracen", {2}, 3, "2-anthrol", T},
    {548, 1, "anthracen", {9}, 3, "9-anthrol", T},
    {548, 1, "isoquinolin", {1}, 3, "isocarbostyril", F},
    {548, 1, "naphthalen", {1}, 3, "1-naphthol", T},
    {548, 1, "naphthalen", {2}, 3, "2-naphthol", T},
    {548, 1, "quinolin", {2}, 3, "carbostyril", F},
    {548, 2, "benzene", {1, 2}, 3, "pyrocatechol", F},
    {548, 2, "benzene", {1, 3}, 3, "resorcinol", F},
    {548, 2, "benzene", {1, 4}, 3, "hydroquinone", F},
    {548, 3, "benzene", {1, 2, 3}, 3, "pyrogallol", F},
    {548, 3, "benzene", {1, 3, 5}, 3, "phloroglucinol", F},
    // Amines.
    {560, 1, "benzene", {}, -3, "aniline", F},
    {560, 1, "benzene", {}, 3, "benzenamine", F},
    {560, 1, "purin", {6}, 3, "adenine", F},
    {560, 1, "7H-purin", {6}, 3, "7H-adenine", T},
    {560, 1, "9H-purin", {6}, 3, "9H-adenine", T},
    {560, 2, "benzene", {1, 2}, 3, "o-phenylenediamine", T},
    {560, 2, "benzene", {1, 3}, 3, "m-phenylenediamine", T},
    {560, 2, "benzene", {1, 4}, 3, "p-phenylenediamine", T},
    // Oxides.
    {585, 1, "furazan", {2}, 3, "furoxan", F},
    {585, 2, "thiolan", {1, 1}, 3, "sulfolane", F},
};

// Retained acyl stems; the kind field is unused (0).
constexpr Entry kAcylStems[] = {
    {0, 1, "benzene", {}, 0, "benz", F},
    {0, 1, "benzofuran", {2}, 3, "coumaril", F},
    {0, 1, "piperidin", {2}, 3, "pipecolin", F},
    {0, 1, "piperidin", {3}, 3, "nipecot", F},
    {0, 1, "piperidin", {4}, 3, "isonipecot", F},
    {0, 1, "pyrazin", {2}, 3, "pyrazin", F},
    {0, 1, "pyridin", {2}, 3, "picolin", F},
    {0, 1, "pyridin", {3}, 3, "nicotin", F},
    {0, 1, "pyridin", {4}, 3, "isonicotin", F},
    {0, 1, "quinolin", {2}, 3, "quinald", F},
    {0, 1, "quinolin", {4}, 3, "cinchonin", F},
    {0, 2, "benzene", {1, 2}, 0, "phthal", F},
    {0, 2, "benzene", {1, 4}, 0, "terephthal", F},
    {0, 2, "benzene", {1, 3}, 3, "isophthal", F},
    {0, 2, "naphthalen", {1, 8}, 3, "naphthal", F},
    {0, 2, "pyridin", {2, 3}, 3, "quinolin", F},
    {0, 2, "pyridin", {2, 4}, 3, "lutidin", F},
    {0, 2, "pyridin", {2, 5}, 3, "isocinchomeron", F},
    {0, 2, "pyridin", {2, 6}, 3, "dipicolin", F},
    {0, 2, "pyridin", {3, 4}, 3, "cinchomeron", F},
    {0, 2, "pyridin", {3, 5}, 3, "dinicotin", F},
};

// Kinds 358..401: the eleven acid halides and pseudohalides of the
// carboxylic, thioic, selenoic and telluroic acids on benzene.
constexpr const char* kAcylHalideWords[11] = {
    "fluoride",   "chloride",  "bromide",         "iodide",           "azide",
    "cyanide",    "isocyanide", "isocyanate",     "isothiocyanate",   "isoselenocyanate",
    "isotellurocyanate"};
// Indexed by family (groupKind - 358) / 11, which runs from 0 to 3 over the 44 kinds 358 to 401.
constexpr const char* kAcylHalidePrefixes[4] = {"", "thio", "seleno", "telluro"};

// Zero always holds.
bool ConditionHolds(int condition, const StylePreset& style) {
  if (condition == 0) return true;
  // kFlag1Or13 is tested before the positive case because its value, 100, is itself positive and
  // would otherwise be read as flag 100.
  if (condition == kFlag1Or13) return style.Flag(1) || style.Flag(13);
  if (condition > 0) return style.Flag(static_cast<unsigned>(condition));
  // A negative condition holds when that flag is clear; for example, -4 holds when flag 4 is not
  // set.
  return !style.Flag(static_cast<unsigned>(-condition));
}

// The number of a plain numeric locant without letter or primes; 0 for
// every other code (which then matches no entry).
unsigned PlainNumber(LocantCode code) {
  if (LocantKindOf(code) != kLocantKindPlain || LocantLetterOf(code) != 0 ||
      LocantPrimesOf(code) != 0)
    return 0;
  return LocantNumberOf(code);
}

bool LocantsMatch(const Entry& entry, const LocantList& locants) {
  const unsigned n = entry.n;
  // A lone row with locant 0 accepts any locant, even one with a letter, primes or another kind.
  if (n == 1 && entry.locants[0] == 0) return true;  // any locant
  if (n == 2) {
    const unsigned a = PlainNumber(locants[0]);
    const unsigned b = PlainNumber(locants[1]);
    // Two locants are not sorted by FindEntry, so both orders are tried; for example, locants 4
    // and 1 match the row {1, 4}.
    return (a == entry.locants[0] && b == entry.locants[1]) ||
           (a == entry.locants[1] && b == entry.locants[0]);
  }
  // Handles one locant and three or four locants in the order given. FindEntry has already sorted
  // three or four, and its count check makes locants as long as n.
  for (unsigned i = 0; i < n; ++i)
    if (PlainNumber(locants[i]) != entry.locants[i]) return false;
  return true;
}

// The first entry of table whose kind, count, ring, locants and condition
// match. Three or four locants are sorted once an entry of that kind and
// count is reached.
template <std::size_t N>
const Entry* FindEntry(const Entry (&table)[N], int kind, LocantList& locants,
                       const std::string& ring, const StylePreset& style) {
  const std::size_t n = locants.size();
  // An empty list matches nothing, and more than four locants cannot fit a row's array.
  if (n == 0 || n > 4) return nullptr;
  bool sorted = false;
  for (const Entry& entry : table) {
    if (entry.kind != kind || entry.n != n) continue;
    // Sorts the caller's list in place, and only once a row of that kind and count is reached.
    // With kind 117, locants 5, 3, 1 become 1, 3, 5, which match trimesic acid under flag 3.
    if (n >= 3 && !sorted) {
      SortLocants(locants);
      sorted = true;
    }
    if (ring != entry.ring) continue;
    if (!ConditionHolds(entry.condition, style)) continue;
    if (LocantsMatch(entry, locants)) return &entry;
  }
  return nullptr;
}

}  // namespace

std::string RetainedFunctionalRingName(int groupKind, LocantList& locants, const std::string& ring,
                                       const StylePreset& style, bool& needsHyphen) {
  if (groupKind >= 358 && groupKind <= 401) {
    // Only a single group on benzene is named this way; anything else gets an empty string and
    // leaves needsHyphen alone.
    if (locants.size() != 1 || ring != "benzene") return std::string();
    // Eleven kinds per family. For example, kind 370 gives family 1 and word index 1, so the
    // result is "thiobenzoyl chloride".
    const int family = (groupKind - 358) / 11;
    // Family 0 is always allowed; the thio, seleno and telluro families need style flag 3.
    if (family > 0 && !style.Flag(3)) return std::string();
    needsHyphen = false;
    std::string name = kAcylHalidePrefixes[family];
    name += "benzoyl ";
    name += kAcylHalideWords[(groupKind - 358) % 11];
    return name;
  }
  // The search may sort locants, and the sorted order stays with the caller.
  const Entry* entry = FindEntry(kEntries, groupKind, locants, ring, style);
  // An empty string means no retained name, and needsHyphen is left unchanged.
  if (entry == nullptr) return std::string();
  if (entry->hyphen != U) needsHyphen = entry->hyphen == T;
  return entry->name;
}

std::string RetainedAcylStem(unsigned groupCount, const LocantList& locants,
                             const std::string& ring, const StylePreset& style) {
  // One or two groups only, with at least that many locants. Extra locants are ignored because
  // only the first groupCount are copied.
  if (groupCount < 1 || groupCount > 2 || locants.size() < groupCount) return std::string();
  LocantList used(locants.begin(), locants.begin() + groupCount);
  // Kind 0 matches every acyl row, so only count, ring, condition and locants decide.
  const Entry* entry = FindEntry(kAcylStems, 0, used, ring, style);
  return entry != nullptr ? std::string(entry->name) : std::string();
}

std::string RetainedAcylStem(unsigned groupCount, const LocantList& locants,
                             const NameFragment& ring, const StylePreset& style) {
  // Searches by the fragment's stem text alone.
  return RetainedAcylStem(groupCount, locants, ring.stem, style);
}

std::string RetainedAcylStemOrPiperonyl(unsigned groupCount, const LocantList& locants,
                                        const std::string& ring, const StylePreset& style) {
  std::string stem = RetainedAcylStem(groupCount, locants, ring, style);
  if (!stem.empty()) return stem;
  // Used only when the table has no stem. It needs a single group, style flag 3, the exact ring
  // "1,3-benzodioxol" and plain locant 5.
  if (groupCount == 1 && !locants.empty() && style.Flag(3) && ring == "1,3-benzodioxol" &&
      PlainNumber(locants[0]) == 5)
    return "piperonyl";
  return std::string();
}

std::string RetainedAcylStemOrPiperonyl(unsigned groupCount, const LocantList& locants,
                                        const NameFragment& ring, const StylePreset& style) {
  // Searches by the fragment's stem text alone, as the string overload does.
  return RetainedAcylStemOrPiperonyl(groupCount, locants, ring.stem, style);
}

}  // namespace ZQIUPAC
