#pragma once
// Substituent prefixes: the group of one prefix token ("CHLORO", "NITRO",
// "TERT-BUTYL", ...) built as a separate piece of the molecule, as its parent
// hydride, with the atom that the parser bonds to the parent.
//
// Most groups are laid down from a skeleton compiled from
// data/substituent_prefixes.md; a few are taken from a parent that the parent
// dispatch or the ring-system dispatch builds (piperidino, the cumenyls,
// thiomorpholino), whose fragment is destroyed once the atom is taken.

#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// The attachment atom of the token's group; null (nothing created) for a
// token that names no prefix, and for a parent-derived group whose parent
// builder gives no fragment.
ROVeza::ZQAtomBase* BuildSubstituentPrefix(ROVeza::ZQMolBase& mol, TokenCode token);

}  // namespace ZQIUPAC
