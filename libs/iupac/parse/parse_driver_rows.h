#pragma once
// The parse driver's dispatch as data: the row that handles each token code.
// Codes without a row are unexpected where they stand. The structural rows
// are listed in parse_driver_rows.cpp; every prefix word (prefix_words.h)
// has the row kPrefixWord.

#include <cstddef>
#include <cstdint>

#include "iupac/parse/token_codes.h"

namespace ZQIUPAC {

enum class DriverRow : std::uint8_t {
  kNone,             // no class: "Unexpected token"
  kEnd,              // end of the name
  kSeparator,        // ';' or AND between components
  kBlank,            // a blank between words
  kHyphen,           // '-'
  kOpenBracket,      // '{' or '['
  kOpenParenthesis,  // '(' : a stereodescriptor list or a bracket
  kClose,            // '}' ']' ')'
  kRelative,         // "RAC", "REL", "[R-(R*,R*)]" ...
  kStereoPrefix,     // "CIS", "E", "TRANS", "Z"
  kLambda,           // the lambda convention
  kLocantStart,      // a number, a Greek letter, "A", "B", "C", "N", "S", "SE", "TE"
  kPositionMarker,   // italic M, O, P
  kPositionWord,     // "META", "ORTHO", "PARA"
  kPer,              // "PER"
  kBisTris,          // "BIS", "TRIS"
  kAnthracene,       // "ANTHRA": anthracene and its quinone
  kNaphthalene,      // "NAPHTH": naphthalene and its endings
  kPrefixWord,       // a multiplying word, chain stem or substituent prefix
  // The parent, class and ion words (data/driver_words.tsv).
  kTrivialParent,    // "ACETYLENE", "UREA" ...: a parent that completes the part
  kKetoneParent,     // "ACETONE", "XANTHONE" ...: a parent that takes an oxime word
  kKetoneClass,      // "KETONE", "THIOKETONE" ...
  kFunctionalClass,  // "ALCOHOL", "SULFONE", "MERCAPTAN" ...
  kAcidWord,         // "CITRIC" ...: an acid word before " ACID"
  kEsterAcid,        // "SULFURIC" ...: the same, which may open an ester scope
  kAteWord,          // "TOSYLATE" ...: an ester or salt word
  kElement,          // "IRON", "URANIUM" ...
  kAmine,            // "AMINE", "AMINIDE", "AMINIUM"
  kHydrideParent,    // "PHOSPHINE", "HYDRAZINE" ...
  kCation,           // "CHOLINE", "DIAZONIUM" ...
  kOnium,            // "AMMONIUM", "SULFONIUM" ...
  kHydrideStem,      // "SILAN", "PHOSPHAN" ...
  kPositional,       // "CRESOL", "XYLENE" ...: after a locant
  kAcidStem,         // "ACET", "PROPION" ...
  kBenz,             // "BENZ"
  kDiacidStem,       // "SUCCIN", "PHTHAL" ...
  kMetal,            // "SODIUM", "ZINC" ...
  kMetalIcOus,       // "FERRIC", "CUPROUS" ...
  kSaltWord,         // "HYDROCHLORIDE", "HYDRATE" ...
  kAnion,            // "CHLORIDE", "SULFATE" ...
  kHydrogen,         // "HYDROGEN"
  kChalcogenide,     // "OXIDE", "SULFIDE" ...
  kPeroxide,         // "PEROXIDE"
  kEther,            // "ETHER"
  kCloser,           // "ESTER" and the oxime words that close their scopes
};

struct DriverRowEntry {
  TokenCode code;
  DriverRow row;
};

// The structural rows, in code order.
extern const DriverRowEntry kDriverRows[];
extern const std::size_t kDriverRowCount;
// The parent, class and ion words, in code order.
extern const DriverRowEntry kDriverWordRows[];
extern const std::size_t kDriverWordRowCount;

// The row of a code; kNone for a code without one or outside 6-2632.
DriverRow DriverRowOf(TokenCode code);
// The codes 0-2633 that have no row (neither structural nor prefix word).
std::size_t ClasslessCodeCount();

}  // namespace ZQIUPAC
