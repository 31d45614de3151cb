// SMILES files through a molecule input stream: any bytes (plain, or gzip
// data when they begin with the gzip magic) are read record by record until
// the end, and every molecule read is written back as SMILES. The reading
// loop must end, count each line at most once and never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/model/mol_impl.h"
#include "system/error_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    ZQSystem::ZQGlobalErrorHandler.SetLevel(9);
    ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(false);
    return true;
  }();
  (void)quiet;
  if (size == 0 || size > (1u << 20)) return 0;
  size_t lines = 1;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n' || data[i] == '\r';
  ROVeza::zqmolistream in;
  const bool gzip = size >= 2 && data[0] == 0x1f && data[1] == 0x8b;
  in.SetGzip(gzip);
  if (!in.openstring(data, static_cast<uint32_t>(size))) return 0;
  ROVeza::zqmolostream out;
  out.openstring();
  ROVeza::ZQDefaultMol mol;
  size_t read = 0;
  while (ROVeza::ZQStreamReadMol(in, mol)) {
    ROVeza::ZQStreamWriteMol(out, mol);
    ++read;
  }
  // Plain text: each line yields a molecule, a bad record or nothing.
  if (!gzip && read + in.GetBadRecordCount() > lines) __builtin_trap();
  return 0;
}
