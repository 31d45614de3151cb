#pragma once
// Units made of one kind of atom other than a carbon chain: the one- or
// two-atom hydride of a bridge prefix ("EPOXY", "DIAZENO", ...) and the
// parent hydride chain of an element stem ("SILAN", "AZAN", ...), whose one-
// atom form takes the hydrogens and charge of its suffix (azanide, azanium,
// boranuide, silylium).

#include <memory>

#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// Builds the bridge hydride of the token and stores its two ends (the same
// atom for a one-atom bridge). A token that is no bridge prefix builds
// nothing and stores null in both.
void BuildHydrideFragment(ROVeza::ZQMolBase& mol, TokenCode token, ROVeza::ZQAtomBase** first,
                          ROVeza::ZQAtomBase** second);

// The element and standard bonding number of an element stem token, or
// false for any other token.
bool ElementStem(TokenCode stem, unsigned* element, unsigned* bonding);

// A chain of n atoms of the stem's element, each with the hydrogens of the
// chain hydride, with locant codes 1 to n; a chain of one has no locant code
// and the hydrogens and charge of the suffix. `bonding` overrides the stem's
// bonding number when not 0. A stem that is no element stem gives atoms of
// element 0 with bonding number 0.
std::unique_ptr<ParseFragment> BuildElementChain(ROVeza::ZQMolBase& mol, TokenCode stem, TokenCode suffix,
                                                 unsigned n, unsigned bonding);

}  // namespace ZQIUPAC
