#include "iupac/parse/builders/parent_builders.h"

namespace ZQIUPAC {

// The parent builder for the tokens up to C is not built yet: it knows no
// token, so it creates nothing and answers no fragment.
std::unique_ptr<ParseFragment> BuildParentAToC(ROVeza::ZQMolBase&, TokenCode) { return nullptr; }

}  // namespace ZQIUPAC
