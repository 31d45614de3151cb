#pragma once
// Token classes that the grammar rules ask about (chain stems, halide
// words, the "carbo" forms of ring suffixes, chalcogen acid class words,
// hydride stems) and the small steps built on them: the chalcogen acid
// carbon and the look-ahead for an oxime word. The ion charge and acyl
// halide steps are NameParser::ParseIonCharge and NameParser::ParseAcylHalide.

#include <cstdint>

#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQAtomBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

class NameLexer;
class NameParser;

// 1 "METH", 2 "ETH", 3 "PROP" (and "N-PROP"), 4 "BUT"; 0 otherwise.
unsigned ChainStemLength(TokenCode token);
// The halide and pseudohalide anion words ("AZIDE" ... "ISOTHIOCYANATE").
bool IsHalideWord(TokenCode token);
// The form of a suffix written after "CARBOXYLIC" on a ring; 0 for none.
TokenCode RingCarboForm(TokenCode suffix);
// The suffix token of a chalcogen acid stem with a class word; 0 for none.
TokenCode ChalcogenAcidClassForm(TokenCode stem, TokenCode class_word);
// Whether the acid class word may follow the stem.
bool AcidClassAgrees(TokenCode stem, TokenCode class_word);
// A new carbon with one hydrogen bearing =X and -YH for a "CARBO" chalcogen
// acid stem and a class word that AcidClassAgrees accepts; returns the
// carbon (null for a pair outside the table).
ROVeza::ZQAtomBase* BuildChalcogenAcidCarbon(ROVeza::ZQMolBase& mol, TokenCode stem, TokenCode class_word);
// Whether the token is one of the oxime words "OXIME", "HYDRAZONE",
// "THIOOXIME", "SELENOOXIME" and "TELLUROOXIME".
bool IsOximeWord(TokenCode token);
// The first of those oxime words, in that order, found ahead in the name
// part; 0 when none.
TokenCode OximeWordAhead(NameLexer& lexer);
// The words that may follow a multiplying prefix and a hyphen: the o, m and
// p markers ("DI-P-TOLYL", "DI-o-TOLYL") and the hyphenated "SEC-" and
// "TERT-" prefixes ("TETRA-TERT-BUTYL").
bool IsMarkerAfterMultiplierHyphen(TokenCode token);
// After a suffix word for `count` groups ("-ONE", "-DIONE", "-DIAL",
// "-DICARBALDEHYDE"): a blank and one of those oxime words, which with a
// count of two or more may carry the same multiplying prefix
// ("BUTANE-2,3-DIONE DIOXIME" as well as "BUTANE-2,3-DIONE OXIME"). The
// oxime word, read with the blank; 0 with the cursor unchanged.
TokenCode ReadOximeWordAfterBlank(NameParser& parser, std::uint32_t count);
// 1 for the chalcogen hydride stems, 2 for the other mononuclear hydride
// stems, 0 otherwise.
unsigned HydrideStemClass(TokenCode token);

}  // namespace ZQIUPAC
