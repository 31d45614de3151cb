#pragma once
// The molecule part of the standard record set, in its registration order:
// the readers of plain molecules, their generic data and "ZQBase" groups,
// of multi-conformer molecules with their conformer and rotor records, of
// data objects and of query expressions; then the writers of "ZQBase"
// groups, of molecules (rotor marks included), of multi-conformer molecules
// (compressed when asked), of query molecules and of expressions.

#include "chem/binary/binary_io_handler.h"
#include "chem/binary/record_groups.h"

namespace ROVeza {

// The molecule readers of the standard set in their order: plain molecule
// records with the rotor marks, multi-conformer records (with torsions the
// reader that rebuilds conformers from them), the container group reader
// when asked, the "ZQBase" group of plain objects and the query records.
void ZQAddMoleculeReaders(ZQBinaryIOHandler& handler, bool torsions, bool containerGroup);
// The "ZQMolBase" group writer with the rotor marks ahead of the kept
// records, and the integer-type records after the atom types when asked.
ZQSystem::ZQCollectWriteFxn<ZQMolBase> ZQMolGroupWriter(bool atomIntTypes, bool bondIntTypes);
// The molecule, multi-conformer (compressed when asked) and query molecule
// group writers, then the expression writer.
void ZQAddMoleculeWriters(ZQBinaryIOHandler& handler, bool compress, bool atomIntTypes, bool bondIntTypes);

// True.
bool ZQRegisterMoleculeRecordSet(ZQBinaryIOHandler& handler, bool compress);

}  // namespace ROVeza
