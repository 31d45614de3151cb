// XYZ files through a molecule input stream with the default input flavor
// 0x401f, so that bonds, rings, bond orders, hydrogens and charges are
// derived from arbitrary coordinates; every molecule read is written back
// as XYZ and as a formula line. The reading loop must end and nothing may
// crash.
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
  if (size > (1u << 16)) return 0;
  ROVeza::zqmolistream in;
  if (!in.openstring(data, static_cast<uint32_t>(size))) return 0;
  in.SetFormat(ROVeza::ZQFormatXYZ);
  ROVeza::zqmolostream xyz, formula;
  xyz.openstring();
  xyz.SetFormat(ROVeza::ZQFormatXYZ);
  formula.openstring();
  formula.SetFormat(ROVeza::ZQFormatMolFormula);
  ROVeza::ZQDefaultMol mol;
  size_t read = 0;
  while (ROVeza::ZQStreamReadMol(in, mol)) {
    ROVeza::ZQStreamWriteMol(xyz, static_cast<const ROVeza::ZQMolBase&>(mol));
    ROVeza::ZQStreamWriteMol(formula, mol);
    ++read;
  }
  // Every molecule takes at least a count line and a title line.
  if (2 * read > size + 1) __builtin_trap();
  return 0;
}
