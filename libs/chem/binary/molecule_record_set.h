#pragma once
// The molecule part of the standard record set, in its registration order:
// the readers of plain molecules, their generic data and "ZQBase" groups,
// of multi-conformer molecules with their conformer and rotor records, of
// data objects and of query expressions; then the writers of "ZQBase"
// groups, of molecules (rotor marks included), of multi-conformer molecules
// (compressed when asked), of query molecules and of expressions.

#include "chem/binary/binary_io_handler.h"

namespace ROVeza {

// True.
bool ZQRegisterMoleculeRecordSet(ZQBinaryIOHandler& handler, bool compress);

}  // namespace ROVeza
