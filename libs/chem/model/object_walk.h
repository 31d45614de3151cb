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
template <class T, class A, class F>
void VisitList(const std::vector<T*, A>& list, bool filter, F& visit) {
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

// Sets the free ends of the images of an atom's bonds to the atom's image:
// bondMap holds the image of each source bond by its index (below
// bondLimit, null for none); an image takes the atom's image as its begin
// atom when the source bond begins at the atom, else as its end atom, each
// only while unset. Connecting the atoms one after another makes every
// image atom list its bonds in the order of its source atom, so stereo
// stored relative to neighbour order stays meaningful.
inline void ZQConnectBondImages(const ZQAtomBase& atom, ZQAtomBase* image,
                                ZQBondBase* const* bondMap, unsigned bondLimit) {
  ZQForEachBondOfAtom(&atom, [&](const ZQBondBase* e) {
    const unsigned idx = e->GetIdx();
    ZQBondBase* bondImage = idx < bondLimit ? bondMap[idx] : nullptr;
    if (bondImage == nullptr) return;
    if (bondImage->GetBeginAtom() == nullptr && e->GetBeginAtom() == &atom)
      bondImage->SetBeginAtom(image);
    else if (bondImage->GetEndAtom() == nullptr && e->GetEndAtom() == &atom)
      bondImage->SetEndAtom(image);
  });
}

}  // namespace ROVeza
