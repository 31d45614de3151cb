#include "chem/model/lazy_mol.h"

#include "chem/model/binary_seam.h"
#include "platform/memory_stream.h"
#include "system/container.h"

namespace ROVeza {

ZQMolBaseDBImpl::ZQMolBaseDBImpl(ZQMolBase* owner) : m_owner(owner), m_graph(new ZQMolBaseImpl(owner)) {}

ZQMolBaseDBImpl::~ZQMolBaseDBImpl() { delete m_graph; }

void ZQMolBaseDBImpl::Duplicate(const ZQMolBaseDBImpl& other) {
  m_modified = other.m_modified;
  m_bytes = other.m_bytes;
  delete m_graph;
  m_graph = nullptr;
  if (other.m_graph) {
    m_graph = new ZQMolBaseImpl(m_owner);
    m_graph->CopyFrom(*other.m_owner, true);
    // The graph copy brings the source's generic data along; the copy
    // constructor has given the molecule the same already.
  }
}

const ZQMolBaseImpl& ZQMolBaseDBImpl::View() const {
  if (m_graph) return *m_graph;
  static const ZQMolBaseImpl empty(nullptr);
  return empty;
}

ZQMolBaseImpl& ZQMolBaseDBImpl::Edit() {
  if (!m_graph) UnCompress();
  return *m_graph;
}

void ZQMolBaseDBImpl::Clear() {
  if (m_graph)
    m_graph->Clear();
  else
    m_graph = new ZQMolBaseImpl(m_owner);
  m_modified = true;
}

bool ZQMolBaseDBImpl::CopyFrom(const ZQMolBase& source, bool copyCoords) {
  if (!m_graph) m_graph = new ZQMolBaseImpl(m_owner);
  m_modified = true;
  return m_graph->CopyFrom(source, copyCoords);
}

bool ZQMolBaseDBImpl::Compress() {
  if (!m_graph) return true;
  if (m_bytes.empty() || m_modified) {
    const ZQBinaryMolServices services = ZQGetBinaryMolServices();
    if (!services.writeMol || !services.packingHandler) return false;
    ZQPlatform::zqosstream out;
    // A molecule whose record cannot be written keeps its graph: dropping
    // it would lose the molecule.
    if (!services.writeMol(out, *m_owner, services.packingHandler())) return false;
    m_bytes = out.GetString();
  }
  delete m_graph;
  m_graph = nullptr;
  return true;
}

bool ZQMolBaseDBImpl::UnCompress() {
  if (m_graph) return true;
  m_graph = new ZQMolBaseImpl(m_owner);
  if (m_bytes.empty()) return true;
  const ZQBinaryMolServices services = ZQGetBinaryMolServices();
  if (!services.readMol || !services.packingHandler) return false;
  // The molecule held its generic data all along; the record carries a copy
  // that would otherwise be appended once more on every unpack.
  const ZQSystem::ZQContainer kept(*m_owner);
  ZQPlatform::zqisstream in(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()), false);
  const ZQBReturn result = services.readMol(in, *m_owner, services.packingHandler());
  static_cast<ZQSystem::ZQBase&>(*m_owner) = kept;
  m_modified = false;
  return result == ZQBSuccess;
}

}  // namespace ROVeza
