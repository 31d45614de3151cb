#pragma once
// The driver's step for the words that complete a name part: trivial and
// ketone-type parents, functional-class words, acids and acid stems,
// elements, amines, hydride parents, cations, metals, salts, anions, and the
// words that close ester and oxime scopes (the rows of driver_words.tsv).

#include "iupac/parse/parse_driver_rows.h"
#include "iupac/parse/token_codes.h"

namespace ZQIUPAC {

class NameParser;

enum class WordOutcome { kContinue, kFail, kAccept };

// Handles the word `token` of class `row` at the cursor. kFail has shown
// the position (or left it to the rule that failed); kAccept ends the parse
// with the name understood.
WordOutcome ParseDriverWord(NameParser& parser, TokenCode token, DriverRow row);

// The end of a name part: the end, a blank or a separator must follow
// (state 5); otherwise the position is shown and false returned.
bool CompleteNamePart(NameParser& parser);
// With "ESTER" ahead, an ester scope opens (committing the pending
// records), in which the alkyl prefixes become the ester groups; otherwise
// CompleteNamePart.
bool CompleteOrOpenEsterScope(NameParser& parser);

}  // namespace ZQIUPAC
