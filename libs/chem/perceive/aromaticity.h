#pragma once
// Aromaticity perception. Every ring atom falls into one of 31 classes by
// element, charge, valence, connectivity and exocyclic double bonds; an
// aromaticity model (a table of 32 bytes) gives each class 0, 1 or 2 pi
// electrons or excludes it (3); a ring whose electrons sum to 4n + 2 is
// aromatic. Rings are searched in passes of growing size. Needs the ring
// marks (ZQPerceiveRingMembership).
//
// The model last applied is stored on the molecule under ZQTagAromaticModel
// and compared by address: perceiving again with the same table while the
// aromaticity flag is set does nothing.

#include "chem/model/value_traits.h"
#include "system/base.h"

namespace ROVeza {

class ZQAtomBase;
class ZQMolBase;

inline constexpr int ZQTagAromaticModel = 58;  // const unsigned char*, molecule

// The five fixed models.
extern const unsigned char ZQAromaticModelDefault[32];
extern const unsigned char ZQAromaticModelAlternate[32];
extern const unsigned char ZQAromaticModelCarbonNitrogen[32];
extern const unsigned char ZQAromaticModelFiveSixRing[32];
extern const unsigned char ZQAromaticModelNOxide[32];

// The ring-atom class (0 to 30) of an atom; 0 for atoms that fit no class.
unsigned ZQAromaticAtomClass(const ZQAtomBase* atom);

// Sets the aromatic marks of atoms and bonds under the model. replaceMarks
// gives every atom and bond exactly the perceived mark (false only adds
// marks); largestRing 0 means the atom count; repeat re-runs the search
// while an aromatic atom keeps a double bond outside the aromatic bonds.
void ZQMarkAromaticAtomsAndBonds(ZQMolBase& mol, const unsigned char* model, bool replaceMarks,
                                 unsigned largestRing, bool repeat);

// Clears every aromatic mark and stores a null model (the flags word is left
// alone), so that the next perception runs in full.
void ZQClearAromaticMarks(ZQMolBase& mol);

}  // namespace ROVeza

// The stored model is kept as generic data by tag.
template <>
struct ZQSystem::ZQGenericValueTraits<const unsigned char*> : ROVeza::ZQByTagValueTraits {};
