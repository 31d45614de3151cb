#include "iupac/parse/builders/ion_builders.h"

namespace ZQIUPAC {

void BuildIonOrElement(ROVeza::ZQMolBase&, TokenCode, unsigned char) {}

}  // namespace ZQIUPAC
