#pragma once
// What the builders of characteristic groups share: the elements of the
// replaceable atoms, their element locants (N, N', O2, S ...), the hydrogens
// a new atom starts with before its bonds consume them, and the benzene ring
// of the phenone and anilide groups, numbered 1' to 6'.

#include "iupac/locants.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

class ParseFragment;

namespace group_atoms {

inline constexpr unsigned kCarbon = 6;
inline constexpr unsigned kNitrogen = 7;
inline constexpr unsigned kOxygen = 8;
inline constexpr unsigned kSulfur = 16;
inline constexpr unsigned kSelenium = 34;
inline constexpr unsigned kTellurium = 52;

// The locant kind of N, S, Se and Te; O for every other element.
constexpr unsigned LocantKindOfElement(unsigned element) {
  switch (element) {
    case kNitrogen: return kLocantKindN;
    case kSulfur: return kLocantKindS;
    case kSelenium: return kLocantKindSe;
    case kTellurium: return kLocantKindTe;
    default: return kLocantKindO;
  }
}

// The element locant: without number (N, N', N'' by primes) or numbered by
// the group's position (N2, N2').
constexpr LocantCode ElementLocant(unsigned element, unsigned number = 0, unsigned primes = 0) {
  return MakeLocant(LocantKindOfElement(element), number, 0, primes);
}

// Carbon 4, nitrogen 3, the chalcogens 2.
constexpr unsigned StandardHydrogens(unsigned element) {
  switch (element) {
    case kCarbon: return 4;
    case kNitrogen: return 3;
    default: return 2;
  }
}

}  // namespace group_atoms

// A benzene ring bonded by its first atom to `on`: its atoms get the own
// locants 1' to 6' and become the fragment's primed slots, the fragment's
// map gets the ortho, meta and para codes on ring atoms 2 to 4 where it has
// none, and its slot array grows to 6 with empty slots 2 to 6 taking ring
// atoms 2' to 6'.
void AttachPrimedPhenyl(ROVeza::ZQMolBase& mol, ParseFragment& fragment, ROVeza::ZQAtomBase* on);

}  // namespace ZQIUPAC
