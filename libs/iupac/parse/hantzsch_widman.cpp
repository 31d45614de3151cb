// Hantzsch-Widman names of heteromonocycles of 3 to 10 atoms: located and
// multiplied element prefixes ("1,3,5-TRIAZ", "OXA", "THI"), a stem for the
// ring size and saturation ("IRAN", "OL", "INE", "EPANE" ...) and an optional
// "BENZO" fused on the last two ring atoms. The parts are not words of the
// token table, so the name is read byte by byte from the normalised text.

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "chem/model/atom_base.h"
#include "chem/model/graph_handles.h"
#include "chem/model/mol_base.h"
#include "iupac/locants.h"
#include "iupac/parse/builders/fragment_primitives.h"
#include "iupac/parse/name_parser.h"
#include "iupac/parse/ring_names.h"

namespace ZQIUPAC {

using ROVeza::ZQAtomBase;

namespace {

// The largest ring, and the bound on the locants and element groups read.
constexpr unsigned kMaxRing = 10;

bool IsDigit1To9(char c) { return c >= '1' && c <= '9'; }

// What a stem asks of the text right after it.
enum class StemRule : std::uint8_t {
  kNone,
  kAluminium,  // "IN" skipped unless "INAN" or "ININ" follows
  kArsenic,    // "EN" skipped; an "IN" not followed by "AN" or "IN" fails
  kGermanium,  // "ANIN" continues at its "IN"
  kPhosphorus, // "OR" skipped; otherwise the arsenic "IN" rule
  kAntimony,   // the arsenic "IN" rule
  // The halogens take the arsenic "IN" rule as well: their unsaturated
  // six-membered ring ends in "ININ", and "FLUORINE", "CHLORINE", "BROMINE"
  // and "IODINE" name the elements.
  kHalogen,
  kNoInyl,     // not a ring as the first group when "INYL" follows
};

// element is the atomic number. An elided stem ("Z", "RS", "LUM", "NTIMON") is tried only right
// after a multiplier or a previous group has taken the vowel before it, as in "TETRAZ" or "OXAZ".
struct HwStem {
  const char* text;
  std::uint8_t element;
  bool elided;
  StemRule rule;
};

constexpr HwStem kHwStems[] = {
    {"ALUM", 13, false, StemRule::kAluminium}, {"LUM", 13, true, StemRule::kAluminium},
    {"ANTIMON", 51, false, StemRule::kNone},   {"NTIMON", 51, true, StemRule::kNone},
    {"ARS", 33, false, StemRule::kArsenic},    {"RS", 33, true, StemRule::kArsenic},
    {"AZ", 7, false, StemRule::kNone},         {"Z", 7, true, StemRule::kNone},
    {"BISM", 83, false, StemRule::kNone},      {"BOR", 5, false, StemRule::kNone},
    {"BROM", 35, false, StemRule::kHalogen},      {"CHLOR", 17, false, StemRule::kHalogen},
    {"FLUOR", 9, false, StemRule::kHalogen},      {"GALL", 31, false, StemRule::kNone},
    {"GERM", 32, false, StemRule::kGermanium}, {"INDIG", 49, false, StemRule::kNone},
    {"IOD", 53, false, StemRule::kHalogen},       {"MERCUR", 80, false, StemRule::kNone},
    {"OX", 8, false, StemRule::kNone},         {"PHOSPH", 15, false, StemRule::kPhosphorus},
    {"PLUMB", 82, false, StemRule::kNone},     {"SELEN", 34, false, StemRule::kNoInyl},
    {"SIL", 14, false, StemRule::kNone},       {"STIB", 51, false, StemRule::kAntimony},
    {"STANN", 50, false, StemRule::kNone},     {"TELLUR", 52, false, StemRule::kNoInyl},
    {"THALL", 81, false, StemRule::kNone},     {"THI", 16, false, StemRule::kNone},
};

struct SizeStem {
  const char* text;
  std::uint8_t size;
  bool saturated;
};

// Longer forms before the shorter ones they begin with.
constexpr SizeStem kSizeStems[] = {
    {"IRIDIN", 3, true}, {"IRAN", 3, true},  {"IREN", 3, false},  {"IRIN", 3, false},
    {"ETIDIN", 4, true}, {"ETAN", 4, true},  {"ET", 4, false},    {"OLIDIN", 5, true},
    {"OLAN", 5, true},   {"OL", 5, false},   {"INAN", 6, true},   {"ININ", 6, false},
    {"IN", 6, false},    {"EPAN", 7, true},  {"EPIN", 7, false},  {"OCAN", 8, true},
    {"OCIN", 8, false},  {"ONAN", 9, true},  {"ONIN", 9, false},  {"ECAN", 10, true},
    {"ECIN", 10, false},
};

// Whether the text after a ring-size stem belongs to another word.
bool ExcludedAfterStem(const char* stem, const char* after) {
  // "IN" is refused before "IC", before "ATE", or before an "O" that does not open a bracket;
  // "OCIN", "OLAN" and "OL" are refused before the listed letters. In "OXAZINE" the "E" after "IN"
  // passes.
  if (std::strcmp(stem, "IN") == 0)
    return (*after == 'O' && after[1] != '[') || TextStartsWith(after, "IC") || TextStartsWith(after, "ATE");
  if (std::strcmp(stem, "OCIN") == 0)
    return TextStartsWith(after, "CHO") || TextStartsWith(after, "NAM") || TextStartsWith(after, "NOL");
  if (std::strcmp(stem, "OLAN") == 0) return TextStartsWith(after, "THA");
  if (std::strcmp(stem, "OL") == 0)
    return TextStartsWith(after, "EAD") || TextStartsWith(after, "ITH") || TextStartsWith(after, "UTE");
  return false;
}

// The multiplier of an element group: its value with p moved past it (and
// `elided` set after a consumed "A"), 1 with nothing read, or 0 when a
// multiplier is followed by a letter that no element prefix can start.
unsigned ReadGroupMultiplier(const char*& p, bool& elided) {
  static constexpr struct {
    const char* text;
    unsigned value;
  } kLong[] = {{"TETR", 4}, {"PENT", 5}, {"HEX", 6}, {"HEPT", 7}, {"OCT", 8}, {"NON", 9}, {"DEC", 10}};
  // The first long multiplier that matches decides. "TETRA" takes its "A" and marks the next stem
  // as elided, so "TETRAZ" reads 4 and then "Z". Before "I" or "O" nothing is taken, and any other
  // letter gives 0. "DI" and "TRI" never elide, so "TRIAZ" reads 3 and then the full "AZ".
  for (const auto& m : kLong) {
    if (!TextStartsWith(p, m.text)) continue;
    const char* after = p + std::strlen(m.text);
    if (*after == 'A') {
      p = after + 1;
      elided = true;
      return m.value;
    }
    if (*after == 'I' || *after == 'O') {
      p = after;
      elided = false;
      return m.value;
    }
    return 0;
  }
  if (TextStartsWith(p, "DI")) {
    p += 2;
    elided = false;
    return 2;
  }
  if (TextStartsWith(p, "TRI")) {
    p += 3;
    elided = false;
    return 3;
  }
  // With no multiplier, elided keeps what the previous group left.
  return 1;
}

const HwStem* ReadElementStem(const char*& p, bool elided) {
  // The stems by initial letter, so that a word tries only its own few.
  static const auto byInitial = [] {
    std::array<std::vector<const HwStem*>, 26> table;
    // Within one initial the stems keep their table order, and the first that matches wins.
    for (const HwStem& stem : kHwStems) table[static_cast<unsigned>(stem.text[0] - 'A')].push_back(&stem);
    return table;
  }();
  if (*p < 'A' || *p > 'Z') return nullptr;
  for (const HwStem* candidate : byInitial[static_cast<unsigned>(*p - 'A')]) {
    const HwStem& stem = *candidate;
    if (stem.elided && !elided) continue;
    if (TextStartsWith(p, stem.text)) {
      p += std::strlen(stem.text);
      return &stem;
    }
  }
  return nullptr;
}

// Elements whose stem may take "AN" for a saturated six-membered ring ("OXAN", "THIAN"); for any
// other element the name is refused.
bool SixRingAnElement(unsigned element) {
  return element == 8 || element == 16 || element == 34 || element == 52 || element == 83;
}

// Hydrogens of a ring atom from its element group, bonding number and the
// ring's saturation.
unsigned RingAtomHydrogens(unsigned element, int b, bool unsaturated) {
  // b is the bonding number, 0 when none was given. The listed group 13 and 15 elements get b - 3
  // above 3 in an unsaturated ring. In a saturated ring they get 1 without a bonding number,
  // otherwise b - 2 above 2. Group 14 works alike but with 1 unsaturated and 2 saturated for b =
  // 0. All others get b - 2 above 2, so sulfur with bonding number 4 has 2 hydrogens and oxygen
  // none.
  switch (element) {
    case 5: case 7: case 13: case 15: case 31: case 33: case 49: case 51: case 81: case 83:
      if (unsaturated) return b <= 3 ? 0 : static_cast<unsigned>(b - 3);
      if (b == 0) return 1;
      return b <= 2 ? 0 : static_cast<unsigned>(b - 2);
    case 6: case 14: case 32: case 50: case 82:
      if (unsaturated) return b == 0 ? 1 : (b <= 3 ? 0 : static_cast<unsigned>(b - 3));
      if (b == 0) return 2;
      return b <= 2 ? 0 : static_cast<unsigned>(b - 2);
    default:
      return b <= 2 ? 0 : static_cast<unsigned>(b - 2);
  }
}

// Elements with an element locant kind of their own; 0 means the atom gets no element locant.
unsigned ElementLocantKind(unsigned element) {
  switch (element) {
    case 7: return kLocantKindN;
    case 15: return kLocantKindP;
    case 16: return kLocantKindS;
    case 33: return 0x07;
    case 34: return kLocantKindSe;
    case 52: return kLocantKindTe;
    default: return 0;
  }
}

}  // namespace

std::unique_ptr<ParseFragment> BuildHantzschWidmanRing(const int* bondingNumbers, ROVeza::ZQMolBase& mol,
                                                        bool benzo, bool unsaturated, unsigned size,
                                                        const int* elements) {
  // With benzo there are two more slots: the four benzene carbons take numbers size - 1 to size +
  // 2, and the two fusion atoms move to lettered locants.
  auto fragment = std::make_unique<ParseFragment>(benzo ? size + 2 : size);
  ZQAtomBase* ring[kMaxRing] = {};
  for (unsigned i = 1; i <= size; ++i) {
    const auto element = static_cast<unsigned>(elements[i - 1]);
    ZQAtomBase* atom = mol.NewAtom(element);
    atom->SetIntType(static_cast<int>(PlainLocant(i)));
    if (unsaturated) atom->SetAromatic(true);
    atom->SetImplicitHCount(RingAtomHydrogens(element, bondingNumbers[i - 1], unsaturated));
    fragment->atoms[i - 1] = atom;
    ring[i - 1] = atom;
    // Each atom of a kind gets a numbered element locant. The first nitrogen also becomes
    // nitrogenAtom, and the first atom of any other kind gets the bare kind code. In a
    // 1,3-dithiole the sulfur at 1 gets the bare S code and S1, and the one at 3 gets only S3.
    if (const unsigned kind = ElementLocantKind(element); kind != 0) {
      if (element == 7) {
        if (fragment->nitrogenAtom == nullptr) fragment->nitrogenAtom = atom;
      } else if (!fragment->HasLocant(MakeLocant(kind, 0))) {
        fragment->SetLocant(MakeLocant(kind, 0), atom);
      }
      fragment->SetLocant(MakeLocant(kind, i), atom);
    }
  }
  auto bond = [&](ZQAtomBase* a, ZQAtomBase* b, bool aromatic) {
    if (aromatic)
      NewAromaticBond(mol, a, b);
    else
      mol.NewBond(a, b, 1);
  };
  // Makes bonds 1-2 up to (size - 2)-(size - 1), then size-1. The bond between the last two atoms
  // is made apart because with benzo it is shared with the benzene ring and aromatic even in a
  // saturated ring.
  for (unsigned i = 2; i < size; ++i) bond(ring[i - 2], ring[i - 1], unsaturated);
  bond(ring[size - 1], ring[0], unsaturated);
  bond(ring[size - 2], ring[size - 1], unsaturated || benzo);
  if (!benzo) return fragment;

  ZQAtomBase* const fusedFirst = ring[size - 2];
  ZQAtomBase* const fusedLast = ring[size - 1];
  fusedFirst->SetImplicitHCount(0);
  fusedLast->SetImplicitHCount(0);
  ZQAtomBase* previous = fusedFirst;
  // For size 6 the chain 5, 6, 7, 8 runs from ring atom 5 to ring atom 6 and overwrites their
  // slots. Those two atoms then become number 4 letter 1 and number 8 letter 1.
  for (unsigned number = size - 1; number <= size + 2; ++number) {
    ZQAtomBase* atom = mol.NewAtom(6);
    atom->SetIntType(static_cast<int>(PlainLocant(number)));
    atom->SetAromatic(true);
    atom->SetImplicitHCount(1);
    fragment->atoms[number - 1] = atom;
    NewAromaticBond(mol, previous, atom);
    previous = atom;
  }
  NewAromaticBond(mol, previous, fusedLast);
  const LocantCode first = MakeLocant(kLocantKindPlain, size - 2, 1);
  const LocantCode last = MakeLocant(kLocantKindPlain, size + 2, 1);
  fusedFirst->SetIntType(static_cast<int>(first));
  fusedLast->SetIntType(static_cast<int>(last));
  fragment->SetLocant(first, fusedFirst);
  fragment->SetLocant(last, fusedLast);
  return fragment;
}

int NameParser::ParseHantzschWidmanName(ROVeza::ZQMolBase& mol, bool fusion) {
  if (state == 2 || scope->multiplier != 1) return 0;
  const char* p = lexer.GetCursor();
  bool benzo = false;
  // p is moved onto the "[" so that the bracketed locants are read below.
  if (TextStartsWith(p, "BENZO[")) {
    benzo = true;
    p += 5;
  }

  unsigned locantCount = 0;
  unsigned locants[kMaxRing] = {};
  int bonding[kMaxRing] = {};
  if (*p == '[' || IsDigit1To9(*p)) {
    // Bracketed locants end with "]" and bare ones with "-". Each locant is 1 to 10, followed by
    // any bonding number ParseBondingNumber reads, and an eleventh locant refuses the name.
    const char closer = *p == '[' ? ']' : '-';
    if (*p == '[') ++p;
    for (;;) {
      if (locantCount == kMaxRing) return 0;
      if (p[0] == '1' && p[1] == '0') {
        locants[locantCount] = 10;
        p += 2;
      } else if (IsDigit1To9(*p)) {
        locants[locantCount] = static_cast<unsigned>(*p - '0');
        ++p;
      } else {
        return 0;
      }
      bonding[locantCount] = ParseBondingNumber(p);
      ++locantCount;
      if (*p != ',') break;
      ++p;
    }
    if (*p != closer) return 0;
    ++p;
  }

  if (TextStartsWith(p, "BENZ")) {
    if (benzo) return 0;
    benzo = true;
    p += 4;
    // The "O" of "BENZO" is dropped unless it starts "OX", so "BENZOTHIAZOLE" continues at
    // "THIAZOLE" and "BENZOXAZOLE" at "OXAZOLE".
    if (*p == 'O' && p[1] != 'X') ++p;
  }

  struct Group {
    unsigned count;
    unsigned element;
  };
  Group groups[kMaxRing] = {};
  unsigned groupCount = 0;
  unsigned total = 0;
  unsigned size = 0;
  bool saturated = false;
  bool elided = false;
  for (;;) {
    const unsigned g = ReadGroupMultiplier(p, elided);
    if (g == 0) return 0;
    const HwStem* stem = ReadElementStem(p, elided);
    if (stem == nullptr) return 0;
    switch (stem->rule) {
      case StemRule::kAluminium:
        if (TextStartsWith(p, "IN") && !TextStartsWith(p, "INAN") && !TextStartsWith(p, "ININ")) p += 2;
        break;
      case StemRule::kPhosphorus:
        if (TextStartsWith(p, "OR")) {
          p += 2;
          break;
        }
        [[fallthrough]];
      case StemRule::kArsenic:
        if (stem->rule == StemRule::kArsenic && TextStartsWith(p, "EN")) {
          p += 2;
          break;
        }
        [[fallthrough]];
      case StemRule::kAntimony:
      case StemRule::kHalogen:
        if (TextStartsWith(p, "IN") && !TextStartsWith(p, "INAN") && !TextStartsWith(p, "ININ")) return 0;
        break;
      case StemRule::kGermanium:
        if (TextStartsWith(p, "ANIN")) p += 2;
        break;
      case StemRule::kNoInyl:
        if (groupCount == 0 && TextStartsWith(p, "INYL")) return 0;
        break;
      case StemRule::kNone:
        break;
    }
    bool more = false;
    // After a stem, "AN" ends the name as a saturated six-membered ring unless the text is "ANON".
    // A lone "A" is elided into a next group, and "OX" starts a next group directly. Anything else
    // must be a ring-size stem.
    if (p[0] == 'A' && p[1] == 'N' && !TextStartsWith(p + 1, "NON")) {
      if (!SixRingAnElement(stem->element)) return 0;
      const char* after = p + 2;
      if (TextStartsWith(after, "APH") || TextStartsWith(after, "THE") || TextStartsWith(after, "THO") ||
          TextStartsWith(after, "THR"))
        return 0;
      size = 6;
      saturated = true;
      p = after;
    } else if (*p == 'A') {
      ++p;
      elided = true;
      more = true;
    } else if (TextStartsWith(p, "OX")) {
      elided = false;
      more = true;
    } else {
      const SizeStem* found = nullptr;
      for (const SizeStem& s : kSizeStems) {
        if (TextStartsWith(p, s.text)) {
          found = &s;
          break;
        }
      }
      if (found == nullptr) return 0;
      p += std::strlen(found->text);
      if (ExcludedAfterStem(found->text, p)) return 0;
      size = found->size;
      saturated = found->saturated;
    }
    total += g;
    if (total > kMaxRing || groupCount == kMaxRing) return 0;
    groups[groupCount++] = {g, stem->element};
    if (!more) break;
  }
  if (total > size) return 0;

  unsigned order[kMaxRing] = {};
  int orderBonding[kMaxRing] = {};
  if (locantCount == 1) {
    // A single locant fits only a single heteroatom, and it must carry a bonding number unless
    // benzo is fused.
    if (total != 1 || (bonding[0] == 0 && !benzo)) return 0;
    order[0] = locants[0];
    orderBonding[0] = bonding[0];
  } else if (locantCount == 0) {
    // Without locants the heteroatoms take 1, 2, 3 and so on. In a five-membered ring, one O or S
    // followed by one N puts the N at 3, so "OXAZOLE" reads as 1,3.
    for (unsigned i = 0; i < total; ++i) order[i] = i + 1;
    if (size == 5 && groupCount == 2 && groups[0].count == 1 && groups[1].count == 1 &&
        (groups[0].element == 8 || groups[0].element == 16) && groups[1].element == 7)
      order[1] = 3;
  } else {
    // Otherwise there must be one locant per heteroatom, used in the order the groups are read.
    if (locantCount != total) return 0;
    for (unsigned i = 0; i < total; ++i) {
      order[i] = locants[i];
      orderBonding[i] = bonding[i];
    }
  }

  int elements[kMaxRing];
  int bondingNumbers[kMaxRing] = {};
  for (int& e : elements) e = 6;
  unsigned next = 0;
  // Groups fill their positions in reading order, so "1,3,5-TRIAZINE" puts N at 1, 3 and 5 of six.
  // A position outside the ring or one taken twice refuses the name.
  for (unsigned gi = 0; gi < groupCount; ++gi) {
    for (unsigned k = 0; k < groups[gi].count; ++k, ++next) {
      const unsigned position = order[next];
      if (position < 1 || position > size || elements[position - 1] != 6) return 0;
      elements[position - 1] = static_cast<int>(groups[gi].element);
      bondingNumbers[position - 1] = orderBonding[next];
    }
  }
  // The benzene ring is fused on the last two ring atoms, so both must be carbon.
  if (benzo && (elements[size - 2] != 6 || elements[size - 1] != 6)) return 0;

  const bool unsaturated = !saturated;
  // A fusion prefix: the connecting "O", or the descriptor directly where
  // that "O" is elided before a vowel ("[1,2,4]TRIAZIN[5,6-B]INDOLE").
  if (fusion && unsaturated && (*p == 'O' || *p == '[')) {
    // The prefix ring is built in a private molecule, with the cursor past the connecting "O" or
    // on the bracket. When ParseFusionName gives 0, the cursor goes back and the text is read as a
    // plain ring.
    const char* const start = lexer.GetCursor();
    ROVeza::ZQGraphMol work(1u);
    lexer.SetCursor(*p == 'O' ? p + 1 : p);
    std::unique_ptr<ParseFragment> prefix =
        BuildHantzschWidmanRing(bondingNumbers, *work, benzo, unsaturated, size, elements);
    if (const int k = ParseFusionName(*work, *prefix); k != 0) return k;
    lexer.SetCursor(start);
  }
  // A final "E", as in "OXAZOLE", belongs to the name.
  if (*p == 'E') ++p;
  lexer.SetCursor(p);
  assemblyFragment.reset();
  assemblyFragment = BuildHantzschWidmanRing(bondingNumbers, mol, benzo, unsaturated, size, elements);
  return unsaturated || benzo ? 2 : 1;
}

}  // namespace ZQIUPAC
