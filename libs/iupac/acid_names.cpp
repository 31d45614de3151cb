/*
 * Maps a numeric suffix kind to the words used in substitutive names, and builds retained
 * (trivial) acid-derived names of chains. The three suffix forms (attached, chain and two-ended)
 * come from the sorted table kSuffixWords, with style flags choosing alternatives. Halide kinds
 * are instead composed from family and halide lists into one lazily built shared set of strings.
 * RetainedChainAcidName chains the rest: RetainedAcidStem picks a stem from the chain's length,
 * unsaturation and flags, then RetainedNameFromStem joins it to the word for the senior kind. An
 * empty result at any step means the chain keeps its systematic name.
 */
#include "iupac/acid_names.h"

#include <cstring>

namespace ZQIUPAC {

namespace {

// Returned by AttachedSuffixWord and ChainSuffixWord both for a kind absent from the table and for
// a row lacking that form.
constexpr const char* kNoWord = "BLAH";

// A word that style flags may replace: the first alternative whose flag is
// set wins, else the plain word. A flag of 0 never holds.
struct StyledWord {
  const char* plain;
  unsigned flagA = 0;
  const char* altA = nullptr;
  unsigned flagB = 0;
  const char* altB = nullptr;

  // Alternative A is tested first, so it wins when both flags hold. For example, kind 527's chain
  // word is "ohydrazide" under flag 3, "oic acid hydrazide" under flag 13 alone, and "hydrazide"
  // otherwise.
  const char* Pick(const StylePreset& style) const {
    if (flagA != 0 && style.Flag(flagA)) return altA;
    if (flagB != 0 && style.Flag(flagB)) return altB;
    return plain;
  }
};

// The three suffix words of one kind. A null plain word means the kind has
// no such word ("BLAH" for the attached and chain words, "" for the
// two-ended form).
struct SuffixWordRow {
  // Sort key for the binary search in FindRow; rows must stay in ascending kind order.
  int kind;
  // Read by AttachedSuffixWord, chain by ChainSuffixWord, diacid by DiacidSuffixWord.
  StyledWord attached;
  StyledWord chain;
  StyledWord diacid;
};

// Its null plain word makes the three lookups return their no-word result without calling Pick.
constexpr StyledWord kNone{nullptr};

// Sorted by kind. The halide and pseudohalide kinds 358 to 456 are composed
// from their family and halide words below.
constexpr SuffixWordRow kSuffixWords[] = {
    {4, {"carboxylate", 13, "carboxylic acid anion"}, {"oate", 13, "oic acid anion"}, kNone},
    {5, {"carboperoxoate"}, {"peroxoate"}, kNone},
    {6, {"carbothioate", 13, "carbothioic acid anion"}, {"thioate", 13, "thioic acid anion"},
     {"ebis(thioate)"}},
    {7, {"carboselenoate", 13, "carboselenoic acid anion"},
     {"selenoate", 13, "selenoic acid anion"}, {"ebis(selenoate)"}},
    {8, {"carbotelluroate", 13, "carbotelluroic acid anion"},
     {"telluroate", 13, "telluroic acid anion"}, {"ebis(telluroate)"}},
    {9, {"carbodithioate"}, {"dithioate"}, {"ebis(dithioate)"}},
    {10, {"carbodiselenoate"}, {"diselenoate"}, {"ebis(diselenoate)"}},
    {11, {"carboditelluroate"}, {"ditelluroate"}, {"ebis(ditelluroate)"}},
    {12, {"carboximidate"}, {"imidate"}, kNone},
    {13, {"carboximidoperoxoate"}, {"imidoperoxoate"}, kNone},
    {14, {"carboximidothioate"}, {"imidothioate"}, kNone},
    {15, {"carboximidoselenoate"}, {"imidoselenoate"}, kNone},
    {16, {"carboximidotelluroate"}, {"imidotelluroate"}, kNone},
    {17, {"carbohydrazonate"}, {"hydrazonate"}, kNone},
    {18, {"carbohydrazonoperoxoate"}, {"hydrazonoperoxoate"}, kNone},
    {19, {"carbohydrazonothioate"}, {"hydrazonothioate"}, kNone},
    {20, {"carbohydrazonoselenoate"}, {"hydrazonoselenoate"}, kNone},
    {21, {"carbohydrazonotelluroate"}, {"hydrazonotelluroate"}, kNone},
    {22, {"sulfonate"}, kNone, kNone},
    {23, {"sulfonoperoxoate"}, kNone, kNone},
    {24, {"sulfonimidate"}, kNone, kNone},
    {25, {"sulfonodiimidate"}, kNone, kNone},
    {26, {"sulfinate"}, kNone, kNone},
    {27, {"sulfinoperoxoate"}, kNone, kNone},
    {28, {"sulfinimidate"}, kNone, kNone},
    {29, {"sulfenate"}, kNone, kNone},
    {30, {"sulfenoperoxoate"}, kNone, kNone},
    {31, {"selenonate"}, kNone, kNone},
    {32, {"seleninate"}, kNone, kNone},
    {33, {"selenenate"}, kNone, kNone},
    {34, {"telluronate"}, kNone, kNone},
    {35, {"tellurinate"}, kNone, kNone},
    {36, {"tellurenate"}, kNone, kNone},
    {79, {"olate"}, kNone, kNone},
    {80, {"thiolate"}, kNone, kNone},
    {81, {"selenolate"}, kNone, kNone},
    {82, {"tellurolate"}, kNone, kNone},
    {97, {"amine oxide"}, kNone, kNone},
    {98, {"imine oxide"}, kNone, kNone},
    {100, {"carbonitrilium"}, {"nitrilium"}, kNone},
    {116, {"diazonium"}, kNone, kNone},
    {117, {"carboxylic acid"}, {"oic acid"}, kNone},
    {118, {"carboperoxoic acid"}, {"peroxoic acid"}, kNone},
    {119, {"carbothioic O-acid", 13, "carbothioic acid"}, {"thioic O-acid", 13, "thioic acid"},
     {"ebis(thioic O-acid)"}},
    {120, {"carbothioic S-acid", 13, "carbothioic acid"}, {"thioic S-acid", 13, "thioic acid"},
     {"ebis(thioic S-acid)"}},
    {121, {"carboselenoic O-acid", 13, "carboselenoic acid"},
     {"selenoic O-acid", 13, "selenoic acid"}, {"ebis(selenoic O-acid)"}},
    {122, {"carboselenoic Se-acid", 13, "carboselenoic acid"},
     {"selenoic Se-acid", 13, "selenoic acid"}, {"ebis(selenoic Se-acid)"}},
    {123, {"carbotelluroic O-acid", 13, "carbotelluroic acid"},
     {"telluroic O-acid", 13, "telluroic acid"}, {"ebis(telluroic O-acid)"}},
    {124, {"carbotelluroic Te-acid", 13, "carbotelluroic acid"},
     {"telluroic Te-acid", 13, "telluroic acid"}, {"ebis(telluroic Te-acid)"}},
    {125, {"carbodithioic acid"}, {"dithioic acid"}, {"ebis(dithioic acid)"}},
    {126, {"carbodiselenoic acid"}, {"diselenoic acid"}, {"ebis(diselenoic acid)"}},
    {127, {"carboditelluroic acid"}, {"ditelluroic acid"}, {"ebis(ditelluroic acid)"}},
    {128, {"carboximidic acid"}, {"imidic acid"}, kNone},
    {129, {"carboximidoperoxoic acid"}, {"imidoperoxoic acid"}, kNone},
    {130, {"carboximidothioic acid"}, {"imidothioic acid"}, kNone},
    {131, {"carboximidoselenoic acid"}, {"imidoselenoic acid"}, kNone},
    {132, {"carboximidotelluroic acid"}, {"imidotelluroic acid"}, kNone},
    {133, {"carbohydrazonic acid"}, {"hydrazonic acid"}, kNone},
    {134, {"carbohydrazonoperoxoic acid"}, {"hydrazonoperoxoic acid"}, kNone},
    {135, {"carbohydrazonothioic acid"}, {"hydrazonothioic acid"}, kNone},
    {136, {"carbohydrazonoselenoic acid"}, {"hydrazonoselenoic acid"}, kNone},
    {137, {"carbohydrazonotelluroic acid"}, {"hydrazonotelluroic acid"}, kNone},
    {138, {"sulfonic acid"}, kNone, kNone},
    {139, {"sulfonoperoxoic acid"}, kNone, kNone},
    {140, {"sulfonimidic acid"}, kNone, kNone},
    {141, {"sulfonodiimidic acid"}, kNone, kNone},
    {142, {"sulfinic acid"}, kNone, kNone},
    {143, {"sulfinoperoxoic acid"}, kNone, kNone},
    {144, {"sulfinimidic acid"}, kNone, kNone},
    {145, {"sulfenic acid"}, kNone, kNone},
    {146, {"sulfenoperoxoic acid"}, kNone, kNone},
    {147, {"selenonic acid"}, kNone, kNone},
    {148, {"seleninic acid"}, kNone, kNone},
    {149, {"selenenic acid"}, kNone, kNone},
    {150, {"telluronic acid"}, kNone, kNone},
    {151, {"tellurinic acid"}, kNone, kNone},
    {152, {"tellurenic acid"}, kNone, kNone},
    {251, {"carboxylate", 5, "carboxylic acid"}, {"oate", 5, "oic acid"}, kNone},
    {252, {"carboperoxoate", 5, "carboperoxoic acid"}, {"peroxoate", 5, "peroxoic acid"}, kNone},
    {253, {"carbothioate", 5, "carbothioic acid"}, {"thioate", 5, "thioic acid"},
     {"ebis(thioate)", 5, "ebis(thioic acid)"}},
    {254, {"carbothioate", 5, "carbothioic acid"}, {"thioate", 5, "thioic acid"},
     {"ebis(thioate)", 5, "ebis(thioic acid)"}},
    {255, {"carboselenoate", 5, "carboselenoic acid"}, {"selenoate", 5, "selenoic acid"},
     {"ebis(selenoate)", 5, "ebis(selenoic acid)"}},
    {256, {"carboselenoate", 5, "carboselenoic acid"}, {"selenoate", 5, "selenoic acid"},
     {"ebis(selenoate)", 5, "ebis(selenoic acid)"}},
    {257, {"carbotelluroate", 5, "carbotelluroic acid"}, {"telluroate", 5, "telluroic acid"},
     {"ebis(telluroate)", 5, "ebis(telluroic acid)"}},
    {258, {"carbotelluroate", 5, "carbotelluroic acid"}, {"telluroate", 5, "telluroic acid"},
     {"ebis(telluroate)", 5, "ebis(telluroic acid)"}},
    {259, {"carbodithioate", 5, "carbodithioic acid"}, {"dithioate", 5, "dithioic acid"},
     {"ebis(dithioate)", 5, "ebis(dithioic acid)"}},
    {260, {"carbodiselenoate", 5, "carbodiselenoic acid"}, {"diselenoate", 5, "diselenoic acid"},
     {"ebis(diselenoate)", 5, "ebis(diselenoic acid)"}},
    {261, {"carboditelluroate", 5, "carboditelluroic acid"},
     {"ditelluroate", 5, "ditelluroic acid"}, {"ebis(ditelluroate)", 5, "ebis(ditelluroic acid)"}},
    {262, {"carboximidate", 5, "carboximidic acid"}, {"imidate", 5, "imidic acid"}, kNone},
    {263, {"carboximidothioate", 5, "carboximidothioic acid"},
     {"imidothioate", 5, "imidothioic acid"}, kNone},
    {264, {"carboximidoselenoate", 5, "carboximidoselenoic acid"},
     {"imidoselenoate", 5, "imidoselenoic acid"}, kNone},
    {265, {"carboximidotelluroate", 5, "carboximidotelluroic acid"},
     {"imidotelluroate", 5, "imidotelluroic acid"}, kNone},
    {266, {"carbohydrazonate", 5, "carbohydrazonic acid"}, {"hydrazonate", 5, "hydrazonic acid"},
     kNone},
    {267, {"sulfonate", 5, "sulfonic acid"}, kNone, kNone},
    {268, {"sulfinate", 5, "sulfinic acid"}, kNone, kNone},
    {269, {"sulfenate", 5, "sulfenic acid"}, kNone, kNone},
    {270, {"selenonate", 5, "selenonic acid"}, kNone, kNone},
    {271, {"seleninate", 5, "seleninic acid"}, kNone, kNone},
    {272, {"selenenate", 5, "selenenic acid"}, kNone, kNone},
    {273, {"telluronate", 5, "telluronic acid"}, kNone, kNone},
    {274, {"tellurinate", 5, "tellurinic acid"}, kNone, kNone},
    {275, {"tellurenate", 5, "tellurenic acid"}, kNone, kNone},
    {481, {"carboxamide", 13, "carboxylic acid amide"}, {"amide", 13, "oic acid amide"}, kNone},
    {489, {"carbothioamide", 13, "carbothioic acid amide"},
     {"thioamide", 13, "thioic acid amide"}, kNone},
    {497, {"carboselenoamide", 13, "carboselenoic acid amide"},
     {"selenoamide", 13, "selenoic acid amide"}, kNone},
    {505, {"carbotelluroamide", 13, "carbotelluroic acid amide"},
     {"telluroamide", 13, "telluroic acid amide"}, kNone},
    {513, {"carbohydroxamic acid"}, {"hydroxamic acid"}, kNone},
    {514, {"carbohydroximic acid"}, {"hydroximic acid"}, kNone},
    {515, {"carboximidamide", 1, "carboxamidine"}, {"imidamide", 1, "amidine"}, kNone},
    {518, {"sulfonamide", 13, "sulfonic acid amide"}, kNone, kNone},
    {519, {"sulfonothioamide"}, kNone, kNone},
    {520, {"sulfonodithioamide"}, kNone, kNone},
    {521, {"sulfinamide", 13, "sulfinic acid amide"}, kNone, kNone},
    {522, {"sulfinothioamide"}, kNone, kNone},
    {523, {"sulfenamide", 13, "sulfenic acid amide"}, kNone, kNone},
    {527, {"carbohydrazide", 13, "carboxylic acid hydrazide"},
     {"hydrazide", 3, "ohydrazide", 13, "oic acid hydrazide"}, kNone},
    {528, {"carbothiohydrazide", 13, "carbothioic acid hydrazide"},
     {"thiohydrazide", 13, "thioic acid hydrazide"}, kNone},
    {529, {"carboselenohydrazide", 13, "carboselenoic acid hydrazide"},
     {"selenohydrazide", 13, "selenoic acid hydrazide"}, kNone},
    {530, {"carbotellurohydrazide", 13, "carbotelluroic acid hydrazide"},
     {"tellurohydrazide", 13, "telluroic acid hydrazide"}, kNone},
    {531, {"sulfonohydrazide", 13, "sulfonic acid hydrazide"}, kNone, kNone},
    {532, {"sulfinohydrazide", 13, "sulfinic acid hydrazide"}, kNone, kNone},
    {533, {"sulfenohydrazide", 13, "sulfenic acid hydrazide"}, kNone, kNone},
    {534, {"carbonitrile"}, {"nitrile"}, kNone},
    {535, {"carbonitrile oxide"}, {"nitrile oxide"}, kNone},
    {536, {"carbaldehyde", 2, "carboxaldehyde"}, {"al"}, kNone},
    {537, {"carbaldehyde oxime", 2, "carboxaldehyde oxime"}, {"al oxime"}, kNone},
    {538, {"carbaldehyde hydrazone", 2, "carboxaldehyde hydrazone"}, {"al hydrazone"}, kNone},
    {539, {"carbothialdehyde", 2, "carbothioaldehyde"}, {"thial"}, kNone},
    {540, {"carboselenoaldehyde"}, {"selenal"}, kNone},
    {541, {"carbotelluroaldehyde"}, {"tellural"}, kNone},
    {542, {"one"}, kNone, kNone},
    {543, {"one oxime"}, kNone, kNone},
    {544, {"one hydrazone"}, kNone, kNone},
    {545, {"thione"}, kNone, kNone},
    {546, {"selone"}, kNone, kNone},
    {547, {"tellone"}, kNone, kNone},
    {548, {"ol"}, kNone, kNone},
    {551, {"thiol"}, kNone, kNone},
    {554, {"selenol"}, kNone, kNone},
    {557, {"tellurol"}, kNone, kNone},
    {560, {"amine"}, kNone, kNone},
    {561, {"imine"}, kNone, kNone},
};

// The halide list: kind 358 + 11 f + h has family f and halide H[h].
constexpr int kHalideFirstKind = 358;
// The order of kHalides is part of the kind numbering. For example, kind 372 gives i = 14, so f =
// 1 and h = 3: "carbothioyl iodide", "thioyl iodide" and "edithioyl diiodide".
constexpr int kHalideCount = 11;
constexpr const char* kHalides[kHalideCount] = {
    "fluoride", "chloride",       "bromide",          "iodide",
    "azide",    "cyanide",        "isocyanide",       "isocyanate",
    "isothiocyanate", "isoselenocyanate", "isotellurocyanate"};

// Attached halide kinds thus run from 358 to 456, but chain and two-ended ones only from 358 to
// 423. Kinds 424 to 456 fail HalideIndex for those forms, find no table row, and yield "BLAH" or
// "".
constexpr int kAttachedHalideFamilies = 9;
constexpr int kChainHalideFamilies = 6;
constexpr const char* kAttachedHalideFamily[kAttachedHalideFamilies] = {
    "carbonyl",         "carbothioyl",      "carboselenoyl", "carbotelluroyl", "carboximidoyl",
    "carbohydrazonoyl", "sulfonyl",         "sulfinyl",      "sulfenyl"};
constexpr const char* kChainHalideFamily[kChainHalideFamilies] = {
    "oyl", "thioyl", "selenoyl", "telluroyl", "imidoyl", "hydrazonoyl"};

// The composed words of every halide kind, built once: family + " " + H[h]
// and "edi" + family + " di" + H[h].
struct HalideWords {
  // Chain and diacid slots exist only for the first six families, and the index f * 11 + h of
  // those families stays below 66.
  std::string attached[kAttachedHalideFamilies * kHalideCount];
  std::string chain[kChainHalideFamilies * kHalideCount];
  std::string diacid[kChainHalideFamilies * kHalideCount];

