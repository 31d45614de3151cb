// The ring parents that the driver builds itself: not built yet, so the
// phenol parent refuses its position.

#include "iupac/parse/name_parser.h"

namespace ZQIUPAC {

bool NameParser::ParsePhenolParent() { return lexer.ShowPosition(); }

}  // namespace ZQIUPAC
