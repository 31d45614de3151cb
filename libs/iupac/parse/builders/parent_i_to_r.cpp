#include "iupac/parse/builders/parent_builders.h"

namespace ZQIUPAC {

// The parent builder for the tokens I to R is not built yet: it knows no
// token, so it creates nothing and answers no fragment.
std::unique_ptr<ParseFragment> BuildParentIToR(ROVeza::ZQMolBase&, TokenCode) { return nullptr; }

}  // namespace ZQIUPAC
