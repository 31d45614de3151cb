// Retained acid stems: not built yet, so no stem builds an acid.

#include "iupac/parse/name_parser.h"

namespace ZQIUPAC {

std::unique_ptr<ParseFragment> NameParser::BuildAcidStem(TokenCode, TokenCode, TokenCode) { return nullptr; }

}  // namespace ZQIUPAC
