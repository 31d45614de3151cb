#pragma once
// Per-element data by atomic number: symbols and their parsing, the most
// common isotope, average atomic weights, exact isotope masses and five sets
// of atomic radii. Out-of-range numbers give the documented defaults.

namespace ROVeza {

class ZQMolBase;

// "" for 0 and for numbers above 111.
const char* ZQElementSymbolByNumber(unsigned atomicNumber);
// Case-insensitive; the symbol ends at the first NUL or blank. One letter
// (D and T read as hydrogen), two letters (elements 1 to 111) or a
// systematic three-letter symbol Uxy; 0 for anything else.
unsigned ZQAtomicNumberFromSymbol(const char* text);
// Mass number of the most common (or a long-lived) isotope; 0 above 111.
int ZQMostCommonIsotope(unsigned atomicNumber);
// Standard atomic weight; 0 above 118.
double ZQAverageMassByElement(unsigned atomicNumber);
// Exact isotope mass; mass number 0 gives the average weight; 0 for an
// isotope not in the table.
double ZQIsotopeMassLookup(int atomicNumber, int massNumber);
// False for mass number 0.
bool ZQIsotopeExists(int atomicNumber, int massNumber);

// Radii in angstrom. Unlisted elements: 0 (covalent, alternate, fourth),
// 2.0 (van der Waals, 0 for atomic number 0), 1.9 (fifth, 0 for 0).
double ZQCovalentRadiusByElement(unsigned atomicNumber);
double ZQVdWRadiusByElement(unsigned atomicNumber);
double ZQAlternateRadiusByElement(unsigned atomicNumber);
double ZQRadius4ByElement(unsigned atomicNumber);
double ZQRadius5ByElement(unsigned atomicNumber);

// Give every atom of the molecule its radius from one set.
void ZQAssignCovalentRadii(ZQMolBase& mol);
void ZQAssignVdWRadii(ZQMolBase& mol);
void ZQAssignAlternateRadii(ZQMolBase& mol);
void ZQAssignRadii4(ZQMolBase& mol);
void ZQAssignRadii5(ZQMolBase& mol);
// Radii by element and hydrogen context (N with two or more hydrogens,
// O without hydrogens on one carbon).
void ZQAssignContextRadii(ZQMolBase& mol);

}  // namespace ROVeza
