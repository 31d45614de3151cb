#pragma once
// PDB files (format 3): the reader of ATOM, HETATM, CONECT, COMPND, MODEL,
// TER, END and ANISOU records with the kept header records, and the writer
// of ATOM/HETATM, ANISOU, TER, MODEL, ENDMDL and CONECT lines.

namespace ROVeza {

class ZQMolBase;
class zqmolistream;
class zqmolostream;

// Reader flags: the low seven bits of the PDB input flavor.
enum : unsigned {
  ZQPDBReadTerEnds = 0x01,        // a TER record ends the molecule
  ZQPDBReadEndEnds = 0x02,        // an END record ends the molecule
  ZQPDBReadEndmdlEnds = 0x04,     // an ENDMDL record ends the molecule
  ZQPDBReadAllAtoms = 0x08,       // every alternate location, dummy atoms kept
  ZQPDBReadHeaders = 0x10,        // header records and ANISOU records kept
  ZQPDBReadBFactorCharge = 0x20,  // the temperature factor is the partial charge
  ZQPDBReadOccupancyRadius = 0x40,
};

// Writer flags: the low nine bits of the PDB output flavor.
enum : unsigned {
  ZQPDBWriteAllBonds = 0x001,         // CONECT entries for every bond
  ZQPDBWriteMultipleBonds = 0x002,    // orders 2-4 always, partner repeated
  ZQPDBWriteBothEnds = 0x004,         // every bond from both atoms
  ZQPDBWriteChargeColumn = 0x008,     // partial charge in columns 61-67
  ZQPDBWriteRadiusColumn = 0x010,     // radius in columns 55-60
  ZQPDBWriteTerAtEnd = 0x020,         // close with "TER" instead of "END"
  ZQPDBWriteElement = 0x040,          // element symbol in columns 77-78
  ZQPDBWriteElementCharge = 0x080,    // and formal charge in columns 79-80
  ZQPDBWriteHetatmBonds = 0x100,      // single bonds with a HETATM end
};

// Reads one molecule into the emptied molecule (dimension 3). True when it
// ended at TER, END or ENDMDL as the flags ask, or at the end of the data
// when it arrived whole, after at least one ATOM or HETATM line; a file
// without atom lines gives false but may leave a title and header pairs.
// A record that the end of the data cut short gives false with the atoms
// read: its last line cut inside (a line without a line end that is not a
// closing line), its MODEL block never closed, or, in a file without END
// whose CONECT records list bonds from both atoms, a bond listed from one
// atom only (a multiple bond listed once is no sign of a cut); the
// warning says why. A molecule whose closing line is missing ends, with a
// warning, at a MODEL line inside its open MODEL block or at an atom line
// that starts the serial numbers again; that line starts the next read. A
// formal charge in columns 79-80 ("1+", "2-") is set on its atom; one beyond
// 8 or above the atomic number refuses the record. Of an atom at several
// alternate locations the first is read. A residue "UNK" without the
// backbone atoms N, CA and C, or named by a CONECT record, is read as a
// ligand (its element columns decide) named "UNL". A record that ENDMDL ends
// takes the CONECT records after the last model (by serial, for every
// model, where the input can be read again): those whose own serial is one
// of its atoms', or no model's; a line of another model's serial is that
// model's.
bool ZQReadPDBMol(zqmolistream& in, ZQMolBase& mol, unsigned flags);

// What a read found out about the record's bonds.
struct ZQPDBReadNotes {
  // Some CONECT record repeated a partner: the file gives bond orders, as
  // a partner listed n times for a bond of order n.
  bool bondOrdersGiven = false;
  // Every atom line read reaches the element columns (77-78), beside which
  // a writer gives the formal charge (79-80) of a charged atom.
  bool elementColumns = true;
};
// The same, noting what the CONECT records said.
bool ZQReadPDBMol(zqmolistream& in, ZQMolBase& mol, unsigned flags, ZQPDBReadNotes& notes);
// The implicit hydrogens (fillHydrogens) and formal charges
// (perceiveCharges) of a record read from coordinates. With structureGiven
// (its CONECT records list every bond with its order, and every atom line
// has its element columns) the record states its structure: the charges of
// columns 79-80 decide, an atom without one being neutral, where with them
// every atom's bonds give a valence its element can have at its charge (the
// default valences of MDL connection tables; where the hydrogens are given
// as atoms (ZQHydrogensGivenAsAtoms) exactly one of them, else one of them
// or less than the lowest): each atom takes the hydrogens its element,
// charge and bonds imply, none where the hydrogens are given as atoms, and
// no charge is perceived. Charges that leave some atom a radical or beyond
// its valences (a file that gives orders but leaves columns 79-80 blank)
// are not the file's. Otherwise the record leaves its charges open (or
// states them beside orders that come from the geometry, which they need
// not fit): the charges read are dropped when charges are perceived, but
// for those of metals, which geometry cannot give; the hydrogens and the
// other charges are those of a structure read from coordinates
// (ZQFillImplicitHCountsFromCoordinates,
// ZQFormalChargesFromValenceAndHydrogens), which for a heavy-atom
// structure give ammonium ions and carboxylates.
void ZQPDBHydrogensAndCharges(ZQMolBase& mol, bool structureGiven, bool fillHydrogens, bool perceiveCharges);

// Writes the molecule as one PDB record; the atoms are written in the
// molecule's order with the serial numbers of their residue records. A
// molecule alone on its stream is one record closed by "END" (or "TER");
// when a second follows, every molecule goes into a "MODEL n" ... "ENDMDL"
// block (n from 1, the molecules' own model lines left out) and a single
// closing line ends the output. The first record is therefore held on the
// stream until the next molecule or the end of the output. A molecule
// without coordinates (all its atoms at one point) is reported and not
// written, as for XYZ (ZQCanWriteCoordinatesOnly): false.
bool ZQWritePDBMol(zqmolostream& out, ZQMolBase& mol, unsigned flags);

}  // namespace ROVeza
