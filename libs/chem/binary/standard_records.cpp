/*
 * Fills binary I/O handlers with the standard readers and writers: either the full registration
 * sequence in fixed order, or a subset picked by hexadecimal bit masks. It also builds the
 * process-wide packing handler and the model's service table from that set. Order matters because
 * lookups take the first match and group writers run their sub-writers in order. Both paths add
 * the object pairs, the header records and annotation I/O.
 */
#include "chem/binary/standard_records.h"

#include <mutex>

#include "chem/binary/annotation_records.h"
#include "chem/binary/grid_records.h"
#include "chem/binary/mol_record.h"
#include "chem/binary/molecule_record_set.h"
#include "chem/binary/object_records.h"
#include "chem/binary/record_dispatch.h"
#include "chem/model/binary_seam.h"
#include "system/bit_vector.h"
#include "system/container.h"

namespace ROVeza {

namespace {

// Calls 37 to 43: the object pairs of molecules and containers, then the
// run header's records.
void AddObjectAndHeaderRecords(ZQBinaryIOHandler& handler) {
  ZQSystem::ZQRegisterObjectPair<ZQGraphMol>(handler, "ZQBaseZQGraphMol");
  ZQSystem::ZQRegisterObjectPair<ZQMol>(handler, "ZQBaseZQMol");
  ZQSystem::ZQRegisterObjectPair<ZQSystem::ZQContainer>(handler, "ZQBaseZQContainer");
  ZQAddHeaderRecords(handler);
}

// A bit of a mask text; bits beyond the text are clear.
bool MaskBit(const ZQSystem::ZQBitVector& mask, uint32_t bit) { return bit < mask.GetSize() && mask.TestBit(bit); }

}  // namespace

bool ZQRegisterMolBinaryIO(ZQBinaryIOHandler& handler, bool compress) {
  ZQAddMoleculeReaders(handler, false, true);                // 1-35
  ZQAddBaseGroupWriter(handler);                             // 36
  AddObjectAndHeaderRecords(handler);                        // 37-43
  ZQAddMoleculeWriters(handler, compress, false, false);    // 44-47
  ZQAddIntGridWriter(handler);                               // 48
  ZQAddIntMultiGridWriter(handler);                          // 49
  ZQAddIntGridReaders(handler);                              // 50-53
  ZQAddIntMultiGridReaders(handler);                         // 54-57
  ZQAddFloatGridWriter(handler);                             // 58
  ZQAddFloatMultiGridWriter(handler);                        // 59
  ZQAddFixedFloatMultiGridWriter(handler);                   // 60
  ZQAddFloatGridReaders(handler);                            // 61-64
  ZQAddFloatMultiGridReaders(handler);                       // 65-68
  ZQSystem::ZQRegisterAnnotationIO(handler);                 // 69
  return true;
}

bool ZQRegisterMolBinaryIOMasked(ZQBinaryIOHandler& handler, const char* readMask, const char* writeMask) {
  ZQSystem::ZQBitVector read;
  ZQSystem::ZQBitVector write;
  read.SetHex(readMask ? readMask : "");
  write.SetHex(writeMask ? writeMask : "");
  // Bit 1 enables readers and bit 2 enables writers. With the default "00007C7E", the low byte
  // 0x7E sets bits 1-6 and 0x7C sets bits 10-14. That adds readers, writers, the base group writer
  // (bit 3) and all four grid kinds, with bits 7-9 clear.
  if (MaskBit(read, 1)) {
    // Bit 8 becomes the first molecule-reader flag, which the full set always passes as false.
    ZQAddMoleculeReaders(handler, MaskBit(read, 8), true);
    if (MaskBit(read, 11)) ZQAddIntGridReaders(handler);
    if (MaskBit(read, 12)) ZQAddIntMultiGridReaders(handler);
    if (MaskBit(read, 13)) ZQAddFloatGridReaders(handler);
    if (MaskBit(read, 14)) ZQAddFloatMultiGridReaders(handler);
  }
  if (MaskBit(write, 2)) {
    if (MaskBit(write, 3)) ZQAddBaseGroupWriter(handler);
    // Bits 7, 9 and 10 become the three writer flags. Bit 7 is the compress flag, so the compress
    // mask differs from the default only in its low byte (FE versus 7E).
    ZQAddMoleculeWriters(handler, MaskBit(write, 7), MaskBit(write, 9), MaskBit(write, 10));
    if (MaskBit(write, 11)) ZQAddIntGridWriter(handler);
    if (MaskBit(write, 12)) ZQAddIntMultiGridWriter(handler);
    if (MaskBit(write, 13)) ZQAddFloatGridWriter(handler);
    if (MaskBit(write, 14)) ZQAddFloatMultiGridWriter(handler);
    if (MaskBit(write, 15)) ZQAddFixedFloatMultiGridWriter(handler);
  }
  // Here these come after the grid readers and writers, whereas the full set registers them
  // between calls 36 and 44.
  AddObjectAndHeaderRecords(handler);
  ZQSystem::ZQRegisterAnnotationIO(handler);
  return true;
}

bool ZQStandardBinaryIOInitialiser(ZQBinaryIOHandler& handler) { return ZQRegisterMolBinaryIO(handler, false); }

const char* ZQBinaryMaskDefault() { return "00007C7E"; }
const char* ZQBinaryMaskCompress() { return "00007CFE"; }
const char* ZQBinaryMaskTorsions() { return "00007D7E"; }
const char* ZQBinaryMaskIntTypes() { return "00007E7E"; }

ZQBinaryIOHandler& ZQPackingBinaryIOHandler() {
  // The function-local static is built once, on first use, by a lambda that registers the full set
  // with compression on.
  static ZQBinaryIOHandler handler = [] {
    ZQBinaryIOHandler h;
    ZQRegisterMolBinaryIO(h, true);
    return h;
  }();
  return handler;
}

void ZQInstallBinaryMolServices() {
  static std::once_flag once;
  // call_once makes repeated or concurrent calls install the services only once.
  std::call_once(once, [] {
    ZQBinaryMolServices services;
    services.writeMol = &ZQBWriteMolRecord;
    services.writeMCMol = &ZQBWriteMCMolRecord;
    services.readMol = &ZQBReadMolRecord;
    services.readMCMol = &ZQBReadMCMolRecord;
    services.packingHandler = &ZQPackingBinaryIOHandler;
    ZQSetBinaryMolServices(services);
  });
}

}  // namespace ROVeza
