// MacroModel records: what is read writes back and reads again
// (format_round_trip.h).
#include "chem/formats/format_table.h"
#include "format_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzFormatRoundTrip(data, size, ROVeza::ZQFormatMacroModel, size);
}
