#pragma once
// The classes of the driver's prefix words: how a multiplying word, a
// chain stem, a hydro operation or a substituent prefix is handled.

#include <cstddef>
#include <cstdint>

#include "iupac/parse/token_codes.h"

namespace ZQIUPAC {

enum class PrefixClass : std::uint8_t {
  kNone,
  kMultiplyDi,       // "DI"
  kMono,             // "MONO"
  kHalf,             // "HEMI", "SEMI"
  kSesqui,           // "SESQUI"
  kNumeral,          // "TRI", "TETR", "PENT", ... "UNDEC"
  kChainStem,        // "METH", "ETH", "PROP", "BUT"
  kCyclo,            // "CYCLO"
  kHydro,            // "HYDRO", "HYDRIDO"
  kDehydro,          // "DEHYDRO"
  kSimple,           // "CHLORO", "NITRO", ...: one group per copy
  kRingLink,         // built groups attaching through their link atom
  kYlOrder,          // "BENZYL", "VINYL", ... with "IDENE"/"IDYNE"
  kYlidene,          // "BENZAL", ...: double-bonded
  kElementYl,        // "SILYL", "PHOSPHORYL", ...: bonded directly
  kOnio,             // "AMMONIO", ...
  kYlideneOnio,      // "IMINIO", ...
  kNitrilio,         // "NITRILIO"
  kCarbamoyl,        // "CARBAMOYL", "SULFAMOYL", ...
  kDivalent,         // "IMINO", "OXIMINO", ...
  kDoubleBonded,     // "OXO", "THIOXO", ...
  kTripleBonded,     // "NITRILO", ...
  kAmino,            // "AMINO"
  kMethylene,        // "METHYLENE"
  kRingStem,         // "PYRID", "FUR", ... before "YL"
  kIsoNeo,           // "ISOBUT", "IPROP", "NEOPENT", ...
  kHydrazonoImido,   // "HYDRAZONO", "IMIDO"
  kBridge,           // "EPOXY", "DIAZENO", ...
  kLinking,          // "OXY", "AZO", "SULFENYL", ...
  kAcylLinking,      // "CARBONYL", "OXALYL", ...
  kSulfonyl,         // "SULFONYL", "SULFINYL", ...
  kChalcogen,        // "SELENO", "TELLURO", "THIO"
  kPeroxy,           // "PEROXY"
  kPhen,             // "PHEN"
};

// The class of a token; kNone for a token that is no prefix word.
PrefixClass PrefixClassOf(TokenCode token);
// The prefix words in code order.
std::size_t PrefixWordCount();
TokenCode PrefixWordAt(std::size_t index);

}  // namespace ZQIUPAC
