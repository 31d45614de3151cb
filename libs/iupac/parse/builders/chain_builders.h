#pragma once
// The smallest fragment builders: an unbranched carbon chain, a saturated
// carbocycle, benzene with an indicated hydrogen, an n-membered unsaturated
// carbocycle, a one-atom fragment of any element, and the turning of one
// chain bond into a (cis or trans) double bond.
//
// Each returns a new fragment that the caller owns: slot i holds the atom
// numbered i+1, which carries that number as its locant code; hydrogen
// counts are those of the parent hydride over the bonds made here.

#include <memory>

#include "iupac/parse/parse_fragment.h"

namespace ROVeza {
class ZQMolBase;
}

namespace ZQIUPAC {

// n carbons: C1 and Cn with 3 H, the others with 2 (one carbon: CH4 without
// a locant code); Ck bonded to C(k-1) with Ck as begin atom. The Greek
// locants alpha to epsilon name atoms 1 to 5, or 2 to 6 with the flag set
// (the first carbon then belongs to a characteristic group). n = 0 builds
// nothing and gives null.
std::unique_ptr<ParseFragment> BuildCarbonChain(ROVeza::ZQMolBase& mol, unsigned n, bool greek_from_second);

// n carbons with 2 H each, plain single bonds, closed by Cn-C1. Fewer than
// three carbons make no ring: nothing is built and the result is null.
std::unique_ptr<ParseFragment> BuildCycloalkane(ROVeza::ZQMolBase& mol, unsigned n);

// Six CH carbons with marked bonds; the atom numbered `position` (1 to 6)
// gets 2 H, any other value names no atom. o, m and p name C2, C3 and C4.
std::unique_ptr<ParseFragment> BuildBenzeneRing(ROVeza::ZQMolBase& mol, int position);

// n CH carbons joined by marked bonds into a ring; fewer than three make no
// ring, build nothing and give null.
std::unique_ptr<ParseFragment> BuildAromaticCarbocycle(ROVeza::ZQMolBase& mol, unsigned n);

// One atom of the element, without hydrogens or locant code.
std::unique_ptr<ParseFragment> BuildAtomFragment(ROVeza::ZQMolBase& mol, unsigned element);

// Makes the bond between the atoms numbered i and i+1 double, both ends with
// one hydrogen; a stereo value (3 cis, 4 trans) is set against the chain
// neighbours numbered i-1 and i+2. The caller passes positions whose atoms
// exist.
void SetChainDoubleBond(ParseFragment& fragment, unsigned i, unsigned stereo);

}  // namespace ZQIUPAC
