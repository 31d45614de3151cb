#include "chem/formats/coordinate_stereo.h"

#include <string>

#include "chem/formats/format_table.h"
#include "chem/geometry/null_geometry.h"
#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"
#include "chem/perceive/ring_perception.h"
#include "system/error_handler.h"
#include "system/iterator.h"
#include "system/message_text.h"

namespace ROVeza {

bool ZQWarnStereoLostWithoutCoordinates(const ZQMolBase& mol, unsigned format, bool atomsKept) {
  if (ZQGeometryDimension(mol) != 0) return false;
  bool atoms = false, bonds = false;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !atomsKept && !a.AtEnd() && !atoms; ++a)
    atoms = a->HasStereoSpecified(ZQTagAtomStereo);
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd() && !bonds; ++b)
    bonds = b->GetOrder() == 2 && b->HasStereoSpecified(ZQTagBondStereo) &&
            !(b->IsInRing() && ZQMinRingThroughBond(b.Target()) < 8);
  if (!atoms && !bonds) return false;
  ZQSystem::ZQGlobalErrorHandler.Warning("Molecule \"%s\" has no coordinates: its configurations (%s) are lost in %s format.",
                                         ZQSystem::ZQMessageText(mol.GetTitle()).c_str(),
                                         atoms && bonds ? "R/S, E/Z" : atoms ? "R/S" : "E/Z",
                                         ZQFormatName(format).c_str());
  return true;
}

}  // namespace ROVeza
