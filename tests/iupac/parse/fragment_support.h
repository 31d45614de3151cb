#pragma once
// Test views of what the fragment builders make: a dump of a fragment in the
// skeleton notation of the builders' tables, and a constitution key that
// compares elements, hydrogens, charges, masses and connectivity and ignores
// bond orders and marks.

#include <string>

#include "chem/model/mol_base.h"
#include "iupac/parse/parse_fragment.h"

namespace fragment_test {

// The fragment's slot atoms ("C1H1", "_" for an empty slot, with "{N1}" map
// entries and "[N]"/"[N']" special slots), then " || " and the primed atoms,
// then " | " and the atoms of the molecule outside both in creation order
// (by their locant, or their element symbol), then "; " and every bond of
// the molecule in creation order ("1:2" marked, "1-2", "1=2", "1#2").
// Hydrogen counts of 0 are not written.
std::string Dump(const ROVeza::ZQMolBase& mol, const ZQIUPAC::ParseFragment& fragment);

// A skeleton text with its "H0" marks removed, as Dump writes it.
std::string WithoutZeroHydrogens(const std::string& skeleton);

// The canonical SMILES (bracket hydrogens, isotopes) of a copy of the
// molecule whose bonds are all plain single bonds.
std::string ConstitutionKey(const ROVeza::ZQMolBase& mol);
// The same key of a SMILES read alone; empty when it does not read.
std::string ConstitutionKeyOfSmiles(const std::string& smiles);

}  // namespace fragment_test
