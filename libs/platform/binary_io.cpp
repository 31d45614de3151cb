/*
 * Frames a ZQBinaryIO object as a record. The writer puts the object's BinarySize before its bytes
 * as a big-endian 32-bit word, and the reader checks that word against what ReadBinary consumed.
 */
#include "platform/binary_io.h"

#include "platform/byte_order.h"
#include "platform/standard_streams.h"
#include "platform/stream.h"

namespace ZQPlatform {

zqostream& operator<<(zqostream& out, const ZQBinaryIO& object) {
  const uint32_t size = object.BinarySize();
  ZQWriteBigEndian(out, &size, 4, 1);
  object.WriteBinary(out);
  return out;
}

zqistream& operator>>(zqistream& in, ZQBinaryIO& object) {
  uint32_t size = 0;
  ZQReadBigEndian(in, &size, 4, 1);
  const uint32_t consumed = object.ReadBinary(in);
  // A mismatch only warns; no bytes are skipped or re-read.
  if (consumed != size) {
    zqstderr << "WARNING operator>>(zqistream& istr, ZQBinaryIO& obj) " << ZQEndLine;
    zqstderr << "Record size (" << size << ") is not equal to number of bytes read (" << consumed
             << ")" << ZQEndLine;
  }
  return in;
}

}  // namespace ZQPlatform
