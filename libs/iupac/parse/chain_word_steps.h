#pragma once
// The steps of a chain word that the stem, unsaturation and suffix readers
// share: optional locants and multipliers inside the word, the unsaturation
// loop, the endings, and the two ways a word completes.

#include "iupac/parse/chain_word.h"

namespace ROVeza {
class ZQAtomBase;
}  // namespace ROVeza

namespace ZQIUPAC {

class NameParser;

// An optional "-", locant list and "-"; sets word.locantsGiven.
bool ReadOptionalLocants(NameParser& p, ChainWord& word);
// An optional "DI", "TRI" or numeral (3 or more, then an optional "A") into
// the scope's multiplier.
bool ReadOptionalMultiplier(NameParser& p, bool& present);
// The "EN"/"YN" loop; `mark` 0 nothing read, 3 go on with the suffix step,
// 4 go on after the final E.
bool ParseUnsaturation(NameParser& p, ChainWord& word, int mark);
bool IsChargeEnding(TokenCode token);
bool ReadChargeEnding(NameParser& p, ChainWord& word);
bool ReadYlOrSubstituentEnding(NameParser& p, ChainWord& word);

// The word waits as a substituent through `attach` (bond order `order`);
// `last` is the token that decides whether a lone element locant belongs
// to it.
bool CompleteChainSubstituent(NameParser& p, ChainWord& word, ROVeza::ZQAtomBase* attach, unsigned order,
                              TokenCode last);
// The word completes the parent: pending prefixes bonded, the scope
// applied, the parent's own attachment registered, state 5.
bool CompleteChainParent(NameParser& p, ChainWord& word);
// The same after the pending prefixes were bonded.
bool FinishChainParent(NameParser& p, ChainWord& word);
// Parent completion from states 0, 1 and 3 only.
bool ChainStateCheck(NameParser& p, ChainWord& word);

}  // namespace ZQIUPAC
