#pragma once
// The name of a part whose parent is a ring system: the ring system's name,
// the senior characteristic groups as suffixes or retained functionalised
// names ("benzoic acid", "pyridine-2-carboxylic acid", "cyclohexanol",
// "pyridine 1-oxide"), the substituents on the ring as prefixes, joined in
// the normal or the inverted form. The prefix collection also serves the
// tie-break between ring zones.

#include <string>

#include "iupac/name_records.h"
#include "iupac/naming_context.h"
#include "iupac/prefixes.h"

namespace ZQIUPAC {

// The part's name; the parent zone of the context is a ring system.
std::string NameRingParent(NamingContext& context);

// The parent name of the ring system with the senior groups of the context
// expressed on it. fragment receives the ring's name; hyphen is set when
// the name begins with a locant; the groups' own prefixes go into list and
// ester words into lead. With no group found the senior kind becomes 0 and
// the name is the plain ring name. Group atoms and the ring atoms that
// carry them stay marked.
std::string NameRingParentWithSuffix(NamingContext& context, NameFragment& fragment, bool& hyphen,
                                     PrefixList& list, std::string& lead);

// Adds the substituents on the ring system of zone (and, under style flag
// 6, its stereo descriptors) to list and returns the assembled prefix
// text; plain is cleared when the text holds enclosing marks. The ring's
// locants must have been written.
std::string CollectRingParentPrefixes(NamingContext& context, unsigned zone, bool& plain,
                                      PrefixList& list, bool inverted);

}  // namespace ZQIUPAC
