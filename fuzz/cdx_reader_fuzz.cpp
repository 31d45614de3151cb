// CDX documents, one after the other: a document never yields more than one
// molecule, so no more molecules are read than 28-byte document headers fit
// in the input, and what is read writes back and reads again
// (format_round_trip.h).
#include "chem/formats/format_table.h"
#include "format_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzFormatRoundTrip(data, size, ROVeza::ZQFormatCDX, size / 28);
}
