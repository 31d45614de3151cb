#pragma once
// The run header at the start of a binary (format 15) molecule file.

#include "chem/binary/binary_io_handler.h"

namespace ZQPlatform {
class zqistream;
class zqostream;
}  // namespace ZQPlatform

namespace ZQSystem {
class ZQBase;
class ZQHeader;
}  // namespace ZQSystem

namespace ROVeza {

class zqmolistream;
class zqmolostream;

// The header as one record; the writer's result.
bool ZQWriteHeaderRecord(ZQPlatform::zqostream& out, const ZQSystem::ZQHeader& header,
                         ZQBinaryIOHandler& handler);
// Writes the header at the start of a format-15 output. On a closed stream
// or after data the warning says so; any other format gives false without
// a word.
bool ZQWriteStreamHeader(zqmolostream& out, const ZQSystem::ZQHeader& header);
// Looks at the first record's tag, then goes back to the start of the data;
// when the record is a "ZQHeader" it is read into the header. True only
// when that record was read without error.
bool ZQReadHeaderIfPresent(ZQPlatform::zqistream& in, ZQSystem::ZQHeader& header, ZQBinaryIOHandler& handler);
// ZQReadHeaderIfPresent on the stream's data while nothing has been read.
bool ZQReadStreamHeader(zqmolistream& in, ZQSystem::ZQHeader& header);

// Reads the stream's header into the object. When the object already holds
// generic data, the header is read into a new header and appended to the
// object's history instead (its own data are kept). Otherwise, on a stream
// of format 15 that can still deliver a record, a "ZQHeader" record at
// offset 0 is read into the object. True when a header was read.
bool ZQBReadObjectOrHeader(zqmolistream& in, ZQSystem::ZQBase& header);
inline bool ZQReadStreamHeaderInto(zqmolistream& in, ZQSystem::ZQBase& header) {
  return ZQBReadObjectOrHeader(in, header);
}

}  // namespace ROVeza
