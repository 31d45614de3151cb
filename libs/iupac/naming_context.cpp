#include "iupac/naming_context.h"

#include "chem/model/atom_base.h"
#include "chem/model/mol_base.h"
#include "chem/perceive/bond_walk.h"

namespace ZQIUPAC {

NamingContext::NamingContext(ROVeza::ZQMolBase& part, const StylePreset& presetStyle)
    : mol(&part),
      atoms(part.AtomIdxLimit()),
      substituentSlots(2 * static_cast<std::size_t>(part.BondIdxLimit()), -1),
      atomPointers(part.AtomIdxLimit(), nullptr),
      style(&presetStyle),
      zones(part.AtomIdxLimit(), 0),
      atomIdxLimit(part.AtomIdxLimit()),
      bondIdxLimit(part.BondIdxLimit()) {}

void NamingContext::BindAtoms() {
  ROVeza::ZQForEachAtomOfMol(*mol, [this](ROVeza::ZQAtomBase* atom) {
    const unsigned idx = atom->GetIdx();
    if (idx >= atomIdxLimit) return;
    atoms[idx].savedMapNumber = atom->GetMapNumber();
    atomPointers[idx] = atom;
    atom->SetMapNumber(idx);
  });
}

}  // namespace ZQIUPAC
