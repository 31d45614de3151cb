#pragma once
// Retained names of benzene derivatives: a benzene ring with one group at a
// ring position (aniline, toluene, phenol, ...) and the names with two groups
// whose relative position an o, m or p prefix gives (toluidine, xylene,
// cresol, ...).
//
// The row tables are not built yet: every token answers no fragment and
// nothing is created.

#include <memory>

#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// Benzene with the token's group at ring position k (1 to 6); null for a
// token without a row.
std::unique_ptr<ParseFragment> BuildSubstitutedBenzene(ROVeza::ZQMolBase& mol, TokenCode token, unsigned k);

// The two-group derivative of the token with its second group at position k
// (2, 3 or 4 for ortho, meta and para); null for a token without a row.
std::unique_ptr<ParseFragment> BuildRingDerivative(ROVeza::ZQMolBase& mol, TokenCode token, unsigned k);

}  // namespace ZQIUPAC
