#pragma once
// The rotatable-bond rule: a single bond outside rings whose two ends each
// carry more than one substituent and no triple bond.

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "system/function.h"

namespace ROVeza {

// False when one of the atom's bonds has order 3. Otherwise counts the
// atom's substituents: with countHydrogens every bond plus the implicit
// hydrogens, without it only the bonds to atoms other than hydrogen. True
// when the count exceeds 1.
bool ZQIsRotorEnd(const ZQAtomBase& atom, bool countHydrogens);

// True for a bond not in a ring, of order exactly 1, with both ends present
// and both ends passing ZQIsRotorEnd with the same flag.
bool ZQIsRotorBond(const ZQBondBase& bond, bool countHydrogens);

// Bond predicate over ZQIsRotorBond.
class ZQIsRotor : public ZQSystem::ZQUnaryPredicate<ZQBondBase> {
 public:
  explicit ZQIsRotor(bool countHydrogens = false) : m_countHydrogens(countHydrogens) {}
  bool operator()(const ZQBondBase& bond) const override {
    return ZQIsRotorBond(bond, m_countHydrogens);
  }
  ZQSystem::ZQUnaryPredicate<ZQBondBase>* CreateCopy() const override {
    return new ZQIsRotor(*this);
  }

 private:
  bool m_countHydrogens;
};

}  // namespace ROVeza
