// MOL2 files through a molecule input stream: the first byte chooses format
// 4 or 8 and the explicit-hydrogen bit of the input flavor; every molecule
// read is written back as MOL2 under the output flavor of the second byte.
// The reading loop must end and nothing may crash.
#include <cstddef>
#include <cstdint>

#include "chem/formats/format_table.h"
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
  if (size < 2 || size > (1u << 20)) return 0;
  const unsigned format = (data[0] & 0x2) ? ROVeza::ZQFormatMOL2H : ROVeza::ZQFormatMOL2;
  ROVeza::zqmolistream in;
  if (!in.openstring(data + 2, static_cast<uint32_t>(size - 2))) return 0;
  in.SetFormat(format);
  in.SetFlavor(format, 0x4000 | (data[0] & 0x1));
  ROVeza::zqmolostream out;
  out.openstring();
  out.SetFormat(format);
  out.SetFlavor(format, 0x4000 | (data[1] & 0x3f));
  ROVeza::ZQDefaultMol mol;
  size_t read = 0;
  while (ROVeza::ZQStreamReadMol(in, mol)) {
    ROVeza::ZQStreamWriteMol(out, mol);
    ++read;
  }
  // Every molecule takes at least one MOLECULE line of two or more bytes.
  if (read > size) __builtin_trap();
  return 0;
}