  // Fills every slot in one pass. Families from index 6 on (sulfonyl, sulfinyl, sulfenyl) get only
  // an attached word.
  HalideWords() {
    for (int f = 0; f < kAttachedHalideFamilies; ++f)
      for (int h = 0; h < kHalideCount; ++h) {
        const int i = f * kHalideCount + h;
        attached[i] = std::string(kAttachedHalideFamily[f]) + " " + kHalides[h];
        if (f >= kChainHalideFamilies) continue;
        chain[i] = std::string(kChainHalideFamily[f]) + " " + kHalides[h];
        // With f = 0 and h = 1 this gives "edioyl dichloride".
        diacid[i] = std::string("edi") + kChainHalideFamily[f] + " di" + kHalides[h];
      }
  }
};

// The function-local static is built on the first call, with thread-safe initialization guaranteed
// by the language. It lives until program exit, so the c_str pointers handed out below stay valid.
const HalideWords& Halides() {
  static const HalideWords words;
  return words;
}

// A lower-bound binary search. For a kind between rows, such as 300, it stops at the next row
// (481), the kinds differ, and it returns nullptr.
const SuffixWordRow* FindRow(int kind) {
  std::size_t lo = 0;
  std::size_t hi = sizeof(kSuffixWords) / sizeof(kSuffixWords[0]);
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (kSuffixWords[mid].kind < kind)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < sizeof(kSuffixWords) / sizeof(kSuffixWords[0]) && kSuffixWords[lo].kind == kind)
    return &kSuffixWords[lo];
  return nullptr;
}

// Index of a halide kind among the first families kinds, or -1.
int HalideIndex(int kind, int families) {
  // Families bounds the range: 9 for attached words, 6 for chain and two-ended words.
  const int i = kind - kHalideFirstKind;
  return i >= 0 && i < families * kHalideCount ? i : -1;
}

bool Is(const char* stem, const char* text) { return std::strcmp(stem, text) == 0; }

// "thio", "seleno", "telluro" for the kth kind of a run of three.
const char* Chalcogen(int k) {
  // k must be 0, 1 or 2. Callers get it by subtracting the first kind of a run of three.
  static constexpr const char* kPrefixes[] = {"thio", "seleno", "telluro"};
  return kPrefixes[k];
}

}  // namespace

