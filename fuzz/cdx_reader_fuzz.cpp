// CDX documents, one or more after the other: every fragment is a molecule,
// and a fragment with an atom takes at least 16 bytes (its tag, id and end
// tag, and a node's), so no more molecules are read than that many bytes
// fit in the input; what is read writes back and reads again
// (format_round_trip.h).
#include "chem/formats/format_table.h"
#include "format_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzFormatRoundTrip(data, size, ROVeza::ZQFormatCDX, size / 16);
}
