// MDL molfiles, SD and RD files through a molecule input stream, and RXN
// files through their own reader: any bytes are read record by record until
// the end, and every molecule read is written back as an SD record. The
// reading loop must end, use each line for at most one record and never
// crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/mol_writer.h"
#include "chem/formats/sd_file.h"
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
  if (!in.openstring(data, static_cast<uint32_t>(size))) return 0;
  in.SetFormat(ROVeza::ZQFormatSDF);
  ROVeza::zqmolostream out;
  out.openstring();
  out.SetFormat(ROVeza::ZQFormatSDF);
  ROVeza::ZQDefaultMol mol;
  size_t read = 0;
  while (ROVeza::ZQStreamReadMol(in, mol)) {
    ROVeza::ZQStreamWriteMol(out, mol);
    ++read;
  }
  // Every record takes at least a title and a counts line.
  if (read + in.GetBadRecordCount() > lines) __builtin_trap();

  ROVeza::zqmolistream rxn;
  if (!rxn.openstring(data, static_cast<uint32_t>(size))) return 0;
  ROVeza::ZQDefaultMol reaction;
  ROVeza::ZQReadRXNFile(rxn, reaction, nullptr, size % 2 == 0);
  return 0;
}
