#pragma once
// Retained names of benzene derivatives: a benzene ring with one group at a
// ring position (aniline, toluene, phenol, ...) and the names with two groups
// whose relative position an o, m or p prefix gives (toluidine, xylene,
// cresol, ...).
//
// The ring is the benzene builder's (C1 to C6 in slots 1 to 6, marked bonds,
// o, m and p); groups are joined with BondAtoms. A token without a row or a
// position outside 1 to 6 builds nothing and gives null.

#include <memory>

#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// Benzene with the token's group at ring position k (1 to 6); null for a
// token without a row or k outside 1 to 6. The toluene and cumene rows put
// the substituent carbon into slot k, so the plain locant k selects it.
std::unique_ptr<ParseFragment> BuildSubstitutedBenzene(ROVeza::ZQMolBase& mol, TokenCode token, unsigned k);

// The two-group derivative of the token with its second group at position k
// (2, 3 or 4 for ortho, meta and para); null for a token without a row or k
// outside 1 to 6. Picoline is null while the ring-system dispatch gives no
// pyridine.
std::unique_ptr<ParseFragment> BuildRingDerivative(ROVeza::ZQMolBase& mol, TokenCode token, unsigned k);

}  // namespace ZQIUPAC
