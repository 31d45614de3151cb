// FASTA files through a molecule input stream; every molecule read is
// written back as FASTA. The reading loop must end and nothing may crash;
// every record takes at least one line.
#include <cstddef>
#include <cstdint>

#include "chem/formats/fasta_format.h"
#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/mol_impl.h"
#include "system/error_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    ZQSystem::ZQGlobalErrorHandler.SetLevel(9);
    ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(false);
    return true;
  }();
  (void)quiet;
  if (size > (1u << 16)) return 0;
  size_t lines = 1;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n' || data[i] == '\r' || data[i] == '>';
  ROVeza::zqmolistream in;
  if (!in.openstring(data, static_cast<uint32_t>(size))) return 0;
  in.SetFormat(ROVeza::ZQFormatFASTA);
  ROVeza::zqmolostream out;
  out.openstring();
  ROVeza::ZQDefaultMol mol;
  size_t read = 0;
  while (ROVeza::ZQStreamReadMol(in, mol)) {
    ROVeza::ZQWriteFASTAMol(out, mol, "Id");
    ++read;
  }
  if (read + in.GetBadRecordCount() > lines) __builtin_trap();
  return 0;
}
