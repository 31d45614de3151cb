// Retained diacid stems: not built yet, so no stem is known and none builds.

#include "iupac/parse/chain_word.h"
#include "iupac/parse/name_parser.h"

namespace ZQIUPAC {

bool IsDiacidStemToken(TokenCode) { return false; }

std::unique_ptr<ParseFragment> NameParser::BuildDiacidStem(TokenCode, TokenCode, TokenCode) { return nullptr; }

}  // namespace ZQIUPAC
