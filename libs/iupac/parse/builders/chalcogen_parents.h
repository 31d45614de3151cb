#pragma once
// The chalcogen parents of the fourth parent builder: the acids, anions,
// amides, hydrazides, halides and hydrides of sulfur, selenium and tellurium,
// and the urea, semicarbazide and xanthone families with a member for each
// chalcogen from oxygen to tellurium.

#include <memory>

#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// The fragment of a chalcogen parent word; null, creating nothing, for any
// other token.
std::unique_ptr<ParseFragment> BuildChalcogenParent(ROVeza::ZQMolBase& mol, TokenCode token);

}  // namespace ZQIUPAC
