// PDB files through a molecule input stream: the first byte gives the
// reader flags and, with its high bit, adds the perception steps (bonds
// from coordinates, rings, bond orders, hydrogens, charges); every molecule
// read is written back with ZQWritePDBMol under the flags of the second
// byte. The reading loop must end and nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "chem/formats/format_table.h"
#include "chem/formats/mol_reader.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/pdb_format.h"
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
  const int flavor = 0x4000 | (data[0] & 0x7f) | ((data[0] & 0x80) ? 0xf80 : 0);
  const unsigned writerFlags = data[1] | ((size & 1u) << 8);
  size_t lines = 1;
  for (size_t i = 2; i < size; ++i) lines += data[i] == '\n' || data[i] == '\r';
  ROVeza::zqmolistream in;
  if (!in.openstring(data + 2, static_cast<uint32_t>(size - 2))) return 0;
  in.SetFormat(ROVeza::ZQFormatPDB);
  in.SetFlavor(ROVeza::ZQFormatPDB, flavor);
  ROVeza::zqmolostream out;
  out.openstring();
  ROVeza::ZQDefaultMol mol;
  size_t read = 0;
  while (ROVeza::ZQStreamReadMol(in, mol)) {
    ROVeza::ZQWritePDBMol(out, mol, writerFlags);
    ++read;
  }
  // Every molecule takes at least one atom line.
  if (read + in.GetBadRecordCount() > lines) __builtin_trap();
  return 0;
}
