#include "iupac/parse/builders/benzene_derivatives.h"

namespace ZQIUPAC {

std::unique_ptr<ParseFragment> BuildSubstitutedBenzene(ROVeza::ZQMolBase&, TokenCode, unsigned) { return nullptr; }

std::unique_ptr<ParseFragment> BuildRingDerivative(ROVeza::ZQMolBase&, TokenCode, unsigned) { return nullptr; }

}  // namespace ZQIUPAC
