#include "iupac/parse/builders/ring_dispatch.h"

namespace ZQIUPAC {

std::unique_ptr<ParseFragment> BuildNamedRingSystem(ROVeza::ZQMolBase&, TokenCode, std::uint32_t) {
  return nullptr;
}

}  // namespace ZQIUPAC
