/*
 * Reads and writes the run header record at the start of format 15 binary streams. Writing is
 * refused unless the active stream is still at offset 0. Reading first checks the raw tag bytes or
 * the first tag name at offset 0, so a stream that starts with anything else is left for the
 * molecule readers. ZQBReadObjectOrHeader either reads the header into the object itself or, when
 * the object already holds data, reads a fresh ZQHeader and appends it to the object's history
 * through AddToHistory.
 */
#include "chem/formats/stream_header.h"

#include <algorithm>
#include <cstring>

#include "chem/binary/object_records.h"
#include "chem/binary/record.h"
#include "chem/formats/mol_stream.h"
#include "platform/stream.h"
#include "platform/string_utils.h"
#include "system/error_handler.h"
#include "system/container.h"

namespace ROVeza {

namespace {

constexpr unsigned kBinaryV2 = 15;
// The tag of the header record: byte 0, the length 8, the name.
constexpr char kHeaderTag[] = "\0\x88ZQHeader";
constexpr unsigned kHeaderTagBytes = sizeof kHeaderTag - 1;

// Appends the header to the object's history, as ZQHeader::AddHistory does,
// for objects of any class.
void AddToHistory(ZQSystem::ZQBase& object, const ZQSystem::ZQHeader& header) {
  // A ZQHeader keeps its own history; any other object gets the new entries copied back as data
  // under their decimal index names, plus an updated "history" count.
  if (auto* asHeader = dynamic_cast<ZQSystem::ZQHeader*>(&object)) {
    asHeader->AddHistory(header);
    return;
  }
  ZQSystem::ZQHeader updated(object);
  // Only entries from index before onwards are copied: if the count goes from 2 to 3, only the
  // entry named "2" is written back to the object.
  const int before = std::max(0, updated.GetHistoryCount());
  updated.AddHistory(header);
  const int after = updated.GetHistoryCount();
  for (int i = before; i < after; ++i) {
    const std::string name = ZQPlatform::ZQIntToString(i, 10);
    object.SetData<ZQSystem::ZQHeader>(name.c_str(), *updated.GetData<ZQSystem::ZQHeader>(name.c_str()));
  }
  object.SetData<int>(ZQSystem::ZQGetTag("history"), after);
}

// Reads the "ZQHeader" record at the start of the stream, leaving the
// stream untouched when it starts with anything else.
bool ReadStreamHeader(zqmolistream& in, ZQSystem::ZQBase& object) {
  ZQPlatform::zqistream* active = in.GetActiveStream();
  // The tag is compared in the buffered window without consuming bytes, so a stream that does not
  // start with a header is not advanced.
  if (!active || active->Tell() != 0 || active->PeekByte() < 0) return false;
  if (active->WindowEnd() - active->Cursor() < static_cast<long>(kHeaderTagBytes) ||
      std::memcmp(active->Cursor(), kHeaderTag, kHeaderTagBytes) != 0)
    return false;
  ZQSystem::ZQHeader header;
  // A ZQHeader target is filled directly; any other object gets the parsed header appended as
  // data.
  auto* target = dynamic_cast<ZQSystem::ZQHeader*>(&object);
  if (ZQBReadHeaderRecord(*active, target ? *target : header, in.GetBinaryIOHandler()) != ZQBSuccess) return false;
  if (!target) object.AppendData(header);
  return true;
}

}  // namespace

bool ZQBReadObjectOrHeader(zqmolistream& in, ZQSystem::ZQBase& header) {
  // The inner call gets an empty header, so it takes the stream path below; its result then goes
  // into this object's history instead of overwriting its data.
  if (header.HasAnyData()) {
    ZQSystem::ZQHeader next;
    if (!ZQBReadObjectOrHeader(in, next)) return false;
    AddToHistory(header, next);
    return true;
  }
  if (in.GetFormat() != kBinaryV2 || in.AtEnd()) return false;
  return ReadStreamHeader(in, header);
}

bool ZQWriteHeaderRecord(ZQPlatform::zqostream& out, const ZQSystem::ZQHeader& header,
                         ZQBinaryIOHandler& handler) {
  return ZQBWriteHeaderRecord(out, header, handler);
}

bool ZQWriteStreamHeader(zqmolostream& out, const ZQSystem::ZQHeader& header) {
  if (out.GetFormat() != kBinaryV2) return false;
  ZQPlatform::zqostream* active = out.GetActiveStream();
  if (!active || !out.IsValid()) {
    ZQSystem::ZQGlobalErrorHandler.Warning(std::string("Cannot write headers to a closed zqmolostream."));
    return false;
  }
  if (active->Tell() != 0) {
    ZQSystem::ZQGlobalErrorHandler.Warning(std::string("Headers must be written first to an zqmolstream."));
    return false;
  }
  return ZQWriteHeaderRecord(*active, header, out.GetBinaryIOHandler());
}

bool ZQReadHeaderIfPresent(ZQPlatform::zqistream& in, ZQSystem::ZQHeader& header, ZQBinaryIOHandler& handler) {
  // Tag names run to 1023 bytes.
  char tag[ZQBTagBufferSize];
  if (!ZQBReadTagName(in, tag)) return false;
  // The seek back to offset 0 comes before the comparison, so a stream whose first record is not a
  // header is rewound for the readers, and a header record is parsed from its start.
  if (!in.Seek(0)) return false;
  if (std::strcmp(tag, "ZQHeader") != 0) return false;
  return ZQBReadHeaderRecord(in, header, handler) == ZQBSuccess;
}

bool ZQReadStreamHeader(zqmolistream& in, ZQSystem::ZQHeader& header) {
  ZQPlatform::zqistream* active = in.GetActiveStream();
  // Both the read position and the queue of records already taken must be empty; otherwise the
  // first record is no longer the one at the stream's start.
  if (!active || in.tell() != 0 || in.QueuedCount() != 0) return false;
  return ZQReadHeaderIfPresent(*active, header, in.GetBinaryIOHandler());
}

}  // namespace ROVeza
