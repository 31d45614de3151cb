#include "chem/model/lazy_mc_mol.h"

#include <utility>

#include "chem/model/binary_seam.h"
#include "platform/memory_stream.h"
#include "system/container.h"
#include "system/type_id.h"

namespace ROVeza {

ZQLazyMCMol::ZQDBMCMolTmplt() { AddEmptyActiveConf(); }

ZQLazyMCMol::ZQDBMCMolTmplt(const ZQDBMCMolTmplt& other) : ZQMCMolCore(NoRecords{}, other) {
  if (other.IsPacked()) {
    m_bytes = other.m_bytes;
    m_modified = other.m_modified;
    return;
  }
  MakeRecords();
  BuildFromMCMol(other);
}

ZQLazyMCMol::ZQDBMCMolTmplt(const ZQMCMolBaseT<float, 3>& other) : ZQMCMolCore(other) { BuildFromMCMol(other); }

ZQLazyMCMol::ZQDBMCMolTmplt(const ZQMolBase& source) { BuildFrom(source); }

ZQLazyMCMol::ZQDBMCMolTmplt(FromDataTag, const ZQSystem::ZQBase& data) : ZQMCMolCore(data) {
  AddEmptyActiveConf();
}

ZQLazyMCMol* ZQLazyMCMol::FromData(const ZQSystem::ZQBase& data) { return new ZQDBMCMolTmplt(FromDataTag{}, data); }

int ZQLazyMCMol::TypeId() const { return ZQSystem::ZQTypeIdOf<ZQDBMCMolTmplt>(); }

bool ZQLazyMCMol::IsA(int typeId) const { return typeId == TypeId() || ZQMCMolBaseT<float, 3>::IsA(typeId); }

void ZQLazyMCMol::Clear() {
  ZQMCMolCore::Clear();
  m_bytes.clear();
}

bool ZQLazyMCMol::Compress() {
  if (IsPacked()) return true;
  if (!m_modified && (!m_bytes.empty() || !HasAtoms())) {
    DropRecords();
    return true;
  }
  const ZQBinaryMolServices services = ZQGetBinaryMolServices();
  if (!services.writeMCMol || !services.packingHandler) return false;
  ZQPlatform::zqosstream out;
  if (!services.writeMCMol(out, *this, services.packingHandler())) return false;
  // The record holds the generic data as well.
  ClearGenericData();
  DropRecords();
  m_bytes = out.GetString();
  m_modified = false;
  return true;
}

bool ZQLazyMCMol::UnCompress() {
  if (!IsPacked()) return true;
  MakeRecords();
  AddEmptyActiveConf();
  if (m_bytes.empty()) return true;
  const ZQBinaryMolServices services = ZQGetBinaryMolServices();
  if (!services.readMCMol || !services.packingHandler) return false;
  // Generic data still on the molecule were kept by a pack that wrote
  // nothing (they may have changed since): they stand, and the record's
  // copy, which would double them, is dropped.
  const bool ownData = HasAnyData();
  ZQSystem::ZQContainer kept;
  if (ownData) kept = ZQSystem::ZQContainer(*this);
  // The bytes are read from where they lie; nothing the record readers do
  // may empty them meanwhile.
  std::string bytes = std::move(m_bytes);
  m_bytes.clear();
  ZQBReturn result;
  {
    ZQPlatform::zqisstream in(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
    result = services.readMCMol(in, *this, services.packingHandler());
  }
  m_bytes = std::move(bytes);
  if (ownData) static_cast<ZQSystem::ZQBase&>(*this) = kept;
  if (result != ZQBSuccess) return false;
  m_modified = false;
  return true;
}

}  // namespace ROVeza
