/*
 * Implements the MDL-only query tests: each IsEquivalent reduces one atom or bond check to
 * ZQTriTrue or ZQTriFalse through Tri, and ZQMDLElementList turns an element bitset back into its
 * atomic numbers in ascending order.
 */
#include "chem/formats/mdl_match_expressions.h"

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {
ZQTriValue Tri(bool value) { return value ? ZQTriTrue : ZQTriFalse; }
}  // namespace

std::vector<unsigned> ZQMDLElementList(const ZQMDLElementSet& set) {
  std::vector<unsigned> list;
  for (unsigned z = 0; z < ZQMDLElementBits; ++z)
    if (set.test(z)) list.push_back(z);
  return list;
}

ZQTriValue ZQMinHCountExpr::IsEquivalent(const ZQAtomBase* atom) const {
  return Tri(static_cast<long>(atom->GetHCount()) >= m_value);
}

ZQTriValue ZQSaturationExpr::IsEquivalent(const ZQAtomBase* atom) const {
  bool multiple = false;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(atom->IterBonds()); !b.AtEnd() && !multiple; ++b)
    multiple = b->GetOrder() == 2 || b->GetOrder() == 3;
  // The test passes when the multiple-bond finding differs from m_saturated: a saturated test on
  // an atom with no double or triple bond gives true, and so does an unsaturated test on an atom
  // with one.
  return Tri(multiple != m_saturated);
}

ZQAllowedElementsExpr::ZQAllowedElementsExpr(const std::vector<unsigned>& elements) {
  // Atomic numbers of 112 or more are dropped here, so no bit past the element range is ever set.
  for (unsigned z : elements)
    if (z < ZQMDLElementBits) m_allowed.set(z);
}

ZQTriValue ZQAllowedElementsExpr::IsEquivalent(const ZQAtomBase* atom) const {
  return Tri(Allows(atom->GetAtomicNumber()));
}

ZQTriValue ZQSingleAromBondExpr::IsEquivalent(const ZQBondBase* bond) const {
  return Tri(bond->IsAromatic());
}
ZQTriValue ZQDoubleAromBondExpr::IsEquivalent(const ZQBondBase* bond) const {
  return Tri(bond->IsAromatic());
}

}  // namespace ROVeza
