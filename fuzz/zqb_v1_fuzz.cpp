// Reads arbitrary bytes as a version-1 binary file ("ZQBinary v1", format
// 5): every record as a multi-conformer molecule through the molecule
// stream (which perceives each one read), then the same bytes one molecule
// per conformer, as the program reads them, each perceived again as the
// stream's input flavor asks.

#include <cstddef>
#include <cstdint>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/model/mc_mol.h"
#include "chem/model/mol_impl.h"
#include "chem/perceive/aromaticity.h"
#include "system/error_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    ZQSystem::ZQGlobalErrorHandler.SetLevel(9);
    ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(false);
    return true;
  }();
  (void)quiet;
  // A record of a few bytes per conformer can ask for much work on each;
  // larger inputs add nothing but time.
  if (size == 0 || size > (1u << 16)) return 0;
  {
    ROVeza::zqmolistream in;
    if (!in.openstring(data, static_cast<uint32_t>(size)) || !in.SetFormat(ROVeza::ZQFormatBinaryV1)) return 0;
    ROVeza::ZQDefaultMCMol mc;
    for (unsigned records = 0; records < 64 && ROVeza::ZQStreamReadMCMol(in, mc); ++records)
      ROVeza::ZQPerceiveByFlavor(in.GetFlavor(ROVeza::ZQFormatBinaryV1), mc, ROVeza::ZQAromaticModelDefault, true,
                                 0, false);
  }
  ROVeza::zqmolistream in;
  if (!in.openstring(data, static_cast<uint32_t>(size)) || !in.SetFormat(ROVeza::ZQFormatBinaryV1)) return 0;
  ROVeza::ZQDefaultMol mol;
  for (unsigned n = 0; n < 4096 && ROVeza::ZQStreamReadMol(in, mol); ++n) {
  }
  return 0;
}
