/*
 * Loads the payloads of group records and writes group records and kept unknown records for the
 * header's templates. After Load, a payload's stream reads either from the outer stream's buffered
 * window or from the payload's own copy. In either case, nested reads must finish before the
 * payload object goes away. ZQBWriteGroup frames a payload that was collected earlier.
 * ZQBWriteKeptRecords replays the unknown data stored while reading.
 */
#include "chem/binary/record_groups.h"

#include "platform/gzip_stream.h"
#include "system/tag_registry.h"

namespace ROVeza {

using ZQPlatform::zqistream;
using ZQPlatform::zqostream;

bool ZQBGroupPayload::Load(zqistream& in, uint32_t size) {
  // An empty payload succeeds without opening the stream.
  if (size == 0) return true;
  const unsigned char* window = in.Cursor();
  // The view is taken only when the whole payload is already buffered. For example, with 40 bytes
  // left in the window and a size of 32, the view is used; with 20 bytes left, the copy is made.
  if (static_cast<uint64_t>(in.WindowEnd() - window) >= size) {
    // The nested reads use only this view; the outer stream is not refilled
    // before they are done, so its window stays as it is.
    in.SkipBytes(size);
    m_stream.Open(window, size);
    return true;
  }
  // The copy is owned by this object, so the stream opened over it stays valid as long as the
  // payload does.
  if (!ZQBReadPayload(in, size, m_copy)) return false;
  m_stream.Open(m_copy.data(), size);
  return true;
}

bool ZQBWriteGroup(zqostream& out, const std::string& tag, const std::string& payload, bool compress) {
  // Group sizes are written in 32 bits.
  if (payload.size() > 0xFFFFFFFFu) return false;
  std::string compressed;
  const std::string* body = &payload;
  // With compression, the size written is that of the gzip block, so a reader must inflate it
  // before reading the nested records.
  if (compress) {
    if (!ZQPlatform::ZQCompressBuffer(compressed, payload.data(), static_cast<uint32_t>(payload.size()), "gz") ||
        compressed.size() > 0xFFFFFFFFu)
      return false;
    body = &compressed;
  }
  if (!ZQBWriteTagName(out, tag.c_str(), tag.size())) return false;
  ZQBWriteDataLength32(out, static_cast<uint32_t>(body->size()));
  out.WriteBytes(body->data(), static_cast<uint32_t>(body->size()));
  return true;
}

bool ZQBWriteKeptRecords(zqostream& out, const ZQSystem::ZQBase& object, int typeId) {
  bool ok = true;
  // Every generic entry under the unknown-data tag is inspected. Entries of another type, or kept
  // for another type id, are skipped, so each group writer replays only its own records.
  for (ZQSystem::ZQIterHolder<ZQSystem::ZQBaseData> i(object.GetDataIter(ZQBUnknownDataTag())); i.IsValid(); ++i) {
    auto* entry = dynamic_cast<const ZQSystem::ZQBaseDataT<ZQUnknownZQBData>*>(&*i);
    if (!entry || entry->GetValue().GetTypeId() != typeId) continue;
    const ZQUnknownZQBData& kept = entry->GetValue();
    // The tag and code are written as read, with the full 64-bit size, but only the low 32 bits'
    // worth of payload bytes are written.
    ZQBWriteTag(out, kept.GetTag().c_str(), static_cast<unsigned char>(kept.GetCode()));
    ZQBWriteDataLength(out, kept.GetSize());
    const uint32_t written = kept.HasData() ? out.WriteBytes(kept.GetData(), kept.GetSizeLow()) : 0;
    if (written < kept.GetSizeLow() || kept.GetSizeHigh() != 0) ok = false;
  }
  return ok;
}

}  // namespace ROVeza
