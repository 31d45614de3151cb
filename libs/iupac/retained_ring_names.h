#pragma once
// Retained names of functionalised ring parents: the fixed vocabulary that
// turns a ring stem with its principal groups into "benzoic acid",
// "hydroquinone", "p-benzoquinone" or "aniline", and the retained acyl
// stems ("benz", "phthal", "nicotin") that the naming core completes with
// its own endings. Most entries apply only under style flag 3.

#include <string>

#include "iupac/locants.h"
#include "iupac/name_records.h"
#include "iupac/style_preset.h"

namespace ZQIUPAC {

// The retained name of the ring stem ring carrying groups of kind groupKind
// at the locants in locants (one per group), or the empty text when there is
// none. Only plain numeric locants match. Two locants match in either order;
// three or four are first sorted ascending in place (the caller's list is
// changed). On a name, needsHyphen is set to whether the name begins with a
// locant, indicated hydrogen or bracket; a few names leave it unchanged.
std::string RetainedFunctionalRingName(int groupKind, LocantList& locants, const std::string& ring,
                                       const StylePreset& style, bool& needsHyphen);

// The retained acyl stem of the ring stem ring for groupCount (1 or 2)
// carboxylic-type groups at the given locants, or the empty text.
std::string RetainedAcylStem(unsigned groupCount, const LocantList& locants,
                             const std::string& ring, const StylePreset& style);
std::string RetainedAcylStem(unsigned groupCount, const LocantList& locants,
                             const NameFragment& ring, const StylePreset& style);

// RetainedAcylStem; when that gives none, one group under style flag 3 on
// "1,3-benzodioxol" at 5 gives "piperonyl".
std::string RetainedAcylStemOrPiperonyl(unsigned groupCount, const LocantList& locants,
                                        const std::string& ring, const StylePreset& style);
std::string RetainedAcylStemOrPiperonyl(unsigned groupCount, const LocantList& locants,
                                        const NameFragment& ring, const StylePreset& style);

}  // namespace ZQIUPAC
