#pragma once
// XYZ coordinate records (format 12), the molecular formula text (format 11)
// and the molecular weight.

#include <string>

namespace ROVeza {

class ZQMolBase;
class zqmolistream;
class zqmolostream;

inline constexpr unsigned ZQFormulaElementCount = 112;

// Reads one record: a count line, a title line and one line per atom. Atoms
// get element, coordinates and, with exactly 5 or 8 fields, a partial charge;
// bonds come from the flavor's perception. A record is refused (with a
// warning naming it) when a line of its atoms is no atom line, when a count
// line comes before its last atom (that line starts the next record) and
// when atom lines follow its last atom (they are taken with it, up to the
// next line that is not one).
bool ZQReadXYZMol(zqmolistream& in, ZQMolBase& mol);
// A count line: an unsigned decimal number and nothing else (blanks aside);
// the number goes to count when given.
bool ZQIsXYZCountLine(const char* line, unsigned long* count = nullptr);
// A line of blanks and tabs only.
bool ZQIsXYZBlankLine(const char* line);
// An atom line: an element (symbol or atomic number) and three coordinates,
// then optional numbers; every number is a whole decimal field that a float
// holds (a field read only in part, a hexadecimal number, an infinity, "nan"
// or an overflowing value makes the line no atom line).
bool ZQIsXYZAtomLine(const char* line);
// Writes one record; charges only when some partial charge is not 0, element
// symbols (else atomic numbers) when asked. A molecule without coordinates
// is not written (see below): false.
bool ZQWriteXYZMol(zqmolostream& out, const ZQMolBase& mol, bool charges, bool symbols);

// Whether the molecule can be written to a format that carries nothing but
// coordinates (XYZ, MOPAC) or whose readers take bonds from them (PDB). A
// molecule of two or more atoms that all sit at the origin, as every
// molecule read from a format without coordinates does, cannot: nothing could recover its structure from such a record. It
// is reported by title ("Molecule \"%s\" has no coordinates and is not
// written in %s format.") and false is returned.
bool ZQCanWriteCoordinatesOnly(const ZQMolBase& mol, unsigned format);

// Hill order when there is carbon, else alphabetical, then the charge suffix:
// C2H6O, C2H3O2-, O4S-2.
std::string& ZQMolecularFormulaText(std::string& out, const ZQMolBase& mol);
// Atoms per atomic number (index 0 also for 112 and above), implicit
// hydrogens at index 1; returns the total formal charge.
int ZQCountElements(unsigned (&counts)[ZQFormulaElementCount], const ZQMolBase& mol);
void ZQFormatFormula(std::string& out, const unsigned (&counts)[ZQFormulaElementCount], int charge);
// Sum of atom masses and implicit hydrogens; with isotopes, the exact mass
// of each atom's known isotope.
double ZQMolecularWeight(const ZQMolBase& mol, bool isotopes);
// Leading spaces skipped, trailing spaces cut in place.
char* ZQTrimTitleBlanks(char* text);

}  // namespace ROVeza
