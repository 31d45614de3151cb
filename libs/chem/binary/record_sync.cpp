#include "chem/binary/record_sync.h"

#include <memory>

#include "chem/binary/record.h"
#include "chem/binary/record_dispatch.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_base.h"
#include "chem/model/mol_factory.h"
#include "system/muted_messages.h"

namespace ROVeza {

using ZQPlatform::zqistream;

namespace {

bool TopLevelCode(int byte) {
  static const int kMol = ZQBCodeOfTagName("ZQMolBase", 9);
  static const int kMCMol = ZQBCodeOfTagName("ZQMCMolBase", 11);
  static const int kCompressed = ZQBCodeOfTagName("zZQMCMolBase", 12);
  return byte == 0 || byte == kMol || byte == kMCMol || byte == kCompressed;
}

// Whether a whole record reads at the stream's place, with a size that the
// data can hold, and leaves the stream where another can begin.
bool WholeRecordAt(zqistream& in, ZQBinaryIOHandler& handler, int64_t offset, int64_t size) {
  char tag[ZQBTagBufferSize] = "";
  unsigned char code = 0;
  uint64_t length = 0;
  // The header alone first: a size beyond the data rules the place out
  // before any payload is read.
  if (ZQBReadRecordHeader(in, tag, code, length) != ZQBSuccess) return false;
  if (size > 0 && length > static_cast<uint64_t>(size - in.Tell())) return false;
  if (!in.Seek(offset)) return false;
  ZQBReturn result;
  if (code == ZQBCodeOfTagName("ZQMolBase", 9)) {
    std::unique_ptr<ZQMolBase> mol(ZQNewMol());
    result = ZQBReadMolRecord(in, *mol, handler);
  } else {
    ZQDefaultMCMol mc;
    result = ZQBReadMCMolRecord(in, mc, handler);
  }
  return result == ZQBSuccess && ZQBAtTopLevelRecord(in);
}

}  // namespace

bool ZQBAtTopLevelRecord(zqistream& in) {
  const int byte = in.PeekByte();
  return byte < 0 || TopLevelCode(byte);
}

bool ZQBFindNextRecord(zqistream& in, ZQBinaryIOHandler& handler, uint64_t& skipped) {
  ZQSystem::ZQMutedMessages muted;
  const int64_t from = in.Tell();
  const int64_t size = in.Size();
  unsigned trials = 0;
  skipped = 0;
  for (int64_t offset = from; offset - from <= static_cast<int64_t>(ZQBSyncSearchBytes); ++offset) {
    const int byte = in.PeekByte();
    if (byte < 0) {
      // The end of the data: nothing more to find, which is found.
      skipped = static_cast<uint64_t>(offset - from);
      return true;
    }
    if (!TopLevelCode(byte)) {
      in.GetByte();
      continue;
    }
    if (++trials > ZQBSyncSearchTrials) return false;
    const bool whole = WholeRecordAt(in, handler, offset, size);
    // Back to the place tried: read from there when it holds a record,
    // else on from the byte after it.
    if (!in.Seek(whole ? offset : offset + 1)) return false;
    if (whole) {
      skipped = static_cast<uint64_t>(offset - from);
      return true;
    }
  }
  return false;
}

}  // namespace ROVeza
