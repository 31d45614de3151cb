#pragma once
// Default valences of MDL connection tables: the valence an atom of a given
// element and charge is assumed to have when the file states no hydrogen
// count. The MDL reader and writer use it, and it is installed as the MDL
// valence rule of hydrogen perception.

namespace ROVeza {

class ZQAtomBase;

// The default valence of an atom of atomic number z with formal charge q
// whose bonds already give valence v; v itself when the element has no
// entry for that charge.
unsigned ZQMDLDefaultValence(unsigned v, int q, unsigned z);

// Implicit hydrogens the default valence implies for the atom: the default
// minus the explicit valence when that is positive, else 0. Radicals are not
// considered.
unsigned ZQMDLDefaultValenceHydrogens(const ZQAtomBase* atom);

// Installs ZQMDLDefaultValenceHydrogens as the MDL valence rule of hydrogen
// perception. Runs at start-up whenever this library's MDL code is linked;
// calling it again is harmless.
void ZQInstallMDLValenceRule();

}  // namespace ROVeza
