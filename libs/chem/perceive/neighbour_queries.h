#pragma once
// Small questions about one atom's bonds and neighbours, walking its bond
// list from the start: the first bond or neighbour of a kind, whether a bond
// of an order exists, how many there are, and terminal O and S tests.
// Orders compare as unsigned numbers: every order above 1 is multiple,
// order 0 is neither single nor multiple. Connectivity is bonds plus
// implicit hydrogens.

namespace ROVeza {

class ZQAtomBase;
class ZQBondBase;

// Atomic number 8 (16) and connectivity exactly 1.
bool ZQIsTerminalOxygen(const ZQAtomBase* atom);
bool ZQIsTerminalSulfur(const ZQAtomBase* atom);

ZQBondBase* ZQFirstBondOfAtom(const ZQAtomBase* atom);
ZQBondBase* ZQFirstSingleBond(const ZQAtomBase* atom);
ZQAtomBase* ZQNbrViaFirstSingleBond(const ZQAtomBase* atom);
ZQBondBase* ZQFirstDoubleBond(const ZQAtomBase* atom);
ZQAtomBase* ZQNbrViaFirstDoubleBond(const ZQAtomBase* atom);
ZQBondBase* ZQFirstTripleBond(const ZQAtomBase* atom);
ZQAtomBase* ZQNbrViaFirstTripleBond(const ZQAtomBase* atom);

// Implicit hydrogens (tested first) or a bond of order 1.
bool ZQHasSingleBondOrHydrogen(const ZQAtomBase* atom);
bool ZQHasDoubleBond(const ZQAtomBase* atom);
bool ZQHasTripleBond(const ZQAtomBase* atom);
bool ZQHasMultipleBond(const ZQAtomBase* atom);
bool ZQHasDoubleBondToOxygen(const ZQAtomBase* atom);

// Implicit hydrogens plus bonds of order 1.
int ZQCountSingleBondsAndHydrogens(const ZQAtomBase* atom);
int ZQCountDoubleBonds(const ZQAtomBase* atom);
int ZQCountTripleBonds(const ZQAtomBase* atom);
int ZQCountMultipleBonds(const ZQAtomBase* atom);
int ZQCountDoubleBondedOxygens(const ZQAtomBase* atom);

// First bond other than the given one (by identity), or null.
ZQBondBase* ZQFirstOtherBond(const ZQAtomBase* atom, const ZQBondBase* skip);
ZQAtomBase* ZQFirstNbr(const ZQAtomBase* atom);
// First neighbour other than the given atom (by identity), or null.
ZQAtomBase* ZQFirstOtherNbr(const ZQAtomBase* atom, const ZQAtomBase* skip);
int ZQCountTerminalOxygenNbrs(const ZQAtomBase* atom);
int ZQCountTerminalSulfurNbrs(const ZQAtomBase* atom);

}  // namespace ROVeza
