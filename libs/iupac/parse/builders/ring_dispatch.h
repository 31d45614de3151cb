#pragma once
// The named ring-system dispatch: the ring system of a ring-name token
// (parent stems, fusion prefixes, older and alternative names; 514 codes),
// built by the builder of a parent skeleton and edited into the named system
// with its heteroatoms, indicated hydrogen, charges, element locants and
// special slots, or with the further atoms of a composite row (pyridones,
// purine and pyrimidine bases, ring assemblies).
//
// The rows are data (data/ring_dispatch.md), compiled at build time into one
// function per row and a switch on the token.

#include <cstdint>
#include <memory>

#include "iupac/parse/parse_fragment.h"
#include "iupac/parse/token_codes.h"

namespace ROVeza {
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// A plain-number locant code (kind 0x7F, no letter, no primes; 0x7F000000
// itself included) becomes its number; every other value is kept.
std::uint32_t NormaliseRingPosition(std::uint32_t position);

// A new fragment owned by the caller, or null (nothing created) for a token
// without a row. `position` is the indicated hydrogen of the name: 0, a
// plain number or a locant code; it is normalised once and passed to the
// row's builder, and an atom marked H0* or H1* in the row gets one hydrogen
// more when the normalised position is its number.
std::unique_ptr<ParseFragment> BuildNamedRingSystem(ROVeza::ZQMolBase& mol, TokenCode token, std::uint32_t position);

}  // namespace ZQIUPAC
