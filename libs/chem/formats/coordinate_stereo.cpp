#include "chem/formats/coordinate_stereo.h"

#include <string>

#include "chem/formats/format_table.h"
#include "chem/formats/mdl_stereo.h"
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

namespace {

// The kinds of configuration the molecule has ("R/S", "E/Z" or both), the
// atoms' left out when the format keeps them; null for none. A double bond
// in a ring of fewer than eight atoms has no configuration to lose.
const char* StereoKinds(const ZQMolBase& mol, bool atomsKept) {
  bool atoms = false, bonds = false;
  for (ZQSystem::ZQIterHolder<ZQAtomBase> a(mol.IterAtoms()); !atomsKept && !a.AtEnd() && !atoms; ++a)
    atoms = a->HasStereoSpecified(ZQTagAtomStereo);
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd() && !bonds; ++b)
    bonds = b->GetOrder() == 2 && b->HasStereoSpecified(ZQTagBondStereo) &&
            !(b->IsInRing() && ZQMinRingThroughBond(b.Target()) < 8);
  if (!atoms && !bonds) return nullptr;
  return atoms && bonds ? "R/S, E/Z" : atoms ? "R/S" : "E/Z";
}

// Warns that the molecule's configurations are lost in the format, for want
// of coordinates or because the format has no place for them; true when the
// molecule has any to lose.
bool WarnStereoLost(const ZQMolBase& mol, unsigned format, bool atomsKept, bool forWantOfCoordinates) {
  const char* kinds = StereoKinds(mol, atomsKept);
  if (!kinds) return false;
  const std::string title = ZQSystem::ZQMessageText(mol.GetTitle()), name = ZQFormatName(format);
  if (forWantOfCoordinates)
    ZQSystem::ZQGlobalErrorHandler.Warning("Molecule \"%s\" has no coordinates: its configurations (%s) are lost in %s format.",
                                           title.c_str(), kinds, name.c_str());
  else
    ZQSystem::ZQGlobalErrorHandler.Warning("Molecule \"%s\": its configurations (%s) are not written in %s format.",
                                           title.c_str(), kinds, name.c_str());
  return true;
}

}  // namespace

bool ZQWarnStereoLostWithoutCoordinates(const ZQMolBase& mol, unsigned format, bool atomsKept) {
  return ZQGeometryDimension(mol) == 0 && WarnStereoLost(mol, format, atomsKept, true);
}

bool ZQWarnStereoNotCarried(const ZQMolBase& mol, unsigned format) {
  return WarnStereoLost(mol, format, false, false);
}

bool ZQWarnOpenDoubleBondsTakeCoordinates(const ZQMolBase& mol, unsigned format) {
  if (ZQGeometryDimension(mol) == 0) return false;
  bool open = false;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(mol.IterBonds()); !b.AtEnd() && !open; ++b)
    open = b->GetOrder() == 2 && b->IsChiral() && *b->GetData<unsigned int>(ZQTagWedgeStereo) == ZQWedgeStereoEither &&
           !(b->IsInRing() && ZQMinRingThroughBond(b.Target()) < 8);
  if (!open) return false;
  ZQSystem::ZQGlobalErrorHandler.Warning(
      "Molecule \"%s\" has a double bond of unknown configuration, which %s format cannot say: read back, it "
      "takes the E or Z of the coordinates.",
      ZQSystem::ZQMessageText(mol.GetTitle()).c_str(), ZQFormatName(format).c_str());
  return true;
}

}  // namespace ROVeza
