#pragma once
// Functional-class names: a part whose senior characteristic-group kind is
// named by functional class (metals, inorganic esters and salts, onium ions,
// acids and acid halides of carbamic and sulfamic acids, ureas,
// hydroxylamines, hydrazines, element hydrides) is named from the pieces
// bonded to its central atom and a class word: "dimethyl sulfate",
// "sulfuric acid dimethyl ester", "trimethylazanium", "iron(2+)".

#include <string>

#include "iupac/naming_context.h"
#include "iupac/prefixes.h"
#include "iupac/style_preset.h"

namespace ROVeza {
class ZQAtomBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// The whole part name, or "BLAH" when no atom has the context's senior
// kind. Of several central atoms the one whose prefixes are preferred is
// used; on a tie the first in atom order. Leaves the chosen atom marked.
std::string NameByFunctionalClass(NamingContext& context);

// Names what is bonded to the central atom of the senior kind: prefixes
// into list and, for esters and the chalcogen acids, the alcohol part as
// text. The central atom is expected to be marked by the caller.
void NameFunctionalClassSubstituents(NamingContext& context, ROVeza::ZQAtomBase* centre,
                                     PrefixList& list, std::string& text);

// The whole name of an inorganic ester or salt of the senior kind from the
// substituent text and the prefixes; empty for every other kind.
std::string InorganicAnionWord(const std::string& text, PrefixList& list,
                               const NamingContext& context);

// "T anion", "anion, T" (style flag 10), "acid-word acid T ester" (flag 5)
// or "acid-word acid, T ester" (flags 5 and 10).
std::string AcidEsterWords(const std::string& anion, const std::string& acid,
                           const std::string& text, const StylePreset& style);

// The same for acids with prefixes on their nitrogen: "T P anion",
// "acid-word acid, P, T ester" (flags 5 and 10), "P acid-word acid T ester"
// (flag 5).
std::string AcidEsterWordsWithPrefixes(const std::string& acid, const std::string& anion,
                                       const std::string& text, PrefixList& list,
                                       const NamingContext& context);

// The class word of the kind for the central atom: the lambda forms of the
// hypervalent halogen and sulfur hydrides, else FunctionalClassWord. Sets
// hyphen when the word begins with a lambda descriptor.
std::string HydrideGroupName(int kind, const ROVeza::ZQAtomBase* atom, const StylePreset& style,
                             bool& hyphen);

// The class word of the kind under the style; "BLAH" for a kind without
// one. Sets hyphen for the lambda forms of kinds 564, 566 and 568.
std::string FunctionalClassWord(const StylePreset& style, int kind, bool& hyphen);

// The name of a metal atom with its charge ("iron(2+)") or its hydride name;
// a "hydrido" prefix per implicit hydrogen goes into list when the element
// name is used.
std::string ChargeWords(const ROVeza::ZQAtomBase* atom, PrefixList& list, const StylePreset& style,
                        bool& hyphen);

}  // namespace ZQIUPAC
