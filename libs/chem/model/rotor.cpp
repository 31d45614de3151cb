/*
 * Decides whether a bond is rotatable: first the bond's own ring flag and order, then a
 * substituent count at each of its ends.
 */
#include "chem/model/rotor.h"

#include "system/iterator.h"

namespace ROVeza {

bool ZQIsRotorEnd(const ZQAtomBase& atom, bool countHydrogens) {
  // Worked example: a methyl carbon with one bond. With hydrogens counted, its count is 3 implicit
  // plus 1 bond, which is 4 and passes. Without them, its count is 1 and fails, so bonds to methyl
  // groups are not rotors.
  unsigned count = countHydrogens ? atom.GetImplicitHCount() : 0;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(atom.IterBonds()); !b.AtEnd(); ++b) {
    // One triple bond at the atom rejects it, whatever the count.
    if (b->GetOrder() == 3) return false;
    if (countHydrogens) {
      ++count;
    } else {
      const ZQAtomBase* other = b->OtherEnd(&atom);
      if (other != nullptr && !other->IsElementH()) ++count;
    }
  }
  return count > 1;
}

bool ZQIsRotorBond(const ZQBondBase& bond, bool countHydrogens) {
  if (bond.IsInRing() || bond.GetOrder() != 1) return false;
  const ZQAtomBase* begin = bond.GetBeginAtom();
  const ZQAtomBase* end = bond.GetEndAtom();
  if (begin == nullptr || end == nullptr) return false;
  return ZQIsRotorEnd(*begin, countHydrogens) && ZQIsRotorEnd(*end, countHydrogens);
}

}  // namespace ROVeza
