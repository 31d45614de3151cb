#pragma once
// Ions and single-atom species of salt and addition words ("SODIUM",
// "CHLORIDE", "HYDRATE", "CITRATE"), each a separate species of the
// molecule, charged or neutralised as the parser's flag asks.

#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// Builds the species of the token; `ionic` clear neutralises an anion with
// hydrogens. A token of no ion kind builds nothing.
void BuildIonOrElement(ROVeza::ZQMolBase& mol, TokenCode token, unsigned char ionic);

}  // namespace ZQIUPAC
