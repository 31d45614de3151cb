#pragma once
// What the molecule model needs of the toolkit's binary record format,
// whose library (libs/chem/binary) sits above the model: the result codes of
// record reading and the record readers and writers of molecules and
// multi-conformer molecules, which that library installs. Molecule kinds
// that keep their content as a binary record (the lazily unpacked ones) read
// and write it through these services.

#include "chem/model/mc_mol.h"

namespace ZQPlatform {
class zqistream;
class zqostream;
}  // namespace ZQPlatform

namespace ROVeza {

// Per-stream handler of registered reader and writer function objects.
class ZQBinaryIOHandler;

// Result codes of record reading; ZQBReturnString (chem/binary/record.h)
// gives each its name.
enum ZQBReturn : unsigned {
  ZQBSuccess = 0,
  ZQBNoParentClass = 1,
  ZQBCheckFailed = 2,
  ZQBStreamFailed = 3,
  ZQBIncorrectSize = 4,
  ZQBContinue = 5,
  ZQBReadTagFailed = 6,
  ZQBCorruptHeader = 7,
  ZQBEndOfFile = 8,
  ZQBReadLengthFailed = 9,
  ZQBTypeCheckFailed = 10,
  ZQBIncorrectHandlerType = 11,
};

struct ZQBinaryMolServices {
  bool (*writeMol)(ZQPlatform::zqostream& out, const ZQMolBase& mol,
                   ZQBinaryIOHandler& handler) = nullptr;
  bool (*writeMCMol)(ZQPlatform::zqostream& out, const ZQMCMolBase& mol,
                     ZQBinaryIOHandler& handler) = nullptr;
  ZQBReturn (*readMol)(ZQPlatform::zqistream& in, ZQMolBase& mol,
                       ZQBinaryIOHandler& handler) = nullptr;
  ZQBReturn (*readMCMol)(ZQPlatform::zqistream& in, ZQMCMolBase& mol,
                         ZQBinaryIOHandler& handler) = nullptr;
  // The process-wide handler that lazily unpacked molecules pack through:
  // the standard record set with compression on, made once on first use.
  ZQBinaryIOHandler& (*packingHandler)() = nullptr;
};

// Installed once by the binary-format library.
void ZQSetBinaryMolServices(const ZQBinaryMolServices& services);
// The installed services; members are null while none are installed.
ZQBinaryMolServices ZQGetBinaryMolServices();
// Whether every member is installed.
bool ZQHasBinaryMolServices();

}  // namespace ROVeza
