#pragma once
// The SLN line notation writer (format 17; SLN is not read). The molecule
// is walked depth-first like the SMILES writer, on its work records, with
// its hydrogen folding and ranking, and printed in SLN syntax: attributes in
// brackets, ring closures as "@" references to numbered atoms, components
// joined by ".", and the title as a name attribute. Configurations (R/S,
// E/Z) are not written.

#include <string>

namespace ROVeza {

class ZQMolBase;

// Option bits of ZQWriteSLNMol.
inline constexpr unsigned ZQSLNIsotopes = 0x1;          // "I=%d", and isotopes kept in hydrogen folding
inline constexpr unsigned ZQSLNExplicitHydrogens = 0x2;  // hydrogen atoms kept, counts as they are
inline constexpr unsigned ZQSLNCanonicalOrder = 0x4;     // atoms visited in canonical order
inline constexpr unsigned ZQSLNKekule = 0x8;             // aromatic bonds written by their order
inline constexpr unsigned ZQSLNTitle = 0x10;             // "<name=...>" after the molecule
inline constexpr unsigned ZQSLNPartialCharges = 0x20;    // "fcharge=%.4f"

// Replaces text with the SLN of the molecule. It carries no configurations:
// a molecule that has some gets a warning that names it.
void ZQWriteSLNMol(std::string& text, const ZQMolBase& mol, unsigned options);

}  // namespace ROVeza
