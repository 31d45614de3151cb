#pragma once
// Hydrogens of an aromatic-marked graph read without any hydrogen: which
// atoms on aromatic bonds (integer type 5) carry a hydrogen in place of a
// double bond, so that a Kekulé structure exists.

#include <vector>

namespace ROVeza {

class ZQBondBase;
class ZQMolBase;

enum class ZQAromaticHydrogens {
  kPlaced,            // the hydrogens are set; a Kekulé structure exists
  kBondOutsideRing,   // an aromatic bond is a bridge (no ring holds it)
  kNoKekuleStructure  // no choice of hydrogens leaves a Kekulé structure
};

// What an atom on aromatic bonds may take, where a reader knows more of it
// than its element, charge and bonds say (an atom type, for one).
enum class ZQAromaticRole : unsigned char {
  kByElement,         // as the rules below say
  kNoDouble,          // no double bond: its hydrogen or lone pair is given
  kOneDouble,         // exactly one double bond
  kDoubleOrHydrogen,  // one double bond, or one hydrogen in its place
  kSingleOrCation,    // no double bond, or one with a charge of +1
};

// How the placement is made; the defaults are those of a molfile.
struct ZQAromaticPlacement {
  // Each atom's role by atom index; atoms past its end take kByElement.
  const std::vector<ZQAromaticRole>* roles = nullptr;
  // Aromatic bonds outside rings take part as ring bonds do, in place of
  // the kBondOutsideRing result.
  bool bondsOutsideRings = false;
  // The aromatic bonds get their orders, 1 or 2, from the placement.
  bool setOrders = false;
};

// The atoms that may carry one hydrogen instead of a double bond are, by
// element, the neutral nitrogen, phosphorus and arsenic atoms and the
// charged (+1 or -1) carbons with two single bonds and nothing else (the
// [nH] of pyrrole, the [cH-] of cyclopentadienide, the [cH+] of tropylium).
// Every other atom on an aromatic bond that falls short of its Kekulé
// target valence must get a double bond; roles given override both. Of the
// choices that allow a Kekulé structure, the one taken has the fewest
// cations, then the most rings of 5 to 7 aromatic bonds with 4n+2 pi
// electrons, then the fewest hydrogens, then the most six-membered rings
// that may keep three double bonds of their own (benzenoid: a 1H- rather
// than a 2H-indazole), then the most hydrogens beside a C=O or C=S (a
// lactam rather than a lactim), then its atoms on the lowest atom indices. A system with more than 16 atoms to choose among is weighed by
// the fewest cations and then the fewest hydrogens alone. The chosen atoms
// get an implicit hydrogen count of 1 or a charge of +1; nothing else
// changes unless the orders are asked for. Any other result leaves the
// molecule as it was (ring marks aside, which are perceived unless bonds
// outside rings take part); for kBondOutsideRing the bond is
// stored in `outsideRing` when that is not null.
ZQAromaticHydrogens ZQPlaceAromaticHydrogens(ZQMolBase& mol, const ZQBondBase** outsideRing = nullptr,
                                             const ZQAromaticPlacement& how = ZQAromaticPlacement());

}  // namespace ROVeza
