#pragma once
// The element parents of the fourth parent builder: single atoms of the
// elements whose words run from S to Z (with their synonyms, prefix forms
// and the systematic names up to element 125), tritium, and the hydrides,
// acids and anions of silicon, tin and antimony.

#include <memory>

#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// The fragment of an element parent word; null, creating nothing, for any
// other token.
std::unique_ptr<ParseFragment> BuildElementParent(ROVeza::ZQMolBase& mol, TokenCode token);

}  // namespace ZQIUPAC
