#pragma once
// Helpers of the tests of the file formats: reading every molecule of a
// text through a molecule stream in a format, writing one molecule through
// the dispatch, and the atoms and bonds of a molecule in order.

#include <string>
#include <vector>

#include "chem/model/mol_impl.h"

namespace vk_test_support {

// Every molecule the dispatch reads from the bytes in the format; the
// number of records refused goes to bad when it is given.
std::vector<ROVeza::ZQDefaultMol> ReadFormat(const std::string& bytes, unsigned format, unsigned* bad = nullptr);
// The bytes the dispatch writes for the molecule in the format.
std::string WriteFormat(const ROVeza::ZQMolBase& mol, unsigned format);
// The bytes the dispatch writes for the molecules, in order, on one stream.
std::string WriteFormat(const std::vector<ROVeza::ZQDefaultMol>& mols, unsigned format);
// The molecule of a SMILES text (a test failure when it does not read).
ROVeza::ZQDefaultMol MolFromSmiles(const char* smiles);
// Gives every atom a point of its own (a zigzag along x, 1.5 apart; the
// dimension is left as it is): a molecule from SMILES that formats refusing
// one without coordinates (PDB, XYZ) write.
void PlaceAtomsApart(ROVeza::ZQMolBase& mol);
std::vector<ROVeza::ZQAtomBase*> AtomsOf(const ROVeza::ZQMolBase& mol);
std::vector<ROVeza::ZQBondBase*> BondsOf(const ROVeza::ZQMolBase& mol);
// Canonical SMILES without stereo, hydrogen atoms folded into counts (edits mol).
std::string HeavyAtomSmiles(ROVeza::ZQMolBase& mol);

}  // namespace vk_test_support
