#pragma once
// Shapes of substituents: a number for the atoms hanging on a parent atom P
// through a bond P-S that is no ring bond, equal for two such substituents
// only when they are the same structure (atoms, charges, isotopes,
// hydrogens, aromaticity and bonds, with P's bond), so that their keys are
// equal. It is built from the shapes of the substituents one bond further
// out, each computed once per part, which makes the shapes of every
// substituent of a long molecule cost time in proportion to the molecule,
// where each key costs time in proportion to its substituent.
//
// Shapes are exact only for what they describe: atoms without stereo marks,
// neither hydrogen atoms nor "*" atoms, rings that are single cycles of at
// most kLargestShapedRing atoms. A substituent with anything else has no
// shape (0), and its key decides alone.

#include <cstdint>

#include "iupac/naming_context.h"

namespace ROVeza {
class ZQAtomBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// Rings of more atoms give their substituents no shape: a ring is described
// once from each of its attachments.
inline constexpr unsigned kLargestShapedRing = 64;

// The shape of the substituent on first's side of the bond parent-first,
// with the bond itself; 0 when it has none.
std::uint32_t SubstituentShape(NamingContext& context, ROVeza::ZQAtomBase* parent,
                               ROVeza::ZQAtomBase* first);

}  // namespace ZQIUPAC