const char* AttachedSuffixWord(const StylePreset& style, int kind) {
  // Halide kinds are checked before the table and ignore the style.
  const int h = HalideIndex(kind, kAttachedHalideFamilies);
  if (h >= 0) return Halides().attached[h].c_str();
  const SuffixWordRow* row = FindRow(kind);
  if (row == nullptr || row->attached.plain == nullptr) return kNoWord;
  return row->attached.Pick(style);
}

const char* ChainSuffixWord(const StylePreset& style, int kind) {
  const int h = HalideIndex(kind, kChainHalideFamilies);
  if (h >= 0) return Halides().chain[h].c_str();
  const SuffixWordRow* row = FindRow(kind);
  if (row == nullptr || row->chain.plain == nullptr) return kNoWord;
  return row->chain.Pick(style);
}

const char* DiacidSuffixWord(int kind, const StylePreset& style) {
  // Takes kind before style, unlike the two lookups above.
  const int h = HalideIndex(kind, kChainHalideFamilies);
  if (h >= 0) return Halides().diacid[h].c_str();
  const SuffixWordRow* row = FindRow(kind);
  if (row == nullptr || row->diacid.plain == nullptr) return "";
  return row->diacid.Pick(style);
}

// Returns a retained stem, or nullptr when the chain has none under the style. When lastIsGroup is
// set, only two-ended (diacid) stems are considered.
const char* RetainedAcidStem(const ChainCandidate& chain, const StylePreset& style,
                             bool lastIsGroup) {
  const unsigned length = chain.length;
  const unsigned multiple = chain.multipleBonds;
  const unsigned doubles = chain.doubleBonds;
  // A missing locant reads as 0 instead of indexing past the list.
  auto doubleAt = [&](std::size_t i) {
    return i < chain.doubleBondLocants.size() ? chain.doubleBondLocants[i] : 0u;
  };
  auto tripleAt = [&](std::size_t i) {
    return i < chain.tripleBondLocants.size() ? chain.tripleBondLocants[i] : 0u;
  };

  if (lastIsGroup) {
    // "oxal" needs no style flag, unlike the longer diacid stems.
    if (length == 2 && multiple == 0) return "oxal";
    // Saturated lengths outside the list return nullptr here, so the "mucon" test below is reached
    // only with multiple bonds or without flag 3.
    if (style.Flag(3) && multiple == 0) {
      switch (length) {
        case 3: return "malon";
        case 4: return "succin";
        case 5: return "glutar";
        case 6: return "adip";
        case 7: return "pimel";
        case 8: return "suber";
        case 9: return "azela";
        case 10: return "sebac";
        case 13: return "brassyl";
        case 16: return "thaps";
        case 21: return "japan";
        default: return nullptr;
      }
    }
    // Six atoms with exactly two double bonds, at locants 2 and 4.
    if (style.Flag(3) && multiple == 2 && doubles == 2 && length == 6 &&
        doubleAt(0) == PlainLocant(2) && doubleAt(1) == PlainLocant(4))
      return "mucon";
    return nullptr;
  }

  // A one-atom chain is "form" whatever the style or bond counts; two atoms need saturation for
  // "acet".
  if (length == 1) return "form";
  if (length == 2 && multiple == 0) return "acet";
  // Needs exactly one principal group, so two-ended chains never reach the monoacid stems.
  const bool oneGroupSaturated = chain.principalGroups == 1 && multiple == 0;
  // Flags 13 and 15 allow only the two shortest stems; flag 3 unlocks the full list. Lengths with
  // no entry, such as 6, fall through to the unsaturated checks and then to nullptr.
  if (oneGroupSaturated && (style.Flag(13) || style.Flag(15))) {
    if (length == 3) return "propion";
    if (length == 4) return "butyr";
  }
  if (oneGroupSaturated && style.Flag(3)) {
    switch (length) {
      case 3: return "propion";
      case 4: return "butyr";
      case 5: return "valer";
      case 7: return "enanth";
      case 8: return "capryl";
      case 9: return "pelargon";
      case 10: return "capr";
      case 12: return "laur";
      case 14: return "myrist";
      case 16: return "palmit";
      case 18: return "stear";
      case 20: return "arachid";
      case 22: return "behen";
      case 24: return "lignocer";
      case 26: return "cerot";
      case 28: return "montan";
      case 30: return "meliss";
      case 32: return "laccer";
      case 33: return "ceromeliss";
      case 34: return "gedd";
      case 35: return "ceroplast";
      default: break;
    }
  }
  // Three atoms whose one multiple bond is a double bond at 2.
  if ((style.Flag(3) || style.Flag(13) || style.Flag(15)) && length == 3 && multiple == 1 &&
      doubles == 1 && doubleAt(0) == PlainLocant(2))
    return "acryl";
  // Three atoms whose one multiple bond is a triple bond at 2.
  if ((style.Flag(3) || style.Flag(15)) && length == 3 && multiple == 1 && doubles == 0 &&
      tripleAt(0) == PlainLocant(2))
    return "propiol";
  return nullptr;
}

