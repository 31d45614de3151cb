#include "iupac/parse/builders/parent_builders.h"

namespace ZQIUPAC {

// The parent builder for the tokens D to H is not built yet: it knows no
// token, so it creates nothing and answers no fragment.
std::unique_ptr<ParseFragment> BuildParentDToH(ROVeza::ZQMolBase&, TokenCode) { return nullptr; }

}  // namespace ZQIUPAC
