#pragma once
// The run header at the start of a binary (format 15) molecule file.

namespace ZQSystem {
class ZQBase;
}

namespace ROVeza {

class zqmolistream;

// Reads the stream's header into the object. When the object already holds
// generic data, the header is read into a new header and appended to the
// object's history instead (its own data are kept). Otherwise, on a stream
// of format 15 that can still deliver a record, a "ZQHeader" record at
// offset 0 is read into the object. True when a header was read.
bool ZQBReadObjectOrHeader(zqmolistream& in, ZQSystem::ZQBase& header);

}  // namespace ROVeza
