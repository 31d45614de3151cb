#pragma once
// Hydrogens of an aromatic-marked graph read without any hydrogen: which
// atoms on aromatic bonds (integer type 5) carry a hydrogen in place of a
// double bond, so that a Kekulé structure exists.

namespace ROVeza {

class ZQBondBase;
class ZQMolBase;

enum class ZQAromaticHydrogens {
  kPlaced,            // the hydrogens are set; a Kekulé structure exists
  kBondOutsideRing,   // an aromatic bond is a bridge (no ring holds it)
  kNoKekuleStructure  // no choice of hydrogens leaves a Kekulé structure
};

// The atoms that may carry one hydrogen instead of a double bond are the
// neutral nitrogen, phosphorus and arsenic atoms and the charged (+1 or -1)
// carbons with two single bonds and nothing else (the [nH] of pyrrole, the
// [cH-] of cyclopentadienide, the [cH+] of tropylium). Every other atom on
// an aromatic bond that falls short of its Kekulé target valence must get a
// double bond. Of the choices that allow that, the one taken has the most
// rings of 5 to 7 aromatic bonds with 4n+2 pi electrons, then the fewest
// hydrogens, then hydrogens on the lowest atom indices (a system with more
// than 16 such atoms gets none of them). The chosen atoms get
// an implicit hydrogen count of 1; nothing else changes. Any other result
// leaves the molecule as it was (ring marks aside); for kBondOutsideRing the
// bond is stored in `outsideRing` when that is not null.
ZQAromaticHydrogens ZQPlaceAromaticHydrogens(ZQMolBase& mol, const ZQBondBase** outsideRing = nullptr);

}  // namespace ROVeza
