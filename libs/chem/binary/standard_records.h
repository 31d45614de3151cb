#pragma once
// The standard record set: the readers, writers and object writers that
// every molecule stream's handler receives, in their registration order.
// Lookups take the first match and each group writer runs its sub-writers
// in the order given, so this order is the order of the records in a file.
//
// ZQStandardBinaryIOInitialiser heads the process-wide list of handler
// initialisers, so every handler a molecule stream makes is filled by it.
// This library also installs the binary services of the molecule model
// (binary_seam.h) with the packing handler of the lazily unpacked
// molecules: the standard set with compression on.

#include "chem/binary/binary_io_handler.h"

namespace ROVeza {

// The 69 calls of the standard set; compress selects the compressed
// multi-conformer group "zZQMCMolBase". True.
bool ZQRegisterMolBinaryIO(ZQBinaryIOHandler& handler, bool compress);
// A subset chosen by two bit masks given as hexadecimal text (least
// significant digit last; a bit beyond the text is clear). True.
bool ZQRegisterMolBinaryIOMasked(ZQBinaryIOHandler& handler, const char* readMask, const char* writeMask);
// ZQRegisterMolBinaryIO without compression.
bool ZQStandardBinaryIOInitialiser(ZQBinaryIOHandler& handler);

// The mask texts: bits 1-6 and 10-14; 1-7 and 10-14; 1-6, 8 and 10-14;
// 1-6 and 9-14.
const char* ZQBinaryMaskDefault();     // "00007C7E"
const char* ZQBinaryMaskCompress();    // "00007CFE"
const char* ZQBinaryMaskTorsions();    // "00007D7E"
const char* ZQBinaryMaskIntTypes();    // "00007E7E"

// The process-wide handler of the lazily unpacked molecules (compression
// on), made once on first use.
ZQBinaryIOHandler& ZQPackingBinaryIOHandler();

// Installs the model's binary services; called by the list of handler
// initialisers when it is first used, and harmless to call again.
void ZQInstallBinaryMolServices();

}  // namespace ROVeza
