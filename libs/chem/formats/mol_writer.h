#pragma once
// Writing molecules to a molecule output stream in its format and flavor.
// Writing changes the molecule (perception marks, stereo values and the like
// stay on it); the forms that take a constant molecule write a copy.
//
// Results: 0 success; 12 the atom-count limit of the format was exceeded
// (the record is written); 13 a binary record could not be written; 14 the
// format is not writable (multi-conformer writing).

#include "chem/model/mc_mol.h"

namespace ROVeza {

class ZQGraphMol;
class ZQMol;
class ZQMolBase;
class zqmolostream;

inline constexpr unsigned ZQWriteSuccess = 0;
inline constexpr unsigned ZQWriteAtomLimit = 12;
inline constexpr unsigned ZQWriteBinaryFailed = 13;
inline constexpr unsigned ZQWriteNotWritable = 14;

unsigned ZQStreamWriteMol(zqmolostream& out, ZQMolBase& mol);
unsigned ZQStreamWriteMol(zqmolostream& out, ZQMolBase* mol);
unsigned ZQStreamWriteMol(zqmolostream& out, ZQGraphMol& mol);
// Write a copy; the caller's molecule stays untouched.
unsigned ZQStreamWriteMol(zqmolostream& out, const ZQMolBase& mol);
unsigned ZQStreamWriteMol(zqmolostream& out, const ZQGraphMol& mol);

unsigned ZQStreamWriteMCMol(zqmolostream& out, ZQMCMolBase& mc);
unsigned ZQStreamWriteMCMol(zqmolostream& out, const ZQMCMolBase& mc);
// A constant ZQMol handle: its molecule through ZQStreamWriteMCMol.
unsigned ZQStreamWriteMol(zqmolostream& out, const ZQMol& mol);

// PDB (3): 100000 atoms or more, which five-digit serial numbers cannot
// tell apart. Warns and gives 12; otherwise 0. (SDF and MDL records of
// that size are written as V3000 and have no limit.)
unsigned ZQCheckAtomLimit(unsigned format, const ZQMolBase& mol);

}  // namespace ROVeza
