// ISIS Sketch drawings through a molecule input stream with the default
// input flavor; every molecule read is written as SMILES. The reading loop
// must end, a drawing yields at most one molecule, and nothing may crash.
#include "chem/formats/format_table.h"
#include "format_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ROVeza::zqmolistream in;
  if (!FuzzOpenInput(in, data, size, ROVeza::ZQFormatSketch)) return 0;
  ROVeza::zqmolostream out;
  out.openstring();
  ROVeza::ZQDefaultMol mol;
  size_t read = 0;
  while (ROVeza::ZQStreamReadMol(in, mol)) {
    if (++read > 1) __builtin_trap();
    ROVeza::ZQStreamWriteMol(out, mol);
  }
  return 0;
}
