#pragma once
// Writing molecules to a molecule output stream directly, without the
// copies and perception of the plain writers: format 15 ("ZQBinary v2")
// writes the molecule record through the stream's binary handler, format 12
// goes to the XYZ writer, and any other format writes a default molecule
// made from the argument with the stream's molecule writer.
//
// Results as for the plain writers (mol_writer.h): for format 15, 0 when the
// record writer succeeded and 13 when it failed; 0 for format 12.

#include "chem/model/mc_mol.h"

namespace ROVeza {

class ZQGraphMol;
class ZQMol;
class ZQMolBase;
class zqmolostream;

unsigned ZQStreamWriteMolDirect(zqmolostream& out, const ZQGraphMol& mol);
unsigned ZQStreamWriteMolDirect(zqmolostream& out, const ZQMolBase& mol);
unsigned ZQStreamWriteMolDirect(zqmolostream& out, const ZQMCMolBase& mol);
unsigned ZQStreamWriteMolDirect(zqmolostream& out, const ZQMol& mol);

}  // namespace ROVeza
