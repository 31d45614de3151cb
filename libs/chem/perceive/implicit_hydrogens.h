#pragma once
// Implicit hydrogen counts: the default rule for molecules read without
// hydrogen information, its application to whole molecules, the MDL valence
// rule (provided by the MDL reader), the stereo tests that keep a hydrogen
// explicit, and the folding of explicit hydrogen atoms into their
// neighbours' implicit counts.

namespace ROVeza {

class ZQAtomBase;
class ZQMolBase;

// The default implicit hydrogen count by element and explicit valence
// (0 when the atom has an explicit hydrogen neighbour; never negative).
unsigned ZQDefaultImplicitHCount(const ZQAtomBase* atom);
void ZQSetDefaultImplicitHCount(ZQAtomBase* atom);
// Sets the default count on every atom, in atom order.
void ZQFillImplicitHCounts(ZQMolBase& mol);

// Whether a structure read from coordinates gives its hydrogens as atoms:
// some hydrogen atom is bonded to a carbon. A file that lists the hydrogens
// of its carbons lists those of its other atoms too, so an atom without a
// hydrogen neighbour then has none (a nitrogen with three carbon neighbours
// is a neutral amine, not an ammonium ion short of its hydrogen).
bool ZQHydrogensGivenAsAtoms(const ZQMolBase& mol);
// Implicit hydrogen counts of a structure read from coordinates: 0 on every
// atom when the hydrogens are given as atoms, else the default counts.
void ZQFillImplicitHCountsFromCoordinates(ZQMolBase& mol);

// The MDL valence rule of the MDL reader: implicit hydrogens up to the
// default valence for the atom's element and charge. The rule belongs to the
// molecule file formats, which install it with ZQSetMDLValenceRule; until
// then ZQMDLValenceRuleNotInstalled answers, which keeps the atom's current
// implicit count (so the MDL fill operations change nothing).
using ZQMDLValenceRule = unsigned (*)(const ZQAtomBase* atom);
unsigned ZQMDLValenceRuleNotInstalled(const ZQAtomBase* atom);
void ZQSetMDLValenceRule(ZQMDLValenceRule rule);
unsigned ZQMDLValenceHydrogenCount(const ZQAtomBase* atom);
void ZQSetMdlImplicitHCount(ZQAtomBase* atom);
void ZQFillImplicitHCountsMdl(ZQMolBase& mol);

// Some atom has atomic number 1 / a non-zero implicit count.
bool ZQHasHydrogenAtoms(const ZQMolBase& mol);
bool ZQHasImplicitHydrogens(const ZQMolBase& mol);

// Whether the atom's tetrahedral (double-bond) stereo can only be written
// with an explicit hydrogen.
bool ZQHydrogenNeededForAtomStereo(const ZQAtomBase* atom);
bool ZQHydrogenNeededForBondStereo(const ZQAtomBase* atom);

// Removes every foldable explicit hydrogen (neutral, one single bond, no
// hydrogens folded into it) and adds it to its neighbour's implicit count;
// the flags keep polar hydrogens, hydrogens needed for stereo and isotopic
// hydrogens. True when an atom was removed.
bool ZQFoldExplicitHydrogens(ZQMolBase& mol, bool keepPolar, bool keepStereo, bool keepIsotopic);

}  // namespace ROVeza
