#pragma once
// What every fragment builder of the name parser shares: the two kinds of
// bond a builder makes, the Kekule benzene, and the join of two atoms that
// lowers the hydrogens of both ends by the order of the new bond.
//
// Builders create atoms and bonds directly in the target molecule and never
// delete them. A ring bond whose order the name leaves open is made with
// order 1 and the aromatic mark; the parser's finishing steps turn the marked
// bonds into single and double bonds from the hydrogen counts.

namespace ROVeza {
class ZQAtomBase;
class ZQBondBase;
class ZQMolBase;
}  // namespace ROVeza

namespace ZQIUPAC {

// False for boron to fluorine, aluminium to chlorine, gallium to bromine,
// indium to iodine and thallium to astatine (elements 5-9, 13-17, 31-35,
// 49-53, 81-85); true for every other element: hydrogen, the metals and the
// noble gases keep their hydrogens when joined.
bool HasNoStandardValence(const ROVeza::ZQAtomBase& atom);

// A bond of order 1 with the aromatic mark, from a to b.
void NewAromaticBond(ROVeza::ZQMolBase& mol, ROVeza::ZQAtomBase* a, ROVeza::ZQAtomBase* b);

// Six CH carbons joined C1-C2, C2=C3, C3-C4, C4=C5, C5-C6 and C6=C1 (C6 the
// begin atom), without marks or locants. Returns C1.
ROVeza::ZQAtomBase* BuildKekuleBenzene(ROVeza::ZQMolBase& mol);

// Prepares one end of a bond about to be made: an atom with hydrogens loses
// `order` of them (never below 0); one without hydrogens and with charge -1
// joined by a single bond is neutralised, except a carbon with marked bonds,
// whose marks are cleared instead; elements without a standard valence do
// not change.
void AdjustForNewBond(ROVeza::ZQAtomBase& atom, unsigned order);

// Joins a and b (a the begin atom) after adjusting both ends. Null, the same
// atom twice or atoms already bonded make nothing and give null.
ROVeza::ZQBondBase* BondAtoms(ROVeza::ZQMolBase& mol, ROVeza::ZQAtomBase* a, ROVeza::ZQAtomBase* b,
                              unsigned order);

}  // namespace ZQIUPAC
