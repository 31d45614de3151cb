/*
 * Out-of-line methods of the default bond record: its constructors, clearing, copying from other
 * bonds, setting end atoms, changing the order, and reading and writing the properties kept in the
 * owning bond's generic data. The record keeps a back pointer to its owner, so the type text, the
 * chiral mark and the deleted mark are always read and written through that object. CopyFrom
 * copies the generic data first, then the fields. Only when the source is of another bond type
 * does it also copy the type text and chiral mark through the getters.
 */
#include "chem/model/bond_impl.h"

#include "chem/model/mol_base.h"
#include "chem/model/property_tags.h"

namespace ROVeza {

ZQBondBaseImpl::ZQBondBaseImpl(ZQBondBase* owner, ZQMolBase* mol, unsigned index, ZQAtomBase* begin,
                               ZQAtomBase* end)
    : m_index(index), m_owner(owner), m_mol(mol), m_begin(begin), m_end(end) {}

ZQBondBaseImpl::ZQBondBaseImpl(const ZQBondBase& source, ZQAtomBase* begin, ZQAtomBase* end,
                               ZQBondBase* owner, ZQMolBase* mol)
    : m_index(source.GetIdx()),
      m_intType(source.GetIntType()),
      m_order(source.GetOrder()),
      m_owner(owner),
      m_mol(mol),
      m_begin(begin),
      m_end(end),
      m_aromatic(source.IsAromatic()),
      m_inRing(source.IsInRing()) {}

ZQBondBaseImpl::ZQBondBaseImpl(ZQBondBase* owner, const ZQBondBaseImpl& other)
    : m_index(other.m_index),
      m_intType(other.m_intType),
      m_order(other.m_order),
      m_owner(owner),
      m_mol(other.m_mol),
      m_begin(other.m_begin),
      m_end(other.m_end),
      m_aromatic(other.m_aromatic),
      m_inRing(other.m_inRing) {}

void ZQBondBaseImpl::CopyTypedPropertiesFrom(const ZQBondBase& source) {
  SetStringType(source.GetStringType());
  // The chiral mark is set on the owner, not in a field of this record.
  m_owner->SetChiral(source.IsChiral());
}

void ZQBondBaseImpl::Clear() {
  m_index = 0;
  m_intType = 0;
  m_order = 0;
  m_mol = nullptr;
  m_begin = nullptr;
  m_end = nullptr;
  m_aromatic = false;
  m_inRing = false;
  // The base-qualified call clears only the generic data; a virtual Clear on the owner would come
  // straight back into this method.
  m_owner->ZQSystem::ZQBase::Clear();
}

bool ZQBondBaseImpl::CopyFrom(const ZQBondBase& source) {
  // Only the generic data is assigned here, so the index, the end atoms and the molecule of this
  // bond stay as they were.
  static_cast<ZQSystem::ZQBase&>(*m_owner) = source;
  m_intType = source.GetIntType();
  m_order = source.GetOrder();
  m_aromatic = source.IsAromatic();
  m_inRing = source.IsInRing();
  // A source of the same bond type already brought its type text and chiral mark with the generic
  // data assigned above.
  if (source.TypeId() != m_owner->TypeId()) CopyTypedPropertiesFrom(source);
  return true;
}

bool ZQBondBaseImpl::CanTake(const ZQAtomBase* atom, const ZQAtomBase* slot) const {
  // An end is accepted only when the atom is non-null, the slot is still empty, and the atom
  // belongs to this bond's molecule, so each end can be set only once.
  return atom != nullptr && slot == nullptr && m_mol != nullptr && atom->OwnerMol() == m_mol;
}

bool ZQBondBaseImpl::SetBeginAtom(ZQAtomBase* atom) {
  if (!CanTake(atom, m_begin)) return false;
  m_begin = atom;
  // The atom adds this bond to its own bond list, so the link is kept on both sides.
  atom->AddBond(m_owner);
  return true;
}

bool ZQBondBaseImpl::SetEndAtom(ZQAtomBase* atom) {
  if (!CanTake(atom, m_end)) return false;
  m_end = atom;
  atom->AddBond(m_owner);
  return true;
}

bool ZQBondBaseImpl::SetOrder(unsigned order) {
  // Any change from a nonzero order clears the molecule's aromaticity flag, even when the order is
  // unchanged: 1 to 1 or 1 to 2 clears it, while a first order of 0 to 2 keeps it.
  if (m_order != 0 && m_mol != nullptr) m_mol->SetFlags(ZQMolFlagAromaticity, false);
  m_order = order;
  return true;
}

bool ZQBondBaseImpl::SetStringType(const std::string& type) {
  m_owner->SetData(ZQTagBondStringType, type);
  return true;
}

const char* ZQBondBaseImpl::GetStringType() const {
  return m_owner->GetData<std::string>(ZQTagBondStringType)->c_str();
}

// Reads the deleted mark stored under ZQTagDeleted in the owner's generic data.
bool ZQBondBaseImpl::IsDeleted() const { return *m_owner->GetData<bool>(ZQTagDeleted); }

}  // namespace ROVeza
