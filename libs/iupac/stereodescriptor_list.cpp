#include "iupac/stereodescriptor_list.h"

namespace ZQIUPAC {

std::size_t StereodescriptorListLength(const char* text) {
  // The name is read in place: its NUL ends every scan.
  struct Bytes {
    const char* text;
    char operator[](std::size_t i) const { return text[i]; }
  } bytes{text};
  return StereodescriptorListLengthAt(bytes, 0);
}

}  // namespace ZQIUPAC
