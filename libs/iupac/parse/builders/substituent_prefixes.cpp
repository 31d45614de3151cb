#include "iupac/parse/builders/substituent_prefixes.h"

namespace ZQIUPAC {

ROVeza::ZQAtomBase* BuildSubstituentPrefix(ROVeza::ZQMolBase&, TokenCode) { return nullptr; }

}  // namespace ZQIUPAC
