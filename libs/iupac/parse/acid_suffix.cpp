// The acid-suffix and salt steps: not built yet, so each refuses its
// position.

#include "iupac/parse/name_parser.h"

namespace ZQIUPAC {

bool NameParser::ParseAcidSuffix(TokenCode, TokenCode) { return lexer.ShowPosition(); }

bool NameParser::ParseSaltAnion(unsigned, bool) { return lexer.ShowPosition(); }

}  // namespace ZQIUPAC
