/*
 * Drops a leading UTF-8 byte order mark, but only from a line read at stream position 0.
 */
#include "chem/formats/byte_order_mark.h"

#include <cstring>

namespace ROVeza {

namespace {

constexpr char kMark[] = "\xEF\xBB\xBF";
constexpr size_t kMarkLength = 3;

}  // namespace

bool ZQStripByteOrderMark(char* line, int64_t startPosition) {
  if (startPosition != 0 || !line || std::strncmp(line, kMark, kMarkLength) != 0) return false;
  // Shifts the rest of the line three bytes left in place, terminator included.
  std::memmove(line, line + kMarkLength, std::strlen(line + kMarkLength) + 1);
  return true;
}

bool ZQStripByteOrderMark(std::string& line, int64_t startPosition) {
  // compare clamps the length, so a line shorter than the mark simply does not match.
  if (startPosition != 0 || line.compare(0, kMarkLength, kMark) != 0) return false;
  line.erase(0, kMarkLength);
  return true;
}

}  // namespace ROVeza