// Examples: ("acet", false, "chloride") gives "acetyl chloride", "acryl" gives "acryloyl
// chloride", ("succin", true, "chloride") gives "succinyl dichloride", and "adip" gives "adipoyl
// dichloride".
std::string RetainedAcidHalideName(const char* stem, bool lastIsGroup, const char* halide) {
  std::string name(stem);
  if (lastIsGroup)
    name += Is(stem, "adip") ? "oyl di" : "yl di";
  else
    name += (Is(stem, "acryl") || Is(stem, "propiol")) ? "oyl " : "yl ";
  name += halide;
  return name;
}

namespace {

// The retained name of the whole chain from its acid stem x, by senior kind;
// empty when the kind has no retained form under the style.
std::string RetainedNameFromStem(const NamingContext& context, const char* stemText,
                                 const std::string& tail, bool lastIsGroup) {
  const StylePreset& style = *context.style;
  const std::string x(stemText);
  // The chalcogen-prefixed forms below require a single-ended chain.
  const bool clear = !lastIsGroup;
  const bool f1 = style.Flag(1);
  const bool f3 = style.Flag(3);
  const bool f5 = style.Flag(5);
  const bool f13 = style.Flag(13);
  const int s = context.seniorKind;

  // Every break leads to the empty string, meaning no retained form.
  switch (s) {
    case 4:
      // Always yields a name: "acetate", or "acetic acid anion" under flag 13.
      return f13 ? x + "ic acid anion" : x + "ate";
    case 5:
      if (f1) return "peroxy" + x + "ate";
      break;
    case 6: case 7: case 8:
      // Kinds 6, 7 and 8 map to "thio", "seleno" and "telluro", for example "thioacetate".
      if (clear && f13) return Chalcogen(s - 6) + x + "ic acid anion";
      if (clear && f3) return Chalcogen(s - 6) + x + "ate";
      break;
    case 12:
      if (f3) return x + "imidate";
      break;
    case 13:
      if (f3) return x + "imidoperoxoate";
      break;
    case 14: case 15: case 16:
      if (clear && f3) return Chalcogen(s - 14) + x + "imidate";
      break;
    case 17: case 18: case 19: case 20: case 21: {
      static constexpr const char* kWords[] = {"ohydrazonate", "ohydrazonoperoxoate",
                                               "ohydrazonothioate", "ohydrazonoselenoate",
                                               "ohydrazonotelluroate"};
      // Index s - 17 follows the kinds in order: kind 19 with "acet" gives
      // "acetohydrazonothioate".
      if (f3) return x + kWords[s - 17];
      break;
    }
    case 100:
      // Needs no flag.
      return x + "onitrilium";
    case 117:
      return x + "ic acid";
    case 118:
      // The two special peracid names are tested before the general "peroxy" form, so they win
      // when flags 1 and 3 are both set.
      if (f3 && x == "form") return "performic acid";
      if (f3 && x == "acet") return "peracetic acid";
      if (f1) return "peroxy" + x + "ic acid";
      break;
    case 119: case 120: case 121: case 122: case 123: case 124:
      // O- and Se/S/Te-acid kinds pair up, so halving gives the prefix: 119 and 120 give "thio",
      // 121 and 122 "seleno", 123 and 124 "telluro". For example, 121 with "acet" gives
      // "selenoacetic acid".
      if (clear && (f3 || f13)) return Chalcogen((s - 119) / 2) + x + "ic acid";
      break;
    case 128:
      if (f3) return x + "imidic acid";
      break;
    case 129:
      if (f3) return x + "imidoperoxoic acid";
      break;
    case 130: case 131: case 132:
      if (clear && f3) return Chalcogen(s - 130) + x + "imidic acid";
      break;
    case 133: case 134: case 135: case 136: case 137: {
      static constexpr const char* kWords[] = {"ohydrazonic acid", "ohydrazonoperoxoic acid",
                                               "ohydrazonothioic acid", "ohydrazonoselenoic acid",
                                               "ohydrazonotelluroic acid"};
      if (f3) return x + kWords[s - 133];
      break;
    }
    case 251:
      // Under flag 5 the acid word takes the tail; otherwise the salt word is used and the tail is
      // dropped. The other cases from 252 to 266 follow the same pattern.
      return f5 ? x + "ic acid" + tail : x + "ate";
    case 252:
      if (f5 && f3 && x == "form") return "performic acid" + tail;
      if (f5 && f3 && x == "acet") return "peracetic acid" + tail;
      if (f5 && f1) return "peroxy" + x + "ic acid" + tail;
      if (!f5 && f1) return "peroxy" + x + "ate";
      break;
    case 262:
      if (clear && f3) return f5 ? x + "imidic acid" + tail : x + "imidate";
      break;
    case 263: case 264: case 265:
      if (clear && f3)
        return f5 ? Chalcogen(s - 263) + x + "imidic acid" + tail
                  : Chalcogen(s - 263) + x + "imidate";
      break;
    case 266:
      if (f3) return f5 ? x + "ohydrazonic acid" + tail : x + "ohydrazonate";
      break;
    case 481:
      // The oxalic stem gives "oxamide", not "oxalamide".
      return x == "oxal" ? std::string("oxamide") : x + "amide";
    case 489:
      if (clear && (f1 || f13)) return "thio" + x + "amide";
      break;
    case 497:
      if (clear && f13) return "seleno" + x + "amide";
      break;
    case 505:
      if (clear && f13) return "telluro" + x + "amide";
      break;
    case 515:
      if (f1 || f13) return x + "amidine";
      break;
    case 527:
      // A two-ended chain gets a name only under flag 3. A single-ended one always gets one:
      // "acetohydrazide", or "acetic acid hydrazide" under flag 13.
      if (lastIsGroup && f3) return x + "ohydrazide";
      if (clear && f13) return x + "ic acid hydrazide";
      if (clear) return x + "ohydrazide";
      break;
    case 528: case 529: case 530:
      if (clear && f13) return Chalcogen(s - 528) + x + "ic acid hydrazide";
      if (clear && f3) return Chalcogen(s - 528) + x + "ohydrazide";
      break;
    case 534:
      // "propion" keeps its form instead of taking "o", giving "propionitrile". Other stems give
      // names such as "acetonitrile".
      return x == "propion" ? std::string("propionitrile") : x + "onitrile";
    case 535:
      if (clear) return x == "propion" ? std::string("propionitrile oxide") : x + "onitrile oxide";
      break;
    case 536:
      // Tested before the general rule, so the acrylic stem becomes "acrolein" only under flag 3.
      // Any other stem always yields a name.
      if (f3 && x == "acryl") return "acrolein";
      if (x == "oxal") return "oxaldehyde";
      return x + "aldehyde";
    case 537:
      return f3 ? x + "aldoxime" : x + "aldehyde oxime";
    case 538:
      return x + "aldehyde hydrazone";
    case 539: case 540: case 541:
      if (clear && f3) return Chalcogen(s - 539) + x + "aldehyde";
      break;
    default:
      // 358 to 368 is family 0 (carbonyl or "oyl"), for example 359 with "acet" gives "acetyl
      // chloride". 402 starts family 4 (imidoyl), and 413 to 416 are the first four halides of
      // family 5 (hydrazonoyl).
      if (s >= 358 && s <= 368) return RetainedAcidHalideName(stemText, lastIsGroup, kHalides[s - 358]);
      if (s >= 402 && s <= 412 && f1) return x + "imidoyl " + kHalides[s - 402];
      if (s >= 413 && s <= 416 && f3) return x + "ohydrazonoyl " + kHalides[s - 413];
      break;
  }
  return std::string();
}

}  // namespace

