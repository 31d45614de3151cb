#pragma once
// The ring-name grammar below the cyclic-parent step: skeletal replacement
// ("a") prefixes read from the raw name text, the Hantzsch-Widman ring
// builder, the joining of two fusion components at a peripheral bond and the
// numbering of the fused result from the ring numbering templates.

#include <cstdint>
#include <memory>
#include <vector>

#include "iupac/locant_code.h"
#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

class NameParser;
struct NumberingRecord;

// One replaced skeleton position of a replacement prefix ("2-OXA",
// "1-AZONIA", "1LAMBDA4-THIA").
struct ReplacementPrefix {
  std::int32_t element = 0;
  LocantCode locant = 0;        // plain number; 1 when the prefix has none
  std::int32_t endingKind = 0;  // 0 "A", 1 "ONIA", 2 "ANUIDA", 3 "ANYLIA", 4 "ANIDA"
  std::int32_t bondingNumber = 0;  // lambda value 0-9
};

// Reads the replacement prefixes at `text`, appending one record per
// replaced position in reading order; returns the position after the last
// complete group (`text` itself when none is read).
const char* ParseReplacementPrefixes(const char* text, std::vector<ReplacementPrefix>& list);

// Whether the zero-terminated text at `p` begins with `prefix`; stops at the
// first differing byte, so that scanning a table of stems stays cheap.
inline bool TextStartsWith(const char* p, const char* prefix) {
  for (; *prefix != '\0'; ++p, ++prefix)
    if (*p != *prefix) return false;
  return true;
}

// The lambda bonding number at `p` ("LAMBDA4", "$L^{4}", "*4*", "4" ...): 1-9,
// with `p` moved past it; 0, `p` unchanged, when there is none.
int ParseBondingNumber(const char*& p);

// Replaces the carbons at the records' locants by their elements, with the
// charge of the ending and the hydrogens of the element's valence. False at
// the first record whose locant names no atom or a non-carbon. The atoms
// whose bonding number the name gives ("1λ4-thia") are added to
// `givenBonding` when it is set.
bool ApplyReplacementPrefixes(ParseFragment& fragment, const std::vector<ReplacementPrefix>& list,
                              std::vector<ROVeza::ZQAtomBase*>* givenBonding = nullptr);

// The Hantzsch-Widman ring of `size` positions (1-10) with the given element
// and bonding number per position (index 0 is position 1), aromatic-marked
// when unsaturated; with benzo a benzene ring fused at the last two positions
// and the ring renumbered around it.
std::unique_ptr<ParseFragment> BuildHantzschWidmanRing(const int* bondingNumbers, ROVeza::ZQMolBase& mol,
                                                        bool benzo, bool unsaturated, unsigned size,
                                                        const int* elements);

// The ring size after "CYCLO": "PROP" 3, "BUT" 4 or a multiplying prefix,
// read; 0, nothing read, for any other word.
unsigned ReadRingSizeStem(NameParser& parser);

// True for the suffix words of retained acids ("IC", "AMIDE", "OYL" ... 41
// codes) after which a ring word is left to the acid rules.
bool IsAcidSuffixToken(TokenCode token);

// The atoms of the peripheral bond named by the fusion letter ('A' is the
// bond 1-2, 'B' the next one around the periphery, never across a fusion
// bond: FusionPeriphery), in lettering order.
bool FindPeripheralBond(ParseFragment& fragment, char letter, ROVeza::ZQAtomBase*& first,
                        ROVeza::ZQAtomBase*& second);

// Fuses the prefix bond q-p onto the base bond a1-a2: the other bonds of q
// and p move to a1 and a2 (single, aromatic-marked), a1 and a2 lose their
// hydrogens, q and p are deleted.
void FuseAtomPairs(ROVeza::ZQMolBase& mol, ROVeza::ZQAtomBase* q, ROVeza::ZQAtomBase* p, ROVeza::ZQAtomBase* a1,
                   ROVeza::ZQAtomBase* a2);

// Copies the numbered work molecule into `target`: each atom's mass holds its
// number (number + 100 x letter); plain numbers fill the slots, lettered
// ones the locant map. Null when an atom carries no usable number.
std::unique_ptr<ParseFragment> CopyNumberedRingSystem(ROVeza::ZQMolBase& target, const ROVeza::ZQMolBase& work);

// Numbers the fused ring system in `mol` from the numbering templates of its
// skeleton, writing each atom's number into its mass. False when the
// skeleton has no template.
bool ApplyNumberingTemplate(ROVeza::ZQMolBase& mol);

// The lookup ApplyNumberingTemplate asks for the first template record of a
// skeleton key; tests install a table of their own. Null restores the
// library's table. Returns the previous lookup.
using NumberingTemplateLookup = const NumberingRecord* (*)(const char* key);
NumberingTemplateLookup SetNumberingTemplateLookup(NumberingTemplateLookup lookup);

}  // namespace ZQIUPAC
