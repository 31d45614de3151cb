/*
 * Spells the words of names from counts and elements. NumericalTerm gives fixed terms or joins
 * unit, ten, hundred and thousand forms, and each prefix family falls back to it beyond its few
 * fixed forms. ElementHydrideParentName gets a stem and its standard bonding number from
 * ChooseHydrideStem, then compares the real bonding number and charge with that standard to choose
 * one of five ending tables.
 */
#include "iupac/numerical_terms.h"

#include <cstdio>

namespace ZQIUPAC {

namespace {

// Flags 2 and 3 select older spellings: "eicos", the "ei" joint, "-in" stems and "bismuthin".
bool OlderSpelling(const StylePreset& style) { return style.Flag(2) || style.Flag(3); }

const char* const kFixedTerms[12] = {"",    "meth", "eth", "prop", "but", "pent",
                                     "hex", "hept", "oct", "non",  "dec", "undec"};

// Index 1 is "hen", so 31 composes as "hentriacont".
const char* const kUnits[10] = {"",      "hen",   "do",   "tri",   "tetra",
                                "penta", "hexa",  "hepta", "octa", "nona"};

// Short and long forms of the tens (index 2 is "cos", whose "i" or "ei" is
// added by the composition).
const char* const kTensShort[10] = {"",          "dec",       "cos",        "triacont",
                                    "tetracont", "pentacont", "hexacont",   "heptacont",
                                    "octacont",  "nonacont"};
// Long forms, ending in "a", are used once n exceeds 100 because a hundreds word follows; hundreds
// switch to their long forms above 1000 in the same way.
const char* const kTensLong[10] = {"",           "deca",       "cosa",        "triaconta",
                                   "tetraconta", "pentaconta", "hexaconta",   "heptaconta",
                                   "octaconta",  "nonaconta"};

const char* const kHundredsShort[10] = {"",        "hect",    "dict",    "triact", "tetract",
                                        "pentact", "hexact",  "heptact", "octact", "nonact"};
const char* const kHundredsLong[10] = {"",         "hecta",    "dicta",    "triacta", "tetracta",
                                       "pentacta", "hexacta",  "heptacta", "octacta", "nonacta"};

const char* const kThousands[10] = {"",        "kili",   "dili",    "trili",  "tetrali",
                                    "pentali", "hexali", "heptali", "octali", "nonali"};

// Stems by atomic number 0..103; null where an element has none.
const char* const kElementStems[104] = {
    nullptr,     nullptr,    nullptr,    nullptr,     "beryll",    "bor",       "carb",
    "az",        "ox",       "fluor",    nullptr,     nullptr,     "magnes",    "alumin",
    "sil",       "phosph",   "thi",      "chlor",     nullptr,     nullptr,     "calc",
    "scand",     "titan",    "vanad",    "chrom",     "mangan",    "ferr",      "cobalt",
    "nickel",    "cupr",     "zinc",     "gall",      "germ",      "ars",       "selen",
    "brom",      nullptr,    nullptr,    "stront",    "yttr",      "zircon",    "niob",
    "molybd",    "technet",  "ruthen",   "rhod",      "pallad",    "argent",    "cadm",
    "ind",       "stann",    "stib",     "tellur",    "iod",       nullptr,     nullptr,
    "bar",       "lanthan",  "cer",      "praseodym", "neodym",    "prometh",   "samar",
    "europ",     "gadolin",  "terb",     "dyspros",   "holm",      "erb",       "thul",
    "ytterb",    "lutet",    "hafn",     "tantal",    "tungst",    "rhen",      "osm",
    "irid",      "platin",   "aur",      "mercur",    "thall",     "plumb",     "bism",
    "polon",     "astat",    nullptr,    nullptr,     "rad",       "actin",     "thor",
    "protactin", "uran",     "neptun",   "pluton",    "americ",    "cur",       "berkel",
    "californ",  "einstein", "ferm",     "mendelev",  "nobel",     "lawrenc"};

// A bonding number counts as standard for s when the charge is 0 and it
// equals s, or the charge is +1 or -1 and it equals s + 1.
bool IsStandard(unsigned v, int q, unsigned s) {
  // With s = 3, a bonding number of 4 is standard at charge +1, but charge 0 needs exactly 3;
  // charges beyond ±1 are never standard.
  return (q == 0 && v == s) || ((q == 1 || q == -1) && v == s + 1);
}

struct HydrideStem {
  const char* stem = nullptr;
  unsigned standard = 0;
};

// The stem of a "-oran"/"-in"/"-an" element (P, As, Sb).
HydrideStem PnictogenStem(unsigned v, int q, const StylePreset& style, const char* oran,
                          const char* in, const char* an) {
  // The "-oran" stem with standard 5 needs a standard bonding number and either older spelling or
  // flag 15. Otherwise the standard is 3, so under default flags a neutral P with 5 bonds becomes
  // "$l^{5}-phosphane".
  if (IsStandard(v, q, 5) && (OlderSpelling(style) || style.Flag(15))) return {oran, 5};
  if (OlderSpelling(style)) return {in, 3};
  return {an, 3};
}

HydrideStem ChooseHydrideStem(unsigned z, unsigned v, int q, const StylePreset& style) {
  switch (z) {
    case 5: return {"boran", 3};
    case 6: return {"carban", 4};
    case 7: return {"azan", 3};
    case 8: return {"oxidan", 2};
    case 9: return {"fluoran", 1};
    case 13: return {"aluman", 3};
    case 14: return {"silan", 4};
    case 15: return PnictogenStem(v, q, style, "phosphoran", "phosphin", "phosphan");
    case 16:
      if (style.Flag(3)) {
        if (IsStandard(v, q, 6)) return {"persulfuran", 6};
        if (IsStandard(v, q, 4)) return {"sulfuran", 4};
      }
      return {"sulfan", 2};
    case 17: return {"chloran", 1};
    case 31: return {"gallan", 3};
    case 32: return {"german", 4};
    case 33: return PnictogenStem(v, q, style, "arsoran", "arsin", "arsan");
    case 34:
      if (style.Flag(3) && IsStandard(v, q, 4)) return {"selenuran", 4};
      return {"selan", 2};
    case 35: return {"broman", 1};
    case 49: return {"indigan", 3};
    case 50: return {"stannan", 4};
    case 51: return PnictogenStem(v, q, style, "stiboran", "stibin", "stiban");
    case 52: return {"tellan", 2};
    case 53:
      if (style.Flag(3)) {
        if (IsStandard(v, q, 5)) return {"periodinan", 5};
        if (IsStandard(v, q, 3)) return {"iodinan", 3};
      }
      return {"iodan", 1};
    case 81: return {"thallan", 3};
    case 82: return {"plumban", 4};
    case 83:
      if (OlderSpelling(style)) return {"bismuthin", 3};
      return {"bismuthan", 3};
    case 84: return {"polan", 2};
    case 85: return {"astatan", 1};
    default: return {};
  }
}

// The rows are indexed by suffix kind, and the charge together with v compared to s selects the
// row.
const char* const kNeutralEndings[4] = {"e", "yl", "ylidene", "ylidyne"};
const char* const kAnionEndings[4] = {"ide", "idyl", "idylidene", "idylidyne"};
const char* const kUideEndings[4] = {"uide", "uidyl", "uidylidene", "uidylidyne"};
const char* const kCationEndings[4] = {"ium", "iumyl", "iumylidene", "iumylidyne"};
const char* const kYliumEndings[4] = {"ylium", "yliumyl", "yliumylidene", "yliumylidyne"};

}  // namespace

// Example: for 121, units give "hen", tens 2 adds the joint "i", n > 100 takes "cosa" and n ≤ 1000
// takes "hect", giving "henicosahect"; 12 gives "dodec".
std::string NumericalTerm(unsigned n, const StylePreset& style) {
  if (n >= 1 && n <= 11) return kFixedTerms[n];
  if (n == 20) return OlderSpelling(style) ? "eicos" : "icos";
  if (n == 21) return OlderSpelling(style) ? "heneicos" : "henicos";

  const unsigned units = n % 10;
  const unsigned tens = (n / 10) % 10;
  const unsigned hundreds = (n / 100) % 10;
  const unsigned thousands = (n / 1000) % 10;
  std::string term = kUnits[units];
  // The joint appears only after no unit or after "hen", so 22 gives "docos".
  if (tens == 2 && units <= 1) term += OlderSpelling(style) ? "ei" : "i";
  term += n <= 100 ? kTensShort[tens] : kTensLong[tens];
  term += n <= 1000 ? kHundredsShort[hundreds] : kHundredsLong[hundreds];
  term += kThousands[thousands];
  return term;
}

// For example, 5 gives "penta" and 12 gives "dodeca".
std::string MultiplyingPrefix(unsigned n, const StylePreset& style) {
  switch (n) {
    case 1: return "mono";
    case 2: return "di";
    case 3: return "tri";
    case 4: return "tetra";
    default: return NumericalTerm(n, style) + "a";
  }
}

std::string ComplexMultiplyingPrefix(unsigned n, const StylePreset& style) {
  switch (n) {
    case 2: return "bis";
    case 3: return "tris";
    case 4: return "tetrakis";
    default: return NumericalTerm(n, style) + "akis";
  }
}

// Only lowercase 'a' and 'o' elide; 5 before "o" gives "pent".
std::string ElidedMultiplyingPrefix(unsigned n, char next, const StylePreset& style) {
  const bool vowel = next == 'a' || next == 'o';
  switch (n) {
    case 1: return "mono";
    case 2: return "di";
    case 3: return "tri";
    case 4: return vowel ? "tetr" : "tetra";
    default: return vowel ? NumericalTerm(n, style) : NumericalTerm(n, style) + "a";
  }
}

// The bound comes from the table's own size, so atomic numbers above 103 and gaps in the table
// both give an empty string.
std::string ElementNameStem(unsigned atomicNumber) {
  if (atomicNumber >= sizeof kElementStems / sizeof kElementStems[0]) return {};
  const char* stem = kElementStems[atomicNumber];
  return stem != nullptr ? stem : std::string();
}

std::string ElementHydrideParentName(unsigned atomicNumber, unsigned bondingNumber, int charge,
                                     const StylePreset& style, bool& lambdaUsed,
                                     unsigned suffixKind) {
  // Suffix kinds above 3 would index past the four-entry ending tables.
  if (suffixKind > kHydrideYlidyne) return {};
  const HydrideStem choice = ChooseHydrideStem(atomicNumber, bondingNumber, charge, style);
  if (choice.stem == nullptr) return {};
  const unsigned v = bondingNumber;
  const unsigned s = choice.standard;
  const std::string stem = choice.stem;

  switch (charge) {
    case 0: {
      // For example, N with 3 gives "azane", and O with 2 and kind 1 gives "oxidanyl".
      if (v == s) return stem + kNeutralEndings[suffixKind];
      char lambda[32];
      // Flag 13 chooses the plain-text "lambda*5*-" form; 32 bytes hold either form for any
      // unsigned value.
      std::snprintf(lambda, sizeof lambda, style.Flag(13) ? "lambda*%u*-" : "$l^{%u}-", v);
      lambdaUsed = true;
      return lambda + stem + kNeutralEndings[suffixKind];
    }
    case -1:
      // One bond below standard gives "azanide" (N with 2), and one bond above gives "boranuide"
      // (B with 4).
      if (v + 1 == s) return stem + kAnionEndings[suffixKind];
      if (v == s + 1) return stem + kUideEndings[suffixKind];
      return {};
    case 1:
      // One bond above standard gives "azanium" (N with 4), and one bond below gives "carbanylium"
      // (C with 3).
      if (v == s + 1) return stem + kCationEndings[suffixKind];
      if (v + 1 == s) return stem + kYliumEndings[suffixKind];
      return {};
    default:
      return {};
  }
}

}  // namespace ZQIUPAC
