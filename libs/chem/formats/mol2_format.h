#pragma once
// Tripos MOL2 files (formats 4 and 8): the reader of MOLECULE, ATOM and BOND
// sections with bond orders, charges and hydrogens derived from the Tripos
// types, and the writer of MOLECULE, ATOM, BOND and SUBSTRUCTURE sections.

#include <string>
#include <vector>

namespace ROVeza {

class ZQMolBase;
class zqmolistream;
class zqmolostream;
struct ZQResidue;

// Reads one record into the emptied molecule and derives bond orders,
// charges and hydrogens; false when no complete record was read.
bool ZQReadMOL2Mol(zqmolistream& in, ZQMolBase& mol, bool explicitHydrogens);
// The section parser alone: atoms, bonds with their Tripos codes, title and
// comment. True at the next MOLECULE line (left for the next read) or at the
// end of the data after a whole record. A record cut short, or with a line
// that cannot be read, is refused with a warning and passed over up to the
// next MOLECULE line; so is text before the first record.
bool ZQParseMOL2Record(zqmolistream& in, ZQMolBase& mol);
// Writes one record; hydrogens are written as atoms when asked or when the
// molecule's hydrogens disagree with its types.
void ZQWriteMOL2Mol(zqmolostream& out, ZQMolBase& mol, bool explicitHydrogens, bool keepSingleSubstructure);

// Leading blanks skipped, trailing blanks cut in place.
char* ZQTrimBlanks(char* text);
// Runs of atoms with matching residue records, in atom order.
int ZQCountResidueRuns(const ZQMolBase& mol);
// The standard name of the record's residue ("ALA", ..., "HOH") or null.
const char* ZQMOL2ResidueName(const ZQResidue& residue);
// The molecule has a hydrogen atom, or some implicit hydrogen count differs
// from the one its Tripos type implies.
bool ZQMOL2HydrogensDisagree(const ZQMolBase& mol);

// The section writers, each appending its lines to the text. Hydrogens
// added from implicit counts sit at the positions given (three per
// hydrogen, in atom order), or at their heavy atom's when none are given.
void ZQWriteMOL2Atoms(std::string& text, const ZQMolBase& mol, std::vector<int>& serials, bool addHydrogens,
                      const std::vector<float>* hydrogenPositions = nullptr);
// The formal charges of the atoms that have one, and the zero charge of
// atoms without bonds or hydrogens, as "charge" attributes of a
// UNITY_ATOM_ATTR section; nothing when there are none. Tripos types
// do not say where a charge sits (a nitro or carboxylate oxygen, an
// ammonium nitrogen), and readers that find these attributes take the
// charges from them.
void ZQWriteMOL2ChargeAttributes(std::string& text, const ZQMolBase& mol, const std::vector<int>& serials);
void ZQWriteMOL2Bonds(std::string& text, const ZQMolBase& mol, const std::vector<int>& serials,
                      bool addHydrogens);
void ZQWriteMOL2Substructures(std::string& text, const ZQMolBase& mol);

}  // namespace ROVeza
