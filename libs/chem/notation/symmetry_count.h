#pragma once
// Symmetry count: for each conformer of a molecule, how many automorphisms of
// its graph lay the molecule's reference geometry (its active conformer)
// onto that conformer within an RMSD threshold after superposition.

#include "chem/model/mol_base.h"

namespace ROVeza {

// counts receives one int per conformer at the conformer's index (a plain
// molecule is one conformer, index 0). withHydrogens makes implicit
// hydrogens explicit and places them; otherwise explicit hydrogens are folded
// away, isotopic ones kept. A mapping counts when its RMSD is strictly below
// threshold. False, counts untouched, when there is no conformer or no
// mapping; false after a warning on a mapping without atom pairs.
bool ZQSymmetryCount(const ZQMolBase& mol, int* counts, bool withHydrogens, double threshold);

}  // namespace ROVeza
