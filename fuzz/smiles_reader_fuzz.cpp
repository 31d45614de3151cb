// Fuzzes the SMILES reader and the perception that the molecule streams run
// after every successful read (rings, then aromaticity). The first byte
// chooses strict mode and whether aromatic orders are kept.

#include <cstddef>
#include <cstdint>
#include <string>

#include "chem/model/mol_impl.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/aromaticity.h"
#include "chem/perceive/ring_perception.h"
#include "system/error_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Warnings are counted, not printed.
  ZQSystem::ZQGlobalErrorHandler.SetLevel(5);
  if (size == 0) return 0;
  const bool strict = (data[0] & 1) != 0;
  const bool keepAromatic = (data[0] & 2) != 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  ROVeza::ZQDefaultMol mol;
  if (ROVeza::ZQReadSmilesString(mol, text.c_str(), keepAromatic, strict)) {
    ROVeza::ZQPerceiveRingMembership(mol);
    ROVeza::ZQMarkAromaticAtomsAndBonds(mol, ROVeza::ZQAromaticModelDefault, true, 0, false);
  }
  ROVeza::ZQSmilesAtomCount(text);
  return 0;
}
