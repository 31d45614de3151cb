#pragma once
// The amino acids of the fourth parent builder: the acyl form of an
// alpha-amino acid (the acid without the hydroxy group of its carboxyl),
// numbered along its side chain's carbon chain or ring, with the amino
// nitrogen under the locant N and in special slots 1 and 5 and the carbonyl
// carbon in special slot 3.

#include <memory>

#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// Whether the token is the acid word or the acyl word of one of the 28
// amino acids.
bool IsAminoAcidToken(TokenCode token);
// Whether it is the acid word ("ALANINE"), which completes the carboxyl.
bool IsAminoAcidAcidWord(TokenCode token);

// The acyl form of the amino acid of either word; null (creating nothing)
// for any other token.
std::unique_ptr<ParseFragment> BuildAminoAcylFragment(ROVeza::ZQMolBase& mol, TokenCode token);

}  // namespace ZQIUPAC
