#include "chem/formats/thread_header.h"

#include <cstring>
#include <string>

#include "chem/binary/binary_io_handler.h"
#include "chem/binary/object_records.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_thread.h"
#include "chem/formats/stream_header.h"
#include "platform/memory_stream.h"
#include "system/container.h"
#include "system/error_handler.h"

namespace ROVeza {

namespace {

constexpr unsigned kBinaryV2 = 15;
// The tag of the header record: byte 0, the length 8, the name.
constexpr char kHeaderTag[] = "\0\x88ZQHeader";
constexpr size_t kHeaderTagBytes = sizeof kHeaderTag - 1;

// Reads the queued head record through a one-record molecule stream, which
// reads a header into an empty object or appends it to the history of one
// that holds data.
bool ReadHeadRecord(zqmolithread& in, ZQSystem::ZQBase& header) {
  const std::string* record = in.PeekRecord();
  if (!record || record->size() < kHeaderTagBytes || std::memcmp(record->data(), kHeaderTag, kHeaderTagBytes) != 0)
    return false;
  zqmolistream parse;
  if (!parse.openstring(*record) || !parse.SetFormat(kBinaryV2)) return false;
  // The records the threaded stream knows are read alike.
  parse.GetBinaryIOHandler() = in.GetBinaryIOHandler();
  if (!ZQBReadObjectOrHeader(parse, header)) return false;
  delete in.PopRecord();
  return true;
}

}  // namespace

bool ZQWriteThreadHeader(zqmolothread& out, const ZQSystem::ZQHeader& header) {
  if (out.GetFormat() != kBinaryV2) return false;
  if (!out.IsOpen()) {
    ZQSystem::ZQGlobalErrorHandler.Warning(std::string("Cannot write headers to a closed zqmolothread."));
    return false;
  }
  ZQPlatform::zqosstream text;
  if (!ZQBWriteHeaderRecord(text, header, out.GetBinaryIOHandler())) return false;
  auto* record = new ZQOutputRecord;
  record->text = text.GetString();
  if (out.PushRecord(record)) return true;
  delete record;
  return false;
}

bool ZQReadThreadStreamHeader(zqmolithread& in, ZQSystem::ZQBase& header) {
  if (!in.IsOpen() || in.GetFormat() != kBinaryV2) return false;
  return ReadHeadRecord(in, header);
}

bool ZQBReadObjectOrHeaderAhead(zqmolithread& in, ZQSystem::ZQBase& header) {
  return ZQReadThreadStreamHeader(in, header);
}

bool ZQReadThreadHeaderInto(zqmolithread& in, ZQSystem::ZQHeader& header) {
  return ZQBReadObjectOrHeaderAhead(in, header);
}

}  // namespace ROVeza
