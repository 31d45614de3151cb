#include "iupac/parse/builders/parent_builders.h"

namespace ZQIUPAC {

// The parent builder for the tokens S to Z is not built yet: it knows no
// token, so it creates nothing and answers no fragment.
std::unique_ptr<ParseFragment> BuildParentSToZ(ROVeza::ZQMolBase&, TokenCode) { return nullptr; }

}  // namespace ZQIUPAC
