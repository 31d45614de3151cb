/*
 * Default behaviour shared by every molecule kind: the type test, copying through DuplicateMol,
 * refused compression, an empty title, and a bond lookup through the first atom's bond list. The
 * reaction mark is stored as generic data. The predicate searches wrap IterAtoms or IterBonds in a
 * filtering iterator, and FirstAtomWhere and FirstBondWhere take the first item that iterator
 * yields.
 */
#include "chem/model/mol_base.h"

#include "chem/model/property_tags.h"
#include "system/type_id.h"

namespace ROVeza {

// Accepts the molecule type id and otherwise defers to the base's chain of type tests.
bool ZQMolBase::IsA(int typeId) const {
  return typeId == ZQSystem::ZQTypeIdOf<ZQMolBase>() || ZQSystem::ZQBase::IsA(typeId);
}

ZQSystem::ZQBase* ZQMolBase::CreateCopy() const { return DuplicateMol(); }

bool ZQMolBase::Compress() { return false; }

bool ZQMolBase::UnCompress() { return false; }

bool ZQMolBase::HasAtoms() const { return AtomCount() != 0; }

const char* ZQMolBase::GetTitle() const { return ""; }

ZQBondBase* ZQMolBase::FindBond(const ZQAtomBase* first, const ZQAtomBase* second) const {
  // A null first atom gives null. Otherwise the first atom's bond order decides which of several
  // joining bonds is returned.
  if (first == nullptr) return nullptr;
  for (ZQSystem::ZQIterHolder<ZQBondBase> b(first->IterBonds()); !b.AtEnd(); ++b)
    if (b->OtherEnd(first) == second) return b.Target();
  return nullptr;
}

// The mark is kept under ZQTagReaction in the generic data, so ClearGenericData drops it as well.
bool ZQMolBase::MarkReaction(bool on) { return SetData(ZQTagReaction, on); }

bool ZQMolBase::IsReaction() const { return *GetData<bool>(ZQTagReaction); }

ZQAtomBase* ZQMolBase::FirstAtomWhere(const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const {
  // The holder owns the new iterator and releases it on return; an empty walk gives null.
  ZQSystem::ZQIterHolder<ZQAtomBase> it(AtomsWhere(pred));
  return it.AtEnd() ? nullptr : it.Target();
}

ZQBondBase* ZQMolBase::FirstBondWhere(const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const {
  ZQSystem::ZQIterHolder<ZQBondBase> it(BondsWhere(pred));
  return it.AtEnd() ? nullptr : it.Target();
}

ZQSystem::ZQIterBase<ZQAtomBase>* ZQMolBase::AtomsWhere(
    const ZQSystem::ZQUnaryPredicate<ZQAtomBase>& pred) const {
  // The filtering iterator takes over the unfiltered IterAtoms iterator.
  return new ZQSystem::ZQPredIter<ZQSystem::ZQUnaryPredicate<ZQAtomBase>>(pred, IterAtoms());
}

ZQSystem::ZQIterBase<ZQBondBase>* ZQMolBase::BondsWhere(
    const ZQSystem::ZQUnaryPredicate<ZQBondBase>& pred) const {
  return new ZQSystem::ZQPredIter<ZQSystem::ZQUnaryPredicate<ZQBondBase>>(pred, IterBonds());
}

void ZQMolBase::ClearGenericData() { ZQSystem::ZQBase::Clear(); }

}  // namespace ROVeza
