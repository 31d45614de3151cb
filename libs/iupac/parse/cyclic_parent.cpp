// The cyclic-parent step: ring names are not recognised yet, so no cyclic
// parent is found and the driver reads the word by its other rows.

#include "iupac/parse/name_parser.h"

namespace ZQIUPAC {

int NameParser::ParseCyclicParent(std::uint32_t& value) {
  value = 0;
  return 0;
}

}  // namespace ZQIUPAC
