/*
 * Binds the header and container records to the generic object-record read and write templates,
 * frames and loads object-record payloads, and registers the container and header record sets.
 * Writing builds the entry tag and the value in a scratch stream, so that the size can go out
 * before them. Loading reverses this: it reads the whole payload into a buffer, reads the entry
 * tag from it, and leaves the remaining bytes as the value for ZQBaseZQBReadFxn to parse.
 */
#include "chem/binary/object_records.h"

#include <algorithm>
#include <new>

#include "chem/binary/record_groups.h"
#include "platform/memory_stream.h"
#include "system/tag_registry.h"

namespace ROVeza {

using ZQPlatform::zqistream;
using ZQPlatform::zqostream;

ZQBReturn ZQBReadHeaderRecord(zqistream& in, ZQSystem::ZQHeader& target, ZQBinaryIOHandler& handler) {
  return ZQBReadObjectRecord<ZQSystem::ZQHeader>(in, target, handler);
}

bool ZQBWriteHeaderRecord(zqostream& out, const ZQSystem::ZQHeader& source, ZQBinaryIOHandler& handler) {
  return ZQBWriteObjectRecord<ZQSystem::ZQHeader>(out, source, handler);
}

ZQBReturn ZQBReadContainerRecord(zqistream& in, ZQSystem::ZQContainer& target, ZQBinaryIOHandler& handler) {
  return ZQBReadObjectRecord<ZQSystem::ZQContainer>(in, target, handler);
}

bool ZQBWriteContainerRecord(zqostream& out, const ZQSystem::ZQContainer& source, ZQBinaryIOHandler& handler) {
  return ZQBWriteObjectRecord<ZQSystem::ZQContainer>(out, source, handler);
}

bool ZQBWriteObjectRecordFrame(zqostream& out, const char* recordName, int entryTag,
                               bool (*writeValue)(zqostream&, const void*, ZQBinaryIOHandler&), const void* value,
                               ZQBinaryIOHandler& handler) {
  // The tag and the value are collected in a scratch stream first, because the size written ahead
  // of them is only known once both are in.
  ZQBScratchOut collected;
  if (!ZQBWriteTagName(collected.Stream(), ZQSystem::ZQGetTagName(entryTag))) return false;
  if (!ZQBWriteTagName(out, recordName)) return false;
  const bool ok = writeValue(collected.Stream(), value, handler);
  if (!ok) return false;
  const std::string payload = collected.Stream().GetString();
  // Sizes beyond 32 bits are refused, so the casts below cannot truncate.
  if (payload.size() > UINT32_MAX) return false;
  ZQBWriteDataLength32(out, static_cast<uint32_t>(payload.size()));
  out.WriteBytes(payload.data(), static_cast<uint32_t>(payload.size()));
  return true;
}

ZQBReturn ZQBObjectRecordPayload::Load(zqistream& in, uint32_t sizeLow, uint32_t sizeHigh) {
  if (sizeHigh != 0) return ZQBIncorrectSize;
  // One byte more than the payload: the entry tag is read with a sentinel
  // after it, as a tag is otherwise refused when nothing follows it.
  // A large payload grows with the bytes that arrive, one piece at a time,
  // so that a size the data do not back costs no more than those bytes.
  char* buffer = m_stack;
  uint32_t got = 0;
  // The 8 spare bytes keep room for the NUL sentinel. A payload of up to 4088 bytes is read into
  // m_stack; one of 4089 bytes or more goes into m_large, in pieces of 1 MiB.
  if (uint64_t{sizeLow} + 8 > kStackBytes) {
    m_large.clear();
    while (got < sizeLow) {
      const uint32_t piece = std::min<uint32_t>(sizeLow - got, 1u << 20);
      m_large.resize(std::size_t{got} + piece);
      const uint32_t n = in.ReadBytes(m_large.data() + got, piece);
      got += n;
      // A short piece means the data ended; got then stays below sizeLow and the size check below
      // fails.
      if (n < piece) break;
    }
    m_large.resize(std::size_t{got} + 1);
    buffer = m_large.data();
  } else {
    while (got < sizeLow) {
      const uint32_t n = in.ReadBytes(buffer + got, sizeLow - got);
      if (n == 0) break;
      got += n;
    }
  }
  if (got != sizeLow) return ZQBIncorrectSize;
  buffer[sizeLow] = '\0';
  m_data = buffer;
  m_size = sizeLow;
  ZQBScratchIn tagIn(buffer, sizeLow + 1);
  char name[ZQBTagBufferSize];
  if (!ZQBReadTagName(tagIn.Stream(), name) || name[0] == '\0') return ZQBReadTagFailed;
  const int64_t used = tagIn.Stream().Tell();
  // The tag must end inside the payload. If used equals sizeLow, the value is empty, and the
  // reader treats it as a value without a record.
  if (used < 0 || used > sizeLow) return ZQBReadTagFailed;
  m_valueStart = static_cast<uint32_t>(used);
  m_name = name;
  return ZQBSuccess;
}

ZQBObjectRecordPayload::~ZQBObjectRecordPayload() = default;

// Registers the container group reader ahead of the plain one under the same tag, then the
// molecule and container object pairs, then the header records; always returns true.
bool ZQRegisterContainerRecordIO(ZQBinaryIOHandler& handler) {
  using namespace ZQSystem;
  handler.AddReader(ZQGroupReadFxn<ZQContainer, ZQBase>("ZQBase"));
  handler.AddReader(ZQGroupReadFxn<ZQBase, ZQBase>("ZQBase"));
  ZQRegisterObjectPair<ZQGraphMol>(handler, "ZQBaseZQGraphMol");
  ZQRegisterObjectPair<ZQContainer>(handler, "ZQBaseZQContainer");
  ZQAddHeaderRecords(handler);
  return true;
}

void ZQAddHeaderRecords(ZQBinaryIOHandler& handler) {
  using namespace ZQSystem;
  ZQCollectWriteFxn<ZQHeader> header("ZQHeader", false);
  header.Append(new ZQBaseWriteFxn<ZQHeader>);
  handler.AddWriter(header);
  handler.AddReader(ZQGroupReadFxn<ZQHeader, ZQHeader>("ZQHeader"));
  handler.AddReader(ZQBasePODReadFxn<ZQHeader>());
  ZQRegisterObjectPair<ZQHeader>(handler, "ZQBaseZQHeader");
}

}  // namespace ROVeza
