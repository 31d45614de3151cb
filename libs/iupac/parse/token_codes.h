#pragma once
// The token codes of the name lexer: a 16-bit number for every word,
// punctuation mark and special symbol of a name (0 unrecognised, 7 the end of
// the name, 11 a number, 21 a separator between parts, 22 a blank, and the
// words from 247 on in blocks by initial letter).
//
// Every code has a named constant in ZQIUPAC::Tok, made from its principal
// written form in data/tokens.tsv: letters upper-cased, every run of other
// bytes one "_", no "_" at either end, and "L" before a leading digit. So
// "ETH" is Tok::ETH, "WEINREB AMIDE" Tok::WEINREB_AMIDE, "[1,2]BENZISOTHIAZOL"
// Tok::L1_2_BENZISOTHIAZOL and "F," Tok::F; the codes without a word take
// their names: Tok::END, Tok::NUMBER, Tok::SEPARATOR, Tok::BLANK.

#include <cstdint>

namespace ZQIUPAC {

using TokenCode = std::uint16_t;

// Codes 0 to 2633; the highest is Tok::ZIRCONOCEN.
inline constexpr int kTokenCodeCount = 2634;

namespace Tok {
#include "iupac/parse/token_codes.inc"
}  // namespace Tok

}  // namespace ZQIUPAC
