#pragma once
// The ring parents that the parse driver builds itself: anthracene with its
// quinone ("9,10-ANTHRAQUINONE") and naphthalene with its endings
// ("1-NAPHTHOL", "2-NAPHTHYL", "NAPHTHOQUINONE", "1-NAPHTHOIC ACID" ...).
// The phenol parent ("PHEN" + "OL") is NameParser::ParsePhenolParent.

#include <cstdint>

namespace ZQIUPAC {

class NameLexer;
class NameParser;

// The bond order of a substituent ending: a following "IDEN" ("IDENE")
// gives 2 and "IDYN" ("IDYNE") 3, and is read; anything else 1.
std::int32_t ReadSubstituentOrder(NameLexer& lexer);

// The word "ANTHRA" at the cursor and what follows it; false (reported)
// when the name is refused.
bool ParseAnthraceneWord(NameParser& parser);
// The word "NAPHTH" at the cursor and its ending.
bool ParseNaphthaleneWord(NameParser& parser);

}  // namespace ZQIUPAC
