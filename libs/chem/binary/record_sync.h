#pragma once
// Finding the records of a molecule file again after damage. A record whose
// size field is off by a byte or two leaves the reader inside the next
// record's bytes (or takes its first byte), and every byte after it would be
// read out of step. The next record that can be found is searched for byte
// by byte: a place where a whole top-level record reads and after which
// another record can begin, or the data end.

#include <cstdint>

#include "platform/stream.h"

namespace ROVeza {

class ZQBinaryIOHandler;

// Whether the next byte of the data can begin a top-level record of a
// molecule file (a molecule, a multi-conformer molecule, a compressed one
// or a named record), or the data end there.
bool ZQBAtTopLevelRecord(ZQPlatform::zqistream& in);

// How far the search goes: the bytes it passes over at most, and the
// record reads it tries at most.
constexpr uint64_t ZQBSyncSearchBytes = uint64_t{1} << 20;
constexpr unsigned ZQBSyncSearchTrials = 4096;

// From the stream's position, the first offset at which a whole top-level
// record reads and is followed by the start of another record or the end
// of the data. True with the stream positioned there and skipped set to the
// bytes passed over; false when none is found within the limits above or
// the stream cannot be positioned (its place is then unspecified). The
// reads it tries give no messages.
bool ZQBFindNextRecord(ZQPlatform::zqistream& in, ZQBinaryIOHandler& handler, uint64_t& skipped);

}  // namespace ROVeza
