#pragma once
// Reading one record into an object of a given class and writing an object
// of a given class, through the function objects of a handler. The target
// class enters only through its type id: a reader is found by tag and exact
// type id, a writer by exact type id alone. A record that no reader takes
// is kept on the target as ZQUnknownZQBData (read back as success) and
// written back later by the unknown-data writer of its group.

#include <cstring>

#include "chem/binary/binary_io_handler.h"
#include "chem/binary/record.h"
#include "chem/model/mc_mol.h"
#include "platform/stream.h"
#include "system/type_id.h"

namespace ROVeza {

class ZQMolBase;
class ZQQMolBase;
class ZQGraphMol;
class ZQMol;
class ZQQMol;

// Keeps a record that no reader took on the object being read. Target
// classes that hold no generic data provide an overload that drops it.
inline bool ZQBKeepUnknownRecord(const ZQUnknownZQBData& data, ZQSystem::ZQBase& target) {
  return ZQBAttachUnknownData(data, target);
}

// Reads the record's tag and size (6 for no tag or an empty one, 8 when the
// data end, 9 for a size of 0 while data remain). Leaves tag, code and size
// for the caller; ZQBSuccess when a payload follows.
ZQBReturn ZQBReadRecordHeader(ZQPlatform::zqistream& in, char* tag, unsigned char& code, uint64_t& size);

// One record read into a T: the first reader with the record's tag and T's
// type id reads it; without one the payload is kept as unknown data of
// type T (9 when it could not be read in full, 4 when its size does not fit
// in 32 bits). A record read inside more than ZQBMaxRecordDepth others is
// refused with ZQBCheckFailed.
template <class T>
ZQBReturn ZQBReadObjectRecord(ZQPlatform::zqistream& in, T& target, ZQBinaryIOHandler& handler) {
  ZQBRecordDepthGuard depth;
  if (!depth.Allowed()) return ZQBCheckFailed;
  char tag[ZQBTagBufferSize];
  unsigned char code = 0;
  uint64_t size = 0;
  if (const ZQBReturn r = ZQBReadRecordHeader(in, tag, code, size); r != ZQBSuccess) return r;
  const uint32_t low = static_cast<uint32_t>(size);
  const uint32_t high = static_cast<uint32_t>(size >> 32);
  const int typeId = ZQSystem::ZQTypeIdOf<T>();
  for (ZQSystem::ZQReadFxnBase* reader : handler.Readers()) {
    if (reader->TypeId() != typeId || std::strcmp(reader->Tag(), tag) != 0) continue;
    if (auto* typed = dynamic_cast<ZQSystem::ZQReadFxn<T>*>(reader))
      return typed->Read(in, target, low, high, handler);
  }
  // Only the low 32 bits of a size could be kept; the rest of such a
  // record would then be read as further records.
  if (high != 0) return ZQBIncorrectSize;
  ZQUnknownZQBData kept(in, typeId, low, high, tag, code);
  if (!kept.HasData()) return ZQBReadLengthFailed;
  ZQBKeepUnknownRecord(kept, target);
  return ZQBSuccess;
}

// Writes a T through the first writer with T's type id, else through the
// handler's default writer.
template <class T>
bool ZQBWriteObjectRecord(ZQPlatform::zqostream& out, const T& source, ZQBinaryIOHandler& handler) {
  const int typeId = ZQSystem::ZQTypeIdOf<T>();
  for (ZQSystem::ZQWriteFxnBase* writer : handler.Writers()) {
    if (writer->TypeId() != typeId) continue;
    if (auto* typed = dynamic_cast<ZQSystem::ZQWriteFxn<T>*>(writer)) return typed->Write(out, source, handler);
  }
  ZQSystem::ZQWriteFxnBase* fallback = handler.GetDefaultWriter();
  if (auto* plain = dynamic_cast<ZQSystem::ZQDefaultWriteFxn*>(fallback)) return plain->Write(out, handler);
  if (auto* typed = dynamic_cast<ZQSystem::ZQWriteFxn<T>*>(fallback)) return typed->Write(out, source, handler);
  return true;
}

// The instances.
ZQBReturn ZQBReadBaseRecord(ZQPlatform::zqistream& in, ZQSystem::ZQBase& target, ZQBinaryIOHandler& handler);
ZQBReturn ZQBReadMolRecord(ZQPlatform::zqistream& in, ZQMolBase& target, ZQBinaryIOHandler& handler);
ZQBReturn ZQBReadMCMolRecord(ZQPlatform::zqistream& in, ZQMCMolBase& target, ZQBinaryIOHandler& handler);

bool ZQBWriteBaseRecord(ZQPlatform::zqostream& out, const ZQSystem::ZQBase& source, ZQBinaryIOHandler& handler);
bool ZQBWriteMolRecord(ZQPlatform::zqostream& out, const ZQMolBase& source, ZQBinaryIOHandler& handler);
bool ZQBWriteMCMolRecord(ZQPlatform::zqostream& out, const ZQMCMolBase& source, ZQBinaryIOHandler& handler);
bool ZQBWriteQMolRecord(ZQPlatform::zqostream& out, const ZQQMolBase& source, ZQBinaryIOHandler& handler);
bool ZQBWriteQMolHandleRecord(ZQPlatform::zqostream& out, const ZQQMol& source, ZQBinaryIOHandler& handler);

// The owning handle: its molecule is read or written.
ZQBReturn ZQBReadZQGraphMol(ZQPlatform::zqistream& in, ZQGraphMol& mol, ZQBinaryIOHandler& handler);
bool ZQBWriteZQGraphMol(ZQPlatform::zqostream& out, const ZQGraphMol& mol, ZQBinaryIOHandler& handler);
// The multi-conformer molecule held by a ZQMol handle.
ZQBReturn ZQBReadZQMol(ZQPlatform::zqistream& in, ZQMol& mol, ZQBinaryIOHandler& handler);
bool ZQBWriteZQMol(ZQPlatform::zqostream& out, const ZQMol& mol, ZQBinaryIOHandler& handler);

}  // namespace ROVeza
