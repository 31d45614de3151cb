/*
 * Answers single-atom questions by running a predicate over the atom's bond or neighbour iterator
 * from the start, stopping at the first match or counting every match. The first, has and count
 * functions share the order predicates, so one definition of single, double, triple and multiple
 * serves them all. The via-bond functions turn the first matching bond into its other end.
 */
#include "chem/perceive/neighbour_queries.h"

#include "chem/model/atom_base.h"
#include "chem/model/bond_base.h"
#include "system/iterator.h"

namespace ROVeza {

namespace {

using BondIter = ZQSystem::ZQIterHolder<ZQBondBase>;
using AtomIter = ZQSystem::ZQIterHolder<ZQAtomBase>;

// Returns the iterator's target at the first matching bond, or null when nothing matches or the
// list is empty.
template <class Pred>
ZQBondBase* FirstBondWhere(const ZQAtomBase* atom, Pred pred) {
  for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b)
    if (pred(*b)) return b.Target();
  return nullptr;
}

template <class Pred>
int CountBondsWhere(const ZQAtomBase* atom, Pred pred) {
  int count = 0;
  for (BondIter b(atom->IterBonds()); !b.AtEnd(); ++b)
    if (pred(*b)) ++count;
  return count;
}

// Null neighbours are skipped before the predicate is applied.
template <class Pred>
int CountNbrsWhere(const ZQAtomBase* atom, Pred pred) {
  int count = 0;
  for (AtomIter n(atom->IterNbrs()); !n.AtEnd(); ++n)
    if (n.Target() != nullptr && pred(*n)) ++count;
  return count;
}

// Builds a predicate that holds its own copy of the order.
auto OrderIs(unsigned order) {
  return [order](const ZQBondBase& b) { return b.GetOrder() == order; };
}

// Order 0 fails this test just as order 1 does.
bool Multiple(const ZQBondBase& b) { return b.GetOrder() > 1; }

// Passes null through, so the via-bond queries give null when the atom has no bond of that order.
ZQAtomBase* OtherEndOf(const ZQBondBase* bond, const ZQAtomBase* atom) {
  return bond != nullptr ? bond->OtherEnd(atom) : nullptr;
}

bool Terminal(const ZQAtomBase& atom, unsigned element) {
  return atom.GetAtomicNumber() == element && atom.GetConnectivity() == 1;
}

}  // namespace

// The atom must be non-null; it is dereferenced directly.
bool ZQIsTerminalOxygen(const ZQAtomBase* atom) { return Terminal(*atom, 8); }
bool ZQIsTerminalSulfur(const ZQAtomBase* atom) { return Terminal(*atom, 16); }

ZQBondBase* ZQFirstBondOfAtom(const ZQAtomBase* atom) {
  return FirstBondWhere(atom, [](const ZQBondBase&) { return true; });
}
ZQBondBase* ZQFirstSingleBond(const ZQAtomBase* atom) { return FirstBondWhere(atom, OrderIs(1)); }
ZQAtomBase* ZQNbrViaFirstSingleBond(const ZQAtomBase* atom) {
  return OtherEndOf(ZQFirstSingleBond(atom), atom);
}
ZQBondBase* ZQFirstDoubleBond(const ZQAtomBase* atom) { return FirstBondWhere(atom, OrderIs(2)); }
ZQAtomBase* ZQNbrViaFirstDoubleBond(const ZQAtomBase* atom) {
  return OtherEndOf(ZQFirstDoubleBond(atom), atom);
}
ZQBondBase* ZQFirstTripleBond(const ZQAtomBase* atom) { return FirstBondWhere(atom, OrderIs(3)); }
ZQAtomBase* ZQNbrViaFirstTripleBond(const ZQAtomBase* atom) {
  return OtherEndOf(ZQFirstTripleBond(atom), atom);
}

// Implicit hydrogens are tested first, so the bond list is walked only when there are none.
bool ZQHasSingleBondOrHydrogen(const ZQAtomBase* atom) {
  return atom->GetImplicitHCount() != 0 || ZQFirstSingleBond(atom) != nullptr;
}
bool ZQHasDoubleBond(const ZQAtomBase* atom) { return ZQFirstDoubleBond(atom) != nullptr; }
bool ZQHasTripleBond(const ZQAtomBase* atom) { return ZQFirstTripleBond(atom) != nullptr; }
bool ZQHasMultipleBond(const ZQAtomBase* atom) { return FirstBondWhere(atom, Multiple) != nullptr; }

bool ZQHasDoubleBondToOxygen(const ZQAtomBase* atom) {
  // The other end is checked for null before its element is read, so a bond missing an end never
  // matches.
  return FirstBondWhere(atom, [atom](const ZQBondBase& b) {
           const ZQAtomBase* other = b.OtherEnd(atom);
           return b.GetOrder() == 2 && other != nullptr && other->GetAtomicNumber() == 8;
         }) != nullptr;
}

// Example: an atom with two implicit hydrogens and one bond of order 1 gives 3.
int ZQCountSingleBondsAndHydrogens(const ZQAtomBase* atom) {
  return static_cast<int>(atom->GetImplicitHCount()) + CountBondsWhere(atom, OrderIs(1));
}
int ZQCountDoubleBonds(const ZQAtomBase* atom) { return CountBondsWhere(atom, OrderIs(2)); }
int ZQCountTripleBonds(const ZQAtomBase* atom) { return CountBondsWhere(atom, OrderIs(3)); }
int ZQCountMultipleBonds(const ZQAtomBase* atom) { return CountBondsWhere(atom, Multiple); }

int ZQCountDoubleBondedOxygens(const ZQAtomBase* atom) {
  return CountBondsWhere(atom, [atom](const ZQBondBase& b) {
    const ZQAtomBase* other = b.OtherEnd(atom);
    return b.GetOrder() == 2 && other != nullptr && other->GetAtomicNumber() == 8;
  });
}

ZQBondBase* ZQFirstOtherBond(const ZQAtomBase* atom, const ZQBondBase* skip) {
  return FirstBondWhere(atom, [skip](const ZQBondBase& b) { return &b != skip; });
}

// Unlike the counting helper, this does not skip a null neighbour.
ZQAtomBase* ZQFirstNbr(const ZQAtomBase* atom) {
  AtomIter n(atom->IterNbrs());
  return n.AtEnd() ? nullptr : n.Target();
}

// A null neighbour is returned as null when skip is non-null, which reads the same as no match.
ZQAtomBase* ZQFirstOtherNbr(const ZQAtomBase* atom, const ZQAtomBase* skip) {
  for (AtomIter n(atom->IterNbrs()); !n.AtEnd(); ++n)
    if (n.Target() != skip) return n.Target();
  return nullptr;
}

int ZQCountTerminalOxygenNbrs(const ZQAtomBase* atom) {
  return CountNbrsWhere(atom, [](const ZQAtomBase& n) { return Terminal(n, 8); });
}
int ZQCountTerminalSulfurNbrs(const ZQAtomBase* atom) {
  return CountNbrsWhere(atom, [](const ZQAtomBase& n) { return Terminal(n, 16); });
}

}  // namespace ROVeza
