#pragma once
// Tripos atom and bond typing: the 33 atom types, type text parsing, the
// type chosen for an atom from its element and surroundings, the hydrogens a
// type implies, bond type texts, systematic atom names and the ordering of
// atoms by residue that precede MOL2 output.

#include <string>

namespace ROVeza {

class ZQAtomBase;
class ZQMolBase;

enum : unsigned {
  ZQTriposDu = 0, ZQTriposAl, ZQTriposBr, ZQTriposC1, ZQTriposC2, ZQTriposC3, ZQTriposCar,
  ZQTriposCcat, ZQTriposCa, ZQTriposCl, ZQTriposF, ZQTriposH, ZQTriposI, ZQTriposK, ZQTriposLi,
  ZQTriposLp, ZQTriposN1, ZQTriposN2, ZQTriposN3, ZQTriposN4, ZQTriposNam, ZQTriposNar,
  ZQTriposNpl3, ZQTriposNa, ZQTriposO2, ZQTriposO3, ZQTriposOco2, ZQTriposP3, ZQTriposS2,
  ZQTriposS3, ZQTriposSo, ZQTriposSo2, ZQTriposSi,
};
inline constexpr unsigned ZQTriposTypeCount = 33;

// "Du" for codes above 32.
const char* ZQTriposTypeName(unsigned code);
// 0 for codes above 32.
unsigned ZQTriposTypeElement(unsigned code);
// The first character compared upper-cased, later letters in any case,
// digits and '.' exactly; the whole text must match. 0 for no type.
unsigned ZQTriposTypeCodeFromText(const char* text);
// Whether the text is the type name, compared as ZQTriposTypeCodeFromText does.
bool ZQTriposTypeNameMatches(const char* text, const char* name);
// The type chosen for the atom from its element, connectivity, charge,
// aromaticity and neighbours.
unsigned ZQTriposTypeCode(const ZQAtomBase& atom);
// Hydrogens implied by the atom's type text and bonds; may be 0 or negative.
int ZQTriposImplicitHCount(const ZQAtomBase& atom);
// Carbon of connectivity 3 with at least two terminal oxygen neighbours.
bool ZQIsCarboxylateCarbon(const ZQAtomBase& atom);

// Every atom's type text from ZQTriposTypeCode; true when no code was 0.
bool ZQSetTriposAtomTypes(ZQMolBase& mol);
// Every atom's integer type from ZQTriposTypeCode; true when no code was 0.
bool ZQSetTriposIntTypes(ZQMolBase& mol);
// Type text from each atom's integer type; codes outside 1..32 give "Du"
// and a false result.
bool ZQSetTriposTypesFromIntTypes(ZQMolBase& mol);
// Bond type texts: "ar", "am", the order as a digit, or "du".
void ZQSetTriposBondTypes(ZQMolBase& mol);
// C.2-O.co2 and C.cat-N.pl3 bonds become "ar", N.am-S.o2 bonds "am".
void ZQSetTriposAmideAromaticBondTypes(ZQMolBase& mol);
// Element symbol and a per-element counter: C1, C2, O1; "Lp%d"/"Du%d" for
// atoms without an element.
void ZQSetTriposAtomNames(ZQMolBase& mol);
// Stable sort of the atoms: atoms with residue data first, then by model
// number, chain (blank last), residue number and insertion code.
void ZQOrderAtomsByResidue(ZQMolBase& mol);

}  // namespace ROVeza