// Returns an empty string when no stem or no retained word exists. Otherwise the tail is appended
// only by the kinds that take it.
std::string RetainedChainAcidName(const NamingContext& context, const ChainCandidate& chain,
                                  const std::string& tail, bool lastIsGroup) {
  const char* stem = RetainedAcidStem(chain, *context.style, lastIsGroup);
  if (stem == nullptr) return std::string();
  std::string name = RetainedNameFromStem(context, stem, tail, lastIsGroup);
  // The decanoic stem "capr" before a word that starts with "o" reads as the
  // hexanoic stem "capro" ("capronitrile" is hexanenitrile, not decanenitrile),
  // so such a name would be that of another compound: the chain keeps its
  // systematic name. Only the letter after the stem counts: the ester words
  // that follow may name a hexanoic group of their own ("capric acid caproyl
  // ester"). The stem is the first "capr" of the name, as no chalcogen or
  // peroxy prefix before it holds one.
  if (Is(stem, "capr")) {
    // Requiring at + 4 < size keeps the read in bounds, so a name ending in "capr" is kept.
    const std::size_t at = name.find("capr");
    if (at != std::string::npos && at + 4 < name.size() && name[at + 4] == 'o')
      return std::string();
  }
  return name;
}

}  // namespace ZQIUPAC
