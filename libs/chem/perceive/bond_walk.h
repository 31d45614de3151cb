#pragma once
// Walks over a molecule's atoms and bonds and over an atom's bonds, in the
// order of the molecule's iterators, deleted objects left out. For the
// default molecule the walk reads its lists directly (no iterator objects,
// no virtual stepping), which is what the whole-molecule perceptions spend
// most of their time on; every other molecule kind is walked through its
// iterators.

#include <vector>

#include "chem/model/mol_impl.h"
#include "system/iterator.h"
#include "system/type_id.h"

namespace ROVeza {

namespace bond_walk_detail {

// Visits the objects of a list, skipping deleted ones when some may be.
template <class T, class F>
void VisitList(const std::vector<T*>& list, bool filter, F& visit) {
  for (T* object : list)
    if (!filter || !object->IsDeleted()) visit(object);
}

template <class T, class F>
void VisitIter(ZQSystem::ZQIterBase<T>* iter, F& visit) {
  for (ZQSystem::ZQIterHolder<T> it(iter); !it.AtEnd(); ++it) visit(it.Target());
}

}  // namespace bond_walk_detail

template <class F>
void ZQForEachBondOfAtom(const ZQAtomBase* atom, F&& visit) {
  if (atom->TypeId() != ZQSystem::ZQTypeIdOf<ZQDefaultAtom>())
    return bond_walk_detail::VisitIter(atom->IterBonds(), visit);
  const ZQAtomBaseImpl& record = static_cast<const ZQDefaultAtom*>(atom)->Record();
  bond_walk_detail::VisitList(record.Bonds(), record.RemovedBonds() != 0, visit);
}

template <class F>
void ZQForEachAtomOfMol(const ZQMolBase& mol, F&& visit) {
  if (mol.TypeId() != ZQSystem::ZQTypeIdOf<ZQDefaultMol>())
    return bond_walk_detail::VisitIter(mol.IterAtoms(), visit);
  const ZQMolBaseImpl& record = static_cast<const ZQDefaultMol&>(mol).Record();
  bond_walk_detail::VisitList(record.Atoms(), record.AtomCount() != record.Atoms().size(), visit);
}

template <class F>
void ZQForEachBondOfMol(const ZQMolBase& mol, F&& visit) {
  if (mol.TypeId() != ZQSystem::ZQTypeIdOf<ZQDefaultMol>())
    return bond_walk_detail::VisitIter(mol.IterBonds(), visit);
  const ZQMolBaseImpl& record = static_cast<const ZQDefaultMol&>(mol).Record();
  bond_walk_detail::VisitList(record.Bonds(), record.BondCount() != record.Bonds().size(), visit);
}

}  // namespace ROVeza
