#pragma once
// The words with which a principal characteristic group is written as a
// suffix, and the retained names of chain acids and of what derives from
// them: "carboxylic acid" (group carbon outside the parent), "oic acid"
// (group carbon ends the chain), "ebis(thioate)" (both chain ends),
// retained stems ("acet", "stear", "adip") and whole retained names
// ("acetic acid", "acetonitrile", "acrolein", "malonyl dichloride").

#include <string>

#include "iupac/chain_parent.h"
#include "iupac/naming_context.h"
#include "iupac/style_preset.h"

namespace ZQIUPAC {

// The suffix word of the kind when its group carbon is not a parent atom,
// and the plain suffix words of groups on parent atoms; "BLAH" for a kind
// without one.
const char* AttachedSuffixWord(const StylePreset& style, int kind);

// The suffix word of the kind when its group carbon ends the principal
// chain; "BLAH" for a kind without one.
const char* ChainSuffixWord(const StylePreset& style, int kind);

// The two-ended form of the kind when both chain ends are group carbons and
// "edi" + the chain word does not serve; "" for a kind without one.
const char* DiacidSuffixWord(int kind, const StylePreset& style);

// The retained stem of a chain acid by length, unsaturation and style; null
// when there is none. lastIsGroup asks for the stem of a diacid.
const char* RetainedAcidStem(const ChainCandidate& chain, const StylePreset& style,
                             bool lastIsGroup);

// The whole retained name of a chain whose first atom is a group carbon of
// the context's senior kind, with tail (ester words) appended where the
// name is an acid name; "" when no retained name applies.
std::string RetainedChainAcidName(const NamingContext& context, const ChainCandidate& chain,
                                  const std::string& tail, bool lastIsGroup);

// The acid halide or pseudohalide of a retained stem ("acetyl chloride",
// "adipoyl dichloride").
std::string RetainedAcidHalideName(const char* stem, bool lastIsGroup, const char* halide);

}  // namespace ZQIUPAC
