/*
 * Reads a record's header and fixes the class that each read and write is dispatched as, by
 * instantiating the header's templates for the base, molecule, multi-conformer molecule and query
 * classes. Each instance matches readers and writers only by the type id of its own template
 * argument. The handle functions pass through to the molecule that the handle holds. A
 * ZQGraphMol's molecule goes as ZQMolBase, and a ZQMol's goes as ZQMCMolBase.
 */
#include "chem/binary/record_dispatch.h"

#include "chem/model/graph_handles.h"
#include "chem/model/mc_mol_handle.h"
#include "chem/model/mol_base.h"
#include "chem/model/query_mol.h"

namespace ROVeza {

using ZQPlatform::zqistream;
using ZQPlatform::zqostream;

ZQBReturn ZQBReadRecordHeader(zqistream& in, char* tag, unsigned char& code, uint64_t& size) {
  // Size and code are cleared first, so every early return leaves them at zero.
  size = 0;
  code = 0;
  // A failed tag read, or an empty tag name with code 0, is refused before the end of the stream
  // is tested.
  if (!ZQBReadTag(in, tag, code) || (tag[0] == '\0' && code == 0)) return ZQBReadTagFailed;
  // A tag with nothing after it is taken as the end of the data, not as a broken record.
  if (in.AtEnd()) return ZQBEndOfFile;
  size = ZQBReadDataLength(in);
  // A size of 0 never starts a payload; it counts as end of file only when the stream is also
  // exhausted.
  if (size == 0) return in.AtEnd() ? ZQBEndOfFile : ZQBReadLengthFailed;
  return ZQBSuccess;
}

// Dispatches as ZQBase, so only readers registered under ZQBase's type id match, even when the
// object is of a derived class.
ZQBReturn ZQBReadBaseRecord(zqistream& in, ZQSystem::ZQBase& target, ZQBinaryIOHandler& handler) {
  return ZQBReadObjectRecord<ZQSystem::ZQBase>(in, target, handler);
}

ZQBReturn ZQBReadMolRecord(zqistream& in, ZQMolBase& target, ZQBinaryIOHandler& handler) {
  return ZQBReadObjectRecord<ZQMolBase>(in, target, handler);
}

ZQBReturn ZQBReadMCMolRecord(zqistream& in, ZQMCMolBase& target, ZQBinaryIOHandler& handler) {
  return ZQBReadObjectRecord<ZQMCMolBase>(in, target, handler);
}

bool ZQBWriteBaseRecord(zqostream& out, const ZQSystem::ZQBase& source, ZQBinaryIOHandler& handler) {
  return ZQBWriteObjectRecord<ZQSystem::ZQBase>(out, source, handler);
}

bool ZQBWriteMolRecord(zqostream& out, const ZQMolBase& source, ZQBinaryIOHandler& handler) {
  return ZQBWriteObjectRecord<ZQMolBase>(out, source, handler);
}

bool ZQBWriteMCMolRecord(zqostream& out, const ZQMCMolBase& source, ZQBinaryIOHandler& handler) {
  return ZQBWriteObjectRecord<ZQMCMolBase>(out, source, handler);
}

bool ZQBWriteQMolRecord(zqostream& out, const ZQQMolBase& source, ZQBinaryIOHandler& handler) {
  return ZQBWriteObjectRecord<ZQQMolBase>(out, source, handler);
}

bool ZQBWriteQMolHandleRecord(zqostream& out, const ZQQMol& source, ZQBinaryIOHandler& handler) {
  return ZQBWriteObjectRecord<ZQQMol>(out, source, handler);
}

ZQBReturn ZQBReadZQGraphMol(zqistream& in, ZQGraphMol& mol, ZQBinaryIOHandler& handler) {
  // The handle's molecule is read as ZQMolBase; readers registered for ZQGraphMol's own type id
  // are never consulted.
  return ZQBReadMolRecord(in, mol.Mol(), handler);
}

bool ZQBWriteZQGraphMol(zqostream& out, const ZQGraphMol& mol, ZQBinaryIOHandler& handler) {
  return ZQBWriteMolRecord(out, mol.Mol(), handler);
}

ZQBReturn ZQBReadZQMol(zqistream& in, ZQMol& mol, ZQBinaryIOHandler& handler) {
  return ZQBReadMCMolRecord(in, mol.Mol(), handler);
}

bool ZQBWriteZQMol(zqostream& out, const ZQMol& mol, ZQBinaryIOHandler& handler) {
  return ZQBWriteMCMolRecord(out, mol.Mol(), handler);
}

}  // namespace ROVeza
