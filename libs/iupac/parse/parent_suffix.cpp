// Suffix groups on a parent atom: not built yet, so every suffix on a
// retained or trivial parent answers no group and the word fails.

#include "iupac/parse/name_parser.h"

namespace ZQIUPAC {

std::unique_ptr<ParseFragment> NameParser::AttachParentSuffix(std::unique_ptr<ParseFragment>, ROVeza::ZQAtomBase*,
                                                              TokenCode, bool, TokenCode, unsigned) {
  return nullptr;
}

}  // namespace ZQIUPAC
