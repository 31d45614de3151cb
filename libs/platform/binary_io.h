#pragma once
// Objects that write and read themselves in binary form, and the framing of
// such an object as a record: a 32-bit big-endian size followed by the bytes
// the object writes about itself.

#include <cstdint>

namespace ZQPlatform {

class zqistream;
class zqostream;

class ZQBinaryIO {
 public:
  virtual ~ZQBinaryIO() = default;
  // Writes the object to the stream; returns the number of bytes written.
  virtual uint32_t WriteBinary(zqostream& out) const = 0;
  // Writes the same bytes into a buffer of at least BinarySize() bytes.
  virtual uint32_t PackBinary(void* dst) const = 0;
  // Reads the object from the stream; returns the number of bytes consumed.
  virtual uint32_t ReadBinary(zqistream& in) = 0;
  // Reads the object from a buffer; returns the number of bytes consumed.
  virtual uint32_t UnpackBinary(const void* src) = 0;
  // The number of bytes WriteBinary writes.
  virtual uint32_t BinarySize() const = 0;
};

// Writes the object's size as a 4-byte big-endian word, then the object.
zqostream& operator<<(zqostream& out, const ZQBinaryIO& object);
// Reads the size word and then the object. When the object consumes another
// number of bytes than the size word says, two warning lines go to
// zqstderr; the stream is left where the object stopped.
zqistream& operator>>(zqistream& in, ZQBinaryIO& object);

}  // namespace ZQPlatform
