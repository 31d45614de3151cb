#pragma once
// Substituent prefixes: the group of one prefix token ("CHLORO", "NITRO",
// "TERT-BUTYL", ...) built as a separate piece of the molecule, as its parent
// hydride, with the atom that the parser bonds to the parent.
//
// The prefix table is not built yet: every token builds nothing and answers
// no atom.

#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// The attachment atom of the token's group; null (nothing created) for a
// token that names no prefix.
ROVeza::ZQAtomBase* BuildSubstituentPrefix(ROVeza::ZQMolBase& mol, TokenCode token);

}  // namespace ZQIUPAC
