#pragma once
// The run header of binary (format 15) files through the threaded streams:
// written as the first record a writer thread writes, read from the first
// record a reader thread queued.

namespace ZQSystem {
class ZQBase;
class ZQHeader;
}  // namespace ZQSystem

namespace ROVeza {

class zqmolithread;
class zqmolothread;

// Queues the header as one record; format 15 only (false without a message
// otherwise). A closed stream: a warning and false.
bool ZQWriteThreadHeader(zqmolothread& out, const ZQSystem::ZQHeader& header);
// Reads the stream's first queued record into the object when it is a
// header record, and frees that record; false (the record stays queued for
// the readers) otherwise. Waits for the reader thread like any read.
bool ZQReadThreadStreamHeader(zqmolithread& in, ZQSystem::ZQBase& header);
// As ZQBReadObjectOrHeader (stream_header.h) for a threaded input stream:
// an object that already holds data gets the next header appended to its
// history; otherwise a format-15 stream that is open is read with
// ZQReadThreadStreamHeader.
bool ZQBReadObjectOrHeaderAhead(zqmolithread& in, ZQSystem::ZQBase& header);
bool ZQReadThreadHeaderInto(zqmolithread& in, ZQSystem::ZQHeader& header);

}  // namespace ROVeza
