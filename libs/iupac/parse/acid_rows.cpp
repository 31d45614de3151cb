// Retained acid stems after a replacement prefix: not built yet, so the
// stem refuses its position.

#include "iupac/parse/name_parser.h"

namespace ZQIUPAC {

bool NameParser::ParsePrefixedAcidStem(TokenCode, bool& given_back) {
  given_back = false;
  return lexer.ShowPosition();
}

}  // namespace ZQIUPAC
