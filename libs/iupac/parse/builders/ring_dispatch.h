#pragma once
// The named ring-system dispatch: the ring system of a ring-name token
// (parent stems, fusion prefixes, older and alternative names), built with
// its heteroatoms, indicated hydrogen, charges, element locants and special
// slots.
//
// The dispatch table is not built yet: every token answers no fragment and
// nothing is created.

#include <cstdint>
#include <memory>

#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// A new fragment owned by the caller, or null (nothing created) for a token
// without a row. `position` is the indicated hydrogen of the name: 0, a
// plain number or a locant code.
std::unique_ptr<ParseFragment> BuildNamedRingSystem(ROVeza::ZQMolBase& mol, TokenCode token, std::uint32_t position);

}  // namespace ZQIUPAC
