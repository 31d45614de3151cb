#pragma once
// The name of a chosen principal chain: its stem with the unsaturation
// ("but-2-en", "buta-1,3-dien"), the suffix of the senior characteristic
// group with its locants, elision and multiplying prefix ("propan-2-ol",
// "ethane-1,2-diol", "butanedioic acid", "propane-1,2,3-tricarboxylic
// acid"), a few retained whole names, and, through the principal-group
// code, the prefixes on the groups' own heteroatoms and the ester words.

#include <string>

#include "iupac/chain_parent.h"
#include "iupac/naming_context.h"
#include "iupac/prefixes.h"
#include "iupac/style_preset.h"

namespace ZQIUPAC {

// Writes the parent name of the chain into name. Prefixes that belong to
// the groups (N-methyl) go into list; lead receives words that stand
// before the prefixes (the alkyl words of an ester); hyphen is set when the
// name begins with a locant. The chain may be trimmed (group carbons at its
// ends dropped) so that it is numbered as named. Principal-group atoms stay
// marked in their AtomRecords.
void NameChainWithSuffix(ChainCandidate& chain, NamingContext& context, std::string& name,
                         PrefixList& list, std::string& lead, bool& hyphen);

// The suffix family of groups attached to chain atoms (ols, ones, amines).
// With no group found the context's senior kind becomes 0.
void ChainSuffixName(ChainCandidate& chain, NamingContext& context, std::string& name,
                     PrefixList& list, std::string& lead, bool& hyphen);

// The suffix family of groups whose carbon is a chain atom (acids, esters,
// amides, nitriles, aldehydes).
void ChainMultiSuffixName(ChainCandidate& chain, NamingContext& context, std::string& name,
                          PrefixList& list, std::string& lead, bool& hyphen);

// The stem of the chain with its unsaturation; with an, a saturated chain
// ends in "an". Under style flag 2 a chain with one multiple bond puts its
// locant first ("2-buten") and sets hyphen.
void ChainStemName(const ChainCandidate& chain, bool& hyphen, std::string& out,
                   const NamingContext& context, bool an);

// Appends the numerical term of the chain's length with its "en"/"yn"
// endings and their locants ("pent-1-en-4-yn"), and "an" for a saturated
// chain when an is set.
void ChainUnsaturationName(std::string& out, const ChainCandidate& chain, bool an,
                           const StylePreset& style);

// Puts the multiplying prefix of count before the last word of a suffix
// word of several words ("carbaldehyde dioxime"); acid words, ester words
// and enclosed words keep theirs. Nothing for a count below 2.
void MultiplySecondWord(std::string& text, unsigned count, const StylePreset& style);

// Drops the last chain atom and/or the first one; dropping the first
// renumbers the bond locants one position down.
void TrimChainCandidate(ChainCandidate& chain, bool dropFirst, bool dropLast);

}  // namespace ZQIUPAC
