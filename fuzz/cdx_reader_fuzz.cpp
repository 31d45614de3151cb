// CDX documents through a molecule input stream with the default input
// flavor; every molecule read is written back as CDX and read again. The
// reading loop must end, nothing may crash, and a document never yields
// more than one molecule.
#include <cstddef>
#include <cstdint>
#include <string>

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
  if (size > (1u << 16)) return 0;
  ROVeza::zqmolistream in;
  if (!in.openstring(data, static_cast<uint32_t>(size))) return 0;
  in.SetFormat(ROVeza::ZQFormatCDX);
  ROVeza::ZQDefaultMol mol;
  size_t read = 0;
  while (ROVeza::ZQStreamReadMol(in, mol)) {
    if (++read > 1) __builtin_trap();
    ROVeza::zqmolostream out;
    out.openstring();
    out.SetFormat(ROVeza::ZQFormatCDX);
    ROVeza::ZQStreamWriteMol(out, static_cast<const ROVeza::ZQMolBase&>(mol));
    const std::string written = out.GetString();
    ROVeza::zqmolistream again;
    if (!again.openstring(written.data(), static_cast<uint32_t>(written.size()))) continue;
    again.SetFormat(ROVeza::ZQFormatCDX);
    ROVeza::ZQDefaultMol back;
    if (!ROVeza::ZQStreamReadMol(again, back) || back.AtomCount() != mol.AtomCount()) __builtin_trap();
  }
  return 0;
}
