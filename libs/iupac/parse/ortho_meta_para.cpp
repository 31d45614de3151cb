// The ortho, meta and para words: not built yet, so a marker before a
// positional word refuses its position.

#include "iupac/parse/name_parser.h"

namespace ZQIUPAC {

bool NameParser::ParseOrthoMetaPara(LocantCode, LocantCode, unsigned) { return lexer.ShowPosition(); }

}  // namespace ZQIUPAC
