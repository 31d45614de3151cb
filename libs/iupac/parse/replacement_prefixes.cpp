// Skeletal replacement ("a") prefixes: "2-OXA", "1,3-DIAZA", "SILA",
// "1-AZONIA", "1LAMBDA4-THIA". They are read byte by byte from the
// normalised name, because their element stems are not words of the token
// table, and applied to a built carbon skeleton afterwards.

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "iupac/locants.h"
#include "iupac/parse/attachment_selection.h"
#include "iupac/parse/ring_names.h"
#include "system/iterator.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;
using ROVeza::ZQBondBase;

namespace {

// Pairs a stem's text with the atomic number it replaces a carbon by; an elided entry is the stem
// without its leading "A", matched only after a multiplier of four or more locants, where the
// multiplier's own final "A" has been read.
struct ElementStem {
  const char* text;
  std::uint8_t element;
  bool elided;  // the element's initial "A" merged with a multiplier's
};

// Every element that a replacement prefix names. No stem is a prefix of
// another except "UR" (elided gold) of "URAN", which the reader settles.
constexpr ElementStem kStems[] = {
    {"ACTIN", 89, false},  {"CTIN", 89, true},      {"ALUMIN", 13, false},   {"LUMIN", 13, true},
    {"AMERIC", 95, false}, {"MERIC", 95, true},     {"ARGENT", 47, false},   {"RGENT", 47, true},
    {"ARS", 33, false},    {"RS", 33, true},        {"ASTAT", 85, false},    {"STAT", 85, true},
    {"AUR", 79, false},    {"UR", 79, true},        {"AZ", 7, false},        {"Z", 7, true},
    {"BAR", 56, false},    {"BERKEL", 97, false},   {"BERYLL", 4, false},    {"BISM", 83, false},
    {"BOR", 5, false},     {"BROM", 35, false},     {"CADM", 48, false},     {"CALC", 20, false},
    {"CALIFORN", 98, false}, {"CARB", 6, false},    {"CER", 58, false},      {"CHLOR", 17, false},
    {"CHROM", 24, false},  {"COBALT", 27, false},   {"CUPR", 29, false},     {"CUR", 96, false},
    {"DYSPROS", 66, false}, {"EINSTEIN", 99, false}, {"ERB", 68, false},     {"EUROP", 63, false},
    {"FERM", 100, false},  {"FERR", 26, false},     {"FLUOR", 9, false},     {"GADOLIN", 64, false},
    {"GALL", 31, false},   {"GERM", 32, false},     {"HAFN", 72, false},     {"HOLM", 67, false},
    {"IND", 49, false},    {"IOD", 53, false},      {"IRID", 77, false},     {"LUTET", 71, false},
    {"MAGNES", 12, false}, {"MANGAN", 25, false},   {"MENDELEV", 101, false}, {"MERCUR", 80, false},
    {"MOLYBD", 42, false}, {"NEODYM", 60, false},   {"NEPTUN", 93, false},   {"NICKEL", 28, false},
    {"NIOB", 41, false},   {"NOBEL", 102, false},   {"OSM", 76, false},      {"OX", 8, false},
    {"PALLAD", 46, false}, {"PHOSPH", 15, false},   {"PLATIN", 78, false},   {"PLUMB", 82, false},
    {"PLUTON", 94, false}, {"POLON", 84, false},    {"PRASEODYM", 59, false}, {"PROMETH", 61, false},
    {"PROTACTIN", 91, false}, {"RAD", 88, false},   {"RHEN", 75, false},     {"RHOD", 45, false},
    {"RUTHEN", 44, false}, {"SAMAR", 62, false},    {"SCAND", 21, false},    {"SELEN", 34, false},
    {"SIL", 14, false},    {"STANN", 50, false},    {"STIB", 51, false},     {"STRONT", 38, false},
    {"TANTAL", 73, false}, {"TECHNET", 43, false},  {"TELLUR", 52, false},   {"TERB", 65, false},
    {"THALL", 81, false},  {"THI", 16, false},      {"THOR", 90, false},     {"THUL", 69, false},
    {"TITAN", 22, false},  {"TUNGST", 74, false},   {"URAN", 92, false},     {"VANAD", 23, false},
    {"YTTERB", 70, false}, {"YTTR", 39, false},     {"ZINC", 30, false},     {"ZIRCON", 40, false},
};

// Multiplying prefixes of 2 to 12 locants; those from TETRA on end in "A".
constexpr const char* kMultipliers[] = {"DI",   "TRI",  "TETRA", "PENTA", "HEXA",   "HEPTA",
                                        "OCTA", "NONA", "DECA",  "UNDECA", "DODECA"};

bool IsDigit1To9(char c) { return c >= '1' && c <= '9'; }

// The stem at p (elided forms only after a multiplier ending in "A"); moves
// p past it.
int ReadStem(const char*& p, bool elided) {
  // A lone "Z" after such a multiplier is taken at once, as in "1,2,3,4-TETRAZA" where "TETRA"
  // already consumed the "A"; the table's elided "Z" entry would give the same result.
  if (elided && *p == 'Z') {
    ++p;
    return 7;
  }
  // The stems by initial letter, so that a word tries only its own few.
  static const auto byInitial = [] {
    std::array<std::vector<const ElementStem*>, 26> table;
    for (const ElementStem& stem : kStems) table[static_cast<unsigned>(stem.text[0] - 'A')].push_back(&stem);
    return table;
  }();
  // Any byte outside 'A' to 'Z' fails here, which also keeps the bucket index within 0 to 25.
  if (*p < 'A' || *p > 'Z') return 0;
  for (const ElementStem* candidate : byInitial[static_cast<unsigned>(*p - 'A')]) {
    const ElementStem& stem = *candidate;
    if (stem.elided && !elided) continue;
    // The elided "UR" would swallow the start of "URAN", leaving "AN" to be misread as an ending;
    // skipping it lets the unelided "URAN" entry later in the bucket match.
    if (stem.elided && stem.element == 79 && TextStartsWith(p, "URAN")) continue;
    if (TextStartsWith(p, stem.text)) {
      p += std::strlen(stem.text);
      return stem.element;
    }
  }
  return 0;
}

// The ending after a stem: its kind, or -1.
int ReadEnding(const char*& p) {
  // Longer endings are tried before the bare "A", or "ANYLIA" would end at "A" and leave "NYLIA"
  // unread. Kinds 1 and 3 make the atom positive, kinds 2 and 4 make it negative, and kind 0
  // changes no charge.
  if (TextStartsWith(p, "ANYLIA")) return p += 6, 3;
  if (TextStartsWith(p, "ANIDA")) return p += 5, 4;
  if (TextStartsWith(p, "ANUIDA")) return p += 6, 2;
  if (*p == 'A') return p += 1, 0;
  if (TextStartsWith(p, "ONIA")) return p += 4, 1;
  return -1;
}

// One locant: a number without a leading zero that fits 16 bits.
bool ReadLocant(const char*& p, LocantCode& locant) {
  // A leading zero ends the read; "70000" fails on its fifth digit once the value passes 0xffff.
  if (!IsDigit1To9(*p)) return false;
  std::uint32_t value = 0;
  while (*p >= '0' && *p <= '9') {
    value = value * 10 + static_cast<std::uint32_t>(*p - '0');
    if (value > 0xffff) return false;
    ++p;
  }
  locant = PlainLocant(value);
  return true;
}

// Returns the default valence used for the replaced atom, or 0 for an element not listed here;
// with 0 and no bonding number, the atom gets no implicit hydrogens.
unsigned ReplacementValence(unsigned element) {
  switch (element) {
    case 5: case 7: case 13: case 15: case 31: case 33: case 49: case 51: case 81: case 83:
      return 3;
    case 8: case 16: case 34: case 52: case 80:
      return 2;
    case 9: case 17: case 35: case 53: case 85:
      return 1;
    case 14: case 32: case 50: case 82:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

// Reads an optional lambda marker, then one digit 1 to 9, bare or wrapped as "^{d}", "*d*", "~d~"
// or "^d". When no digit follows, it returns 0 and leaves p where it was, so a marker on its own
// is not consumed; "LAMBDA4-" returns 4 with p at "-".
int ParseBondingNumber(const char*& p) {
  static constexpr const char* kMarkers[] = {"$L", "${L}", "&LAMBDA;", "&#955;", "&#X3BB;", ".LAMBDA.",
                                             "LAMBDA", "\\U03BB", "\xCE\xBB"};
  const char* q = p;
  for (const char* marker : kMarkers) {
    if (TextStartsWith(q, marker)) {
      q += std::strlen(marker);
      break;
    }
  }
  auto digitAt = [](const char* at) { return IsDigit1To9(*at) ? *at - '0' : 0; };
  int d = 0;
  std::size_t length = 0;
  // "^{d}" is tested before "^d"; only one digit is read, so "^12" yields 1.
  if (q[0] == '^' && q[1] == '{' && digitAt(q + 2) && q[3] == '}') {
    d = digitAt(q + 2), length = 4;
  } else if (q[0] == '*' && digitAt(q + 1) && q[2] == '*') {
    d = digitAt(q + 1), length = 3;
  } else if (q[0] == '~' && digitAt(q + 1) && q[2] == '~') {
    d = digitAt(q + 1), length = 3;
  } else if (q[0] == '^' && digitAt(q + 1)) {
    d = digitAt(q + 1), length = 2;
  } else if (digitAt(q)) {
    d = digitAt(q), length = 1;
  }
  if (d == 0) return 0;
  p = q + length;
  return d;
}

// Reads a run of groups such as "2-OXA-1,3-DIAZA". It returns a pointer past the last complete
// group, or the start g of a malformed group. Records of groups read before the failure stay in
// list.
const char* ParseReplacementPrefixes(const char* text, std::vector<ReplacementPrefix>& list) {
  const char* p = text;
  for (bool first = true;; first = false) {
    const char* const g = p;
    std::vector<std::pair<LocantCode, int>> locants;
    const bool located = IsDigit1To9(*p);
    if (located) {
      for (;;) {
        LocantCode locant = 0;
        if (!ReadLocant(p, locant)) return g;
        locants.emplace_back(locant, ParseBondingNumber(p));
        if (*p != ',') break;
        ++p;
      }
      if (*p != '-') return g;
      ++p;
    } else if (first) {
      locants.emplace_back(PlainLocant(1), 0);
    } else {
      return g;
    }
    bool elided = false;
    if (locants.size() > 1) {
      // The cap of 12 matches kMultipliers, which covers 2 to 12 locants: three locants index
      // entry 1, "TRI".
      if (locants.size() > 12) return g;
      const char* multiplier = kMultipliers[locants.size() - 2];
      if (!TextStartsWith(p, multiplier)) return g;
      p += std::strlen(multiplier);
      elided = locants.size() >= 4;
    }
    const int element = ReadStem(p, elided);
    if (element == 0) return g;
    const int ending = ReadEnding(p);
    if (ending < 0) return g;
    // Every locant gets its own record, carrying the group's element and ending and that locant's
    // own bonding number.
    for (const auto& [locant, bonding] : locants) list.push_back({element, locant, ending, bonding});
    // A group without a following "-" ends the run; with one, the dash is consumed and the next
    // group must begin with locants.
    if (*p != '-') return p;
    ++p;
    if (!located) return p;
  }
}

// Replaces each listed atom in order and returns false at the first locant that is missing or not
// carbon, leaving earlier atoms already changed.
bool ApplyReplacementPrefixes(ParseFragment& fragment, const std::vector<ReplacementPrefix>& list,
                              std::vector<ZQAtomBase*>* givenBonding) {
  for (const ReplacementPrefix& record : list) {
    ZQAtomBase* atom = fragment.FindAtom(record.locant);
    if (atom == nullptr || atom->GetAtomicNumber() != 6) return false;
    unsigned v = ReplacementValence(static_cast<unsigned>(record.element));
    // An explicit bonding number replaces the default valence only where
    // IsOutsideBoronToHalogenGroups is false for the element.
    if (record.bondingNumber != 0 && !IsOutsideBoronToHalogenGroups(static_cast<unsigned>(record.element)))
      v = static_cast<unsigned>(record.bondingNumber);
    switch (record.endingKind) {
      case 1: case 3: atom->SetFormalCharge(1); break;
      case 2: case 4: atom->SetFormalCharge(-1); break;
      default: break;
    }
    if (v != 0) {
      // Kinds 1 and 2 add one to the valence and kinds 3 and 4 remove one: "1-AZONIA" on a
      // nitrogen gives 3 + 1 = 4.
      if (record.endingKind == 1 || record.endingKind == 2) ++v;
      if (record.endingKind == 3 || record.endingKind == 4) --v;
    }
    unsigned s = 0;
    bool aromatic = false;
    // Bond orders are summed, and any number of aromatic bonds adds just one to the sum.
    for (ZQSystem::ZQIterHolder<ZQBondBase> bond(atom->IterBonds()); bond; ++bond) {
      s += bond->GetOrder();
      aromatic = aromatic || bond->IsAromatic();
    }
    if (aromatic) ++s;
    // The count is clamped at zero: "2-OXA" on a carbon with two single bonds gives v = 2 and s =
    // 2, so 0 hydrogens.
    atom->SetImplicitHCount(v > s ? v - s : 0);
    atom->SetAtomicNumber(static_cast<unsigned>(record.element));
    // Only atoms whose bonding number was written in the name are reported, and only if the caller
    // passed a list.
    if (givenBonding != nullptr && record.bondingNumber != 0) givenBonding->push_back(atom);
  }
  return true;
}

}  // namespace ZQIUPAC
