#pragma once
// Copying built pieces of the molecule: one atom with its properties, and
// the connected piece that hangs on an atom (NameParser::DuplicateSubstituent
// adds the stereo descriptors of the copy). Merging a new fragment into the
// current one is NameParser::AdoptFragment.

#include <cstdint>
#include <vector>

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// A new atom with the atom's element, implicit hydrogens, charge, aromatic
// mark, mass and integer type (its locant code).
ROVeza::ZQAtomBase* CopyAtom(ROVeza::ZQMolBase& mol, const ROVeza::ZQAtomBase* atom);

// Copies everything reachable from `source` (whose copy is `copy`) through
// bonds that `bonds` does not hold yet, depth first in each atom's bond
// order. `atoms` and `bonds` are indexed by atom and bond index and sized by
// the molecule's index limits before the copy; they receive the copies.
void CopyComponent(ROVeza::ZQMolBase& mol, ROVeza::ZQAtomBase** atoms, ROVeza::ZQBondBase** bonds,
                   ROVeza::ZQAtomBase* source, ROVeza::ZQAtomBase* copy);

// The number of atoms in the connected piece around `atom`: what a
// duplicate of it adds to the molecule.
std::uint64_t ConnectedPieceSize(ROVeza::ZQMolBase& mol, ROVeza::ZQAtomBase* atom);

}  // namespace ZQIUPAC
