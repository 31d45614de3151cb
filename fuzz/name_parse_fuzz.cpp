// Fuzzes the name parser: normalisation, the token stream, the whole-name
// lexicon, the parse driver with its attachment machinery, and the
// post-processing of what was built, on a fresh molecule per input.

#include <cstddef>
#include <cstdint>
#include <string>

#include "chem/model/mol_impl.h"
#include "iupac/parse/name_parser.h"
#include "system/error_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Warnings are counted, not printed.
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  // Longer names only repeat what shorter ones reach; the atom budget bounds
  // the work of one name.
  if (size > 256) return 0;
  const std::string name(reinterpret_cast<const char*>(data), size);
  ROVeza::ZQDefaultMol mol;
  ZQIUPAC::ParseNameToStructure(mol, name.c_str());
  return 0;
}
