#pragma once
// Reading locants and multiplying prefixes from the token stream: one locant
// ("4a", "1'", "N2", "N~2~", "2-O", "alpha") as a LocantCode, and the test
// for the stems of a composed multiplying prefix. The counting of a whole
// prefix and the euphonic "A" test are NameParser::ParseMultiplier and
// NameParser::IsStandaloneA.

#include "iupac/locant_code.h"
#include "iupac/parse/token_codes.h"

namespace ZQIUPAC {

class NameLexer;

// One locant at the cursor. With `h_ends` an "H" after the number ends the
// locant (indicated hydrogen) instead of being its letter. 0 when the token
// cannot start a locant (nothing consumed), when a "~" group is incomplete,
// or when the number does not fit the locant's 16-bit field.
LocantCode ParseLocant(NameLexer& lexer, bool h_ends);

// Whether the token is a word that the ortho, meta and para step reads after
// an o, m or p marker ("TOLYL", "CRESOL", "ANISOYL", ...; defined beside that
// step, in ortho_meta_para.cpp).
bool IsOrthoMetaParaWord(TokenCode token);

// Whether the token is a stem of a composed multiplying prefix ("HEN" to
// "NONACT"; not "MONO" or "DI").
bool IsMultiplierStem(TokenCode token);

}  // namespace ZQIUPAC
