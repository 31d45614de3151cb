#pragma once
// MacroModel structure records (format 16) and the MacroModel atom-type
// vocabulary. A record is a header line (atom count and title) and one
// fixed-column line per atom: type, six connection fields, coordinates,
// residue columns, partial charge and atom name. The reader turns each
// type into element, implicit hydrogens and charge; the writer prints each
// atom's integer type as its type, which ZQSetMacroModelIntTypes chooses
// from the atom's element, connectivity, hydrogens, charge and bonds.

#include <vector>

namespace ROVeza {

class ZQAtomBase;
class ZQMolBase;
class zqmolistream;
class zqmolostream;

// One record; false at the end of the data and for a record that cannot be
// read whole, which is reported with its title: lines that are no header
// (taken up to the next header), an atom line that does not parse or is cut
// inside its fields, an unknown atom type, a bond order other than 1 to 3
// (blank for 1; 0 only in a field of no neighbour), a bond of an atom to
// itself, a bond to an atom the record does not hold, fewer atom lines than
// the header announces, or more (atom lines after the last one, which are
// taken with the record).
bool ZQReadMacroModelMol(zqmolistream& in, ZQMolBase& mol);
// The atom lines of a record: count lines when count is above 0; when it
// is 0, lines up to the end of the data, a line of 3 characters or fewer or
// the next header; none when it is negative. The atoms made are appended to
// atoms; false (reported) as for ZQReadMacroModelMol.
bool ZQReadMacroModelAtoms(zqmolistream& in, ZQMolBase& mol, std::vector<ZQAtomBase*>& atoms, int count);
// Writes one record; false, with a warning naming the molecule, when the
// record cannot carry it (more than 99999 atoms, an atom of more than six
// bonds, an atom whose integer type does not read back as its element,
// hydrogens and charge, a bond of an order other than 1 to 3), and then
// nothing is written.
bool ZQWriteMacroModelMol(zqmolostream& out, const ZQMolBase& mol);
// Whether the line has the form of an atom line, as the reader takes it
// after a record's last atom (see ZQReadMacroModelMol); hadNul tells that
// the line reader dropped a NUL byte from it.
bool ZQIsMacroModelAtomLine(const char* line, bool hadNul);

// The type of an atom, 0 when its element has none; a metal ion gets the
// type of its element and charge.
unsigned ZQMacroModelType(const ZQAtomBase* atom);
// Every atom's integer type becomes its type; true when no atom got 0.
bool ZQSetMacroModelIntTypes(ZQMolBase& mol);
// Every atom's type text becomes the name of its type; true when no atom
// got type 0.
bool ZQSetMacroModelTypeNames(ZQMolBase& mol);
// Type text from the integer type: 1 to 102 give their name, others "00".
bool ZQSetMacroModelTypeNamesFromIntTypes(ZQMolBase& mol);
// The two-character name of a type ("00" for codes without one).
const char* ZQMacroModelTypeName(int code);
// The element of a type (0 for codes without one).
unsigned ZQMacroModelTypeElement(int code);

}  // namespace ROVeza
