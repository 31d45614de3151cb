// Residue perception on molecules read from SMILES: perceived with keep
// flags 0, then again with keep flags 255 (which act on the records the
// first run stored), then written as PDB. Every atom must end with a record
// and serial numbers must run 1..n.
#include <cstddef>
#include <cstdint>
#include <string>

#include "chem/formats/pdb_format.h"
#include "chem/formats/mol_stream.h"
#include "chem/formats/residue_perception.h"
#include "chem/model/atom_base.h"
#include "chem/model/mol_impl.h"
#include "chem/model/residue.h"
#include "chem/notation/smiles_reader.h"
#include "chem/perceive/residue_seam.h"
#include "system/error_handler.h"
#include "system/iterator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    ZQSystem::ZQGlobalErrorHandler.SetLevel(9);
    ZQSystem::ZQGlobalErrorHandler.SetErrorsFatal(false);
    return true;
  }();
  (void)quiet;
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ROVeza::ZQDefaultMol mol;
  if (!ROVeza::ZQReadSmilesString(mol, text)) return 0;
  ROVeza::ZQAssignResiduesByTemplate(mol, 0);
  ROVeza::ZQAssignResiduesByTemplate(mol, 255);
  int serial = 0;
  for (ZQSystem::ZQIterHolder<ROVeza::ZQAtomBase> a(mol.IterAtoms()); !a.AtEnd(); ++a) {
    if (!ROVeza::ZQAtomCarriesResidue(&*a)) __builtin_trap();
    if (ROVeza::ZQResidueOfAtom(*a).serialNumber != ++serial) __builtin_trap();
  }
  ROVeza::zqmolostream out;
  out.openstring();
  ROVeza::ZQWritePDBMol(out, mol, mol.GetDimension() >= 3 ? 0x1344u : 0x1347u);
  return 0;
}
